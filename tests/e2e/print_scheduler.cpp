/*
 * Runs a real cupsd as a child process in a temporary folder, and offers a relay that loses one
 * message on its way. The constructor writes the configuration, spawns the daemon and waits for
 * its socket; the command-line tools then reach it through CUPS_SERVER, jobs() through IPP.
 * Whatever a queue prints is appended to a file of the queue's name under out, where received()
 * reads it. A positive pid_ means a child not yet reaped, so it returns to -1 once the child is
 * gone. The relay runs in its own thread, which a byte on a pipe ends.
 */
#include "e2e/print_scheduler.hpp"

#include <cups/cups.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace fairwick::e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

constexpr const char* cupsd = "/usr/sbin/cupsd";
constexpr milliseconds start_timeout{15000};
constexpr milliseconds stop_timeout{5000};
constexpr int step_ms = 10;  // between two looks at something that is on its way

// Appends each job to the file that the device URI names after "capture:".
constexpr const char* capture_backend =
    "#!/bin/sh\n"
    "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture to a file\"'; exit 0; fi\n"
    "out=${DEVICE_URI#capture:}\n"
    "if [ -n \"$6\" ]; then cat \"$6\" >>\"$out\"; else cat >>\"$out\"; fi\n";

// A driver whose plain text reaches the backend unchanged, so the test sees what was sent.
constexpr const char* text_ppd =
    "*PPD-Adobe: \"4.3\"\n"
    "*FormatVersion: \"4.3\"\n"
    "*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*PCFileName: \"FWTEXT.PPD\"\n"
    "*Manufacturer: \"Test\"\n"
    "*Product: \"(Text)\"\n"
    "*ModelName: \"Plain text printer\"\n"
    "*ShortNickName: \"Plain text printer\"\n"
    "*NickName: \"Plain text printer\"\n"
    "*PSVersion: \"(3010.000) 0\"\n"
    "*cupsFilter: \"text/plain 0 -\"\n"
    "*OpenUI *PageSize: PickOne\n"
    "*OrderDependency: 10 AnySetup *PageSize\n"
    "*DefaultPageSize: Letter\n"
    "*PageSize Letter: \"\"\n"
    "*CloseUI: *PageSize\n"
    "*DefaultImageableArea: Letter\n"
    "*ImageableArea Letter: \"0 0 612 792\"\n"
    "*DefaultPaperDimension: Letter\n"
    "*PaperDimension Letter: \"612 792\"\n";

// With perms::none the mode stays what the umask leaves; other modes are set after writing, so the
// umask takes nothing from them.
void write_file(const fs::path& path, const std::string& text, fs::perms perms = fs::perms::none) {
  std::ofstream(path, std::ios::binary) << text;
  if (perms != fs::perms::none) fs::permissions(path, perms);
}

// A file that cannot be opened reads as an empty string, so a queue that has printed nothing needs
// no special case.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool answers(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path is a small fixed array (108 bytes on Linux) and a longer path would be cut;
  // "/tmp/fwc-XXXXXX/cups.sock" takes 25.
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

void wait_a_step() { ::poll(nullptr, 0, step_ms); }

}  // namespace

PrintScheduler::PrintScheduler() {
  char name[] = "/tmp/fwc-XXXXXX";
  if (::mkdtemp(name) == nullptr) {
    why_ = std::string("no temporary folder: ") + std::strerror(errno);
    return;
  }
  dir_ = name;
  // An exception leaving the constructor would keep the destructor from running, and a spawned
  // cupsd and its folder would stay behind. Caught here, it becomes the text of why_, and the
  // destructor still cleans up.
  try {
    start();
  } catch (const std::exception& e) {
    why_ = e.what();
  }
  if (!unavailable_.empty()) why_ = unavailable_;
  // The log helps only where a start was tried; with something missing on the machine, cupsd never
  // ran.
  if (!why_.empty() && unavailable_.empty() && fs::exists(dir_)) why_ += "\n" + log();
}

void PrintScheduler::start() {
  if (::access(cupsd, X_OK) != 0) {
    unavailable_ = "no cupsd at /usr/sbin/cupsd (Debian package cups-daemon)";
    return;
  }
  for (const char* sub : {"daemon", "filter"}) {
    if (!fs::is_directory(fs::path("/usr/lib/cups") / sub)) {
      unavailable_ = "no /usr/lib/cups/" + std::string(sub) + " (Debian package cups-daemon)";
      return;
    }
  }
  // Run by root, the scheduler runs its backends and filters as lp; run by another user, as that
  // user, who then is its administrator.
  std::string user = "User lp\nGroup lp\n";
  if (::geteuid() != 0) {
    // A numeric group id may have no entry in the group database, as in some containers, but
    // SystemGroup is given a name here.
    const group* own = ::getgrgid(::getegid());
    if (own == nullptr) {
      unavailable_ = "the private print scheduler needs a name for the group " + std::to_string(::getegid());
      return;
    }
    user = std::string("SystemGroup ") + own->gr_name + "\n";
  }
  // The scheduler and its backend (run as lp) go through and write in parts of the folder.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  for (const char* sub : {"spool", "cache", "state", "log", "bin"}) fs::create_directory(dir_ / sub);
  // Filters (run as lp) write their temporary files here, backends their output there.
  for (const char* sub : {"tmp", "out"}) {
    fs::create_directory(dir_ / sub);
    // Set in a second step because the umask applies to create_directory. The mode is that of
    // /tmp, 1777: every user may create files, but not delete those of others.
    fs::permissions(dir_ / sub, fs::perms::all | fs::perms::sticky_bit);
  }
  const std::string d = dir_.string();
  // The most specific Location decides, so the forbidden queue's own rule wins over the open one
  // for "/".
  write_file(dir_ / "cupsd.conf", "Listen " + d +
                                      "/cups.sock\nLogLevel warn\n"
                                      "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                      "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n"
                                      "<Location /printers/" +
                                      std::string(forbidden_queue) +
                                      ">\nAuthType Default\nRequire user fairwick-nobody\n</Location>\n");
  // Each path is set explicitly, since a directive left out would fall back to the system's own
  // folder. ServerBin is a single folder for all helper programs, hence the copies of daemon and
  // filter beside our own backend.
  write_file(dir_ / "cups-files.conf",
             "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nCacheDir " + d + "/cache\nStateDir " + d +
                 "/state\nTempDir " + d + "/tmp\nAccessLog " + d + "/log/access_log\nErrorLog " + d +
                 "/log/error_log\nPageLog " + d + "/log/page_log\n" + user + "ServerBin " + d + "/bin\n");
  for (const char* sub : {"daemon", "filter"}) {
    const fs::path from = fs::path("/usr/lib/cups") / sub;
    fs::copy(from, dir_ / "bin" / sub, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  fs::create_directory(dir_ / "bin" / "backend");
  // The file name is the URI scheme: cupsd runs backend/capture for a device "capture:...".
  // Execute permission for others matters too, as a root cupsd would run a backend without it as
  // root instead of lp.
  write_file(dir_ / "bin" / "backend" / "capture", capture_backend,
             fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                 fs::perms::others_exec);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::string out = d + "/log/cupsd.out";
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order they were added, so descriptor 1 is already the file when 2
  // becomes its copy.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const std::string conf = d + "/cupsd.conf";
  const std::string files = d + "/cups-files.conf";
  // -f keeps cupsd in the foreground. Without it the daemon would fork away, and pid_ would name a
  // parent that has ended, useless for signals and waitpid.
  const char* argv[] = {cupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
  // posix_spawn returns the error number rather than setting errno, so the message is made from
  // err.
  const int err = posix_spawn(&pid_, cupsd, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    pid_ = -1;
    throw std::runtime_error(std::string("cupsd did not start: ") + std::strerror(err));
  }
  const auto deadline = Clock::now() + start_timeout;
  // A successful spawn says only that a process exists. The loop also watches for its death, so a
  // bad configuration is reported at once and not after 15 seconds. The status shown is the raw
  // wait status: exit code 1 appears as 256.
  while (!answers(socket())) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("cupsd ended at once (status " + std::to_string(status) + ")");
    }
    if (Clock::now() > deadline) throw std::runtime_error("cupsd did not answer on " + socket() + " in time");
    wait_a_step();
  }
}

PrintScheduler::~PrintScheduler() {
  kill_now();
  std::error_code ignored;
  // The scheduler must be gone first, or it could still write into the folder being removed. The
  // error_code overload keeps a failure from throwing out of the destructor.
  if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

// May be called more than once: the first call leaves pid_ at -1, and the destructor's call then
// does nothing.
void PrintScheduler::kill_now() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGCONT);  // a paused scheduler could not act on the end
  ::kill(pid_, SIGTERM);
  const auto deadline = Clock::now() + stop_timeout;
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    wait_a_step();
  }
  pid_ = -1;
}

// The kernel goes on queueing connections for a stopped process, so a client gets through
// connect() and then waits for a reply.
void PrintScheduler::pause(bool stopped) const {
  if (pid_ > 0) ::kill(pid_, stopped ? SIGSTOP : SIGCONT);
}

std::string PrintScheduler::log() const {
  return read_file(dir_ / "log" / "cupsd.out") + read_file(dir_ / "log" / "error_log");
}

// The command is pasted into a shell line as it is, so names in it must need no quoting, and
// CUPS_SERVER holds for its first simple command. A non-zero exit still fills `output`.
bool PrintScheduler::tool(const std::string& command, std::string* output) const {
  const std::string line = "CUPS_SERVER=" + socket() + " " + command + " 2>&1";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return false;
  std::string text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
  const int status = ::pclose(pipe);
  if (output != nullptr) *output = text;
  return status == 0;
}

// The position of -E matters: after -p it enables the queue and accepts jobs, before it would ask
// for encryption. No driver option means a raw queue.
bool PrintScheduler::add_raw_queue(const std::string& name) const {
  return tool("lpadmin -p " + name + " -v capture:" + (dir_ / "out" / name).string() + " -E");
}

bool PrintScheduler::add_text_queue(const std::string& name) const {
  const fs::path ppd = dir_ / (name + ".ppd");
  write_file(ppd, text_ppd);
  return tool("lpadmin -p " + name + " -v capture:" + (dir_ / "out" / name).string() + " -P " + ppd.string() +
              " -E");
}

bool PrintScheduler::add_driver_queue(const std::string& name, const std::string& ppd) const {
  const std::string driver = ppd.rfind("drv:", 0) == 0 ? " -m " : " -P ";
  return tool("lpadmin -p " + name + " -v capture:" + (dir_ / "out" / name).string() + driver + ppd + " -E");
}

// The backend appends while a job runs, so wait for the job to finish first; a second job's bytes
// follow the first's.
std::string PrintScheduler::received(const std::string& queue) const {
  return read_file(dir_ / "out" / queue);
}

std::vector<PrintScheduler::Job> PrintScheduler::jobs() const {
  std::vector<Job> all;
  http_t* http =
      httpConnect2(socket().c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 3000, nullptr);
  if (http == nullptr) return all;
  static const char* const wanted[] = {"job-id",          "job-name", "job-state",
                                       "job-printer-uri", "copies",   "document-format"};
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
  // Without this the scheduler would list only jobs that are not yet finished.
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  // The scheduler shows job names only to their owner.
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  // By default Get-Jobs returns little more than the job's id and URI, so the other attributes
  // have to be asked for.
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(wanted)), nullptr, wanted);
  // cupsDoRequest frees the request, so only the reply is deleted below. A null reply gives no
  // attributes and hence an empty list.
  ipp_t* reply = cupsDoRequest(http, request, "/");
  Job job;
  // The jobs come one after the other, each a group of attributes.
  const auto finish = [&] {
    // Job ids start at 1, so 0 means nothing has been gathered since the last call, and repeated
    // separators add no empty jobs.
    if (job.id != 0) all.push_back(job);
    job = Job{};
  };
  for (ipp_attribute_t* attr = ippFirstAttribute(reply); attr != nullptr; attr = ippNextAttribute(reply)) {
    const char* name = ippGetName(attr);
    // libcups marks the border between two groups with a nameless attribute, which ends the
    // current job.
    if (ippGetGroupTag(attr) != IPP_TAG_JOB || name == nullptr) {
      finish();
      continue;
    }
    const std::string n = name;
    if (n == "job-id") job.id = ippGetInteger(attr, 0);
    if (n == "job-state") job.state = ippGetInteger(attr, 0);
    if (n == "copies") job.copies = ippGetInteger(attr, 0);
    if (n == "job-name") job.title = ippGetString(attr, 0, nullptr);
    if (n == "document-format") job.format = ippGetString(attr, 0, nullptr);
    if (n == "job-printer-uri") {
      const std::string uri = ippGetString(attr, 0, nullptr);
      job.queue = uri.substr(uri.rfind('/') + 1);
    }
  }
  // No separator follows the last job, so it is stored here.
  finish();
  ippDelete(reply);
  httpClose(http);
  std::sort(all.begin(), all.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
  return all;
}

bool PrintScheduler::wait_for_finished_jobs(std::size_t count, milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const auto all = jobs();
    // Without the count, an empty list would pass as finished before the first job has arrived.
    bool finished = all.size() >= count;
    // The final states are the highest: cancelled 7, aborted 8, completed 9. True therefore does
    // not mean that the jobs were printed.
    for (const Job& job : all) finished = finished && job.state >= IPP_JSTATE_CANCELED;
    if (finished) return true;
    if (Clock::now() > deadline) return false;
    wait_a_step();
  }
}

namespace {

int connect_to(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would end the whole
    // test program.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

LossyRelay::LossyRelay(std::string scheduler_socket, std::string marker, Loses loses)
    : scheduler_(std::move(scheduler_socket)), marker_(std::move(marker)), loses_(loses) {
  char name[] = "/tmp/fwr-XXXXXX";
  if (::mkdtemp(name) == nullptr) return;
  dir_ = name;
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                            fs::perms::group_read | fs::perms::group_exec);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", (dir_ / "relay.sock").c_str());
  // The pipe comes last, so any failure leaves listening_ at -1 and no thread, and socket() then
  // returns an empty string.
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(fd, 16) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0) {
    if (fd >= 0) ::close(fd);
    return;
  }
  listening_ = fd;
  thread_ = std::thread([this] { run(); });
}

LossyRelay::~LossyRelay() {
  if (thread_.joinable()) {
    const char stop = 0;
    (void)!::write(stop_[1], &stop, 1);
    // The thread uses the descriptors closed below, so it has to end first.
    thread_.join();
  }
  for (const int fd : {listening_, stop_[0], stop_[1]})
    if (fd >= 0) ::close(fd);
  std::error_code ignored;
  if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

void LossyRelay::run() {
  struct Link {
    int client;
    int server;
    std::string request;  // what the client has sent, to look for the marker in
  };
  std::vector<Link> links;
  const auto drop = [&](std::size_t i) {
    ::close(links[i].client);
    ::close(links[i].server);
    links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
  };
  for (;;) {
    // Rebuilt on each turn: two fixed entries, then two per link. Link i has entries 2 + 2i
    // (client) and 3 + 2i (server), so link 1 has 4 and 5.
    std::vector<pollfd> fds = {{stop_[0], POLLIN, 0}, {listening_, POLLIN, 0}};
    for (const Link& link : links) {
      fds.push_back({link.client, POLLIN, 0});
      fds.push_back({link.server, POLLIN, 0});
    }
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) break;
    if ((fds[1].revents & POLLIN) != 0) {
      const int client = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = client >= 0 ? connect_to(scheduler_) : -1;
      if (server >= 0) {
        links.push_back({client, server, {}});
      } else if (client >= 0) {
        ::close(client);
      }
      continue;  // the table of descriptors no longer matches the links
    }
    // Backwards, because drop(i) moves up only the links behind i, which are already done; the
    // entries of the lower ones still match.
    for (std::size_t i = links.size(); i-- > 0;) {
      const short from_client = fds[2 + 2 * i].revents;
      const short from_server = fds[3 + 2 * i].revents;
      char buf[65536];
      if (from_client != 0) {
        const ssize_t n = ::recv(links[i].client, buf, sizeof buf, 0);
        // The search covers all the client has sent, so a marker split between two reads is found
        // as well.
        if (n > 0) links[i].request.append(buf, static_cast<std::size_t>(n));
        const bool cut_here =
            loses_ == Loses::request && !cut_ && links[i].request.find(marker_) != std::string::npos;
        // Set before the connection is closed, so a client that notices the loss finds cut()
        // already true. Once set, everything else passes through.
        cut_ = cut_ || cut_here;
        if (n <= 0 || cut_here || !write_all(links[i].server, buf, static_cast<std::size_t>(n))) {
          drop(i);
          // Link i is gone, so the server half below must not touch that index.
          continue;
        }
      }
      if (from_server != 0) {
        const ssize_t n = ::recv(links[i].server, buf, sizeof buf, 0);
        if (n > 0 && loses_ == Loses::reply && !cut_ && links[i].request.find(marker_) != std::string::npos) {
          cut_ = true;
          drop(i);
          continue;
        }
        if (n <= 0 || !write_all(links[i].client, buf, static_cast<std::size_t>(n))) drop(i);
      }
    }
  }
  while (!links.empty()) drop(links.size() - 1);
}

}  // namespace fairwick::e2e
