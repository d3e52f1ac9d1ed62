// The print service port: the queue looked up and checked with the scheduler, each printout
// held until complete and handed over as one Print-Job request. Every call to the scheduler is
// bounded in time; no password is ever asked for on the terminal.
#include "printing/print_service.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

#include "common/failure.hpp"
#include "printing/cups_library.hpp"
#include "text/cp437.hpp"

namespace fairwick::printing {

namespace {

const CupsLibrary& cups() { return cups_library(); }

struct CloseHttp {
  void operator()(http_t* http) const { cups().httpClose(http); }
};
struct FreeDest {
  void operator()(cups_dest_t* dest) const { cups().cupsFreeDests(1, dest); }
};
struct FreeIpp {
  void operator()(ipp_t* ipp) const { cups().ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, CloseHttp>;
using Dest = std::unique_ptr<cups_dest_t, FreeDest>;
using Ipp = std::unique_ptr<ipp_t, FreeIpp>;

// What the scheduler calls a queue that was set up without a driver.
constexpr std::string_view raw_queue_model = "Local Raw Printer";
// ... and a text-only printer, as the generic drivers name it (in small letters).
constexpr std::string_view text_only_model = "text-only";
constexpr const char* raw_format = "application/vnd.cups-raw";
constexpr const char* text_format = "text/plain";

// The terminal belongs to the screens: a scheduler that wants a password gets none, and the
// request fails with its reason.
const char* no_password(const char* /*prompt*/, http_t* /*http*/, const char* /*method*/,
                        const char* /*resource*/, void* /*data*/) {
  return nullptr;
}

// A reply that does not come within the timeout is given up.
int give_up(http_t* /*http*/, void* /*data*/) { return 0; }

std::string scheduler() {
  const char* server = cups().cupsServer();
  return server != nullptr ? server : "the default server";
}

[[noreturn]] void not_ready(const std::string& why) { throw PrinterNotReady("print service: " + why); }
// The reason in the console's code page, as queue names and the scheduler's messages are UTF-8.
// A queue named in it keeps its letters when the reason is shown (CUPS names hold no blank).
Failure failure(const std::string& utf8_why) {
  const std::string prefix = "print service: ";
  const std::string queue = "queue ";
  const std::string why = text::utf8_to_cp437(utf8_why);
  if (why.rfind(queue, 0) != 0) return Failure(prefix + why);
  const std::size_t name_size = std::min(why.find(' ', queue.size()), why.size()) - queue.size();
  return Failure(prefix + why, prefix.size() + queue.size(), name_size);
}
[[noreturn]] void failed(const std::string& why) { throw failure(why); }

// The scheduler answered that the queue is not there.
struct QueueNotFound : Failure {
  explicit QueueNotFound(const Failure& f) : Failure(f) {}
};

// Statuses that may clear by themselves: the scheduler busy or going down, a printer that takes
// no jobs just now.
bool passing(ipp_status_t status) {
  return status == IPP_STATUS_ERROR_BUSY || status == IPP_STATUS_ERROR_TEMPORARY ||
         status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS || status == IPP_STATUS_ERROR_TIMEOUT;
}

bool request_failed() { return cups().cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE; }

// The failure of the last request, as not ready or as a failure with the scheduler's reason.
[[noreturn]] void raise_last_error(const std::string& what) {
  const ipp_status_t status = cups().cupsLastError();
  // What libcups reports for a connection that broke or a reply that did not come in time; a
  // status of success is an earlier request's, left as it was by a request that got no reply.
  if (status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
      status <= IPP_STATUS_OK_EVENTS_COMPLETE)
    not_ready("the scheduler " + scheduler() + " does not answer");
  const std::string why = what + ": " + cups().cupsLastErrorString();
  if (passing(status)) not_ready(why);
  if (status == IPP_STATUS_ERROR_NOT_FOUND) throw QueueNotFound(failure(why));
  failed(why);
}

Http connect() {
  cups().cupsSetPasswordCB2(no_password, nullptr);
  http_t* http =
      cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC, cups().cupsEncryption(),
                          1, PrintServicePort::connect_timeout_ms, nullptr);
  if (http == nullptr) {
    const int err = errno;
    not_ready("the scheduler " + scheduler() + " does not answer (" + std::strerror(err) + ")");
  }
  cups().httpSetTimeout(http, PrintServicePort::reply_timeout_s, give_up, nullptr);
  return Http(http);
}

std::string text_of(ipp_t* reply, const char* name, ipp_tag_t tag) {
  ipp_attribute_t* attr = cups().ippFindAttribute(reply, name, tag);
  const char* text = attr != nullptr ? cups().ippGetString(attr, 0, nullptr) : nullptr;
  return text != nullptr ? text : "";
}

// The queue as the scheduler knows it just now.
struct Queue {
  Dest dest;
  std::string label;  // as the user named it, for messages
  std::string uri;
  std::string resource;  // the queue's own path on the scheduler, where its access rules apply
  bool raw = false;
  bool text_only = false;  // a printer of plain text, whose filter lays out characters
};

// Looks the queue up and checks that it can take a job now. Throws PrinterNotReady or Failure.
// Every request goes over `http`, whose waits are bounded; the lookup of the destination's
// options comes last, once the scheduler has answered for the queue, as libcups would fall back
// to a connection of its own without such bounds when that lookup fails.
Queue find_queue(http_t* http, const std::string& destination) {
  Queue q;
  std::string name = destination;
  if (name.empty()) {
    const char* found = cups().cupsGetDefault2(http);  // LPDEST, PRINTER, lpoptions, then the scheduler's
    if (found == nullptr) raise_last_error("the default destination");
    name = found;
  }
  const auto slash = name.find('/');
  const std::string instance = slash == std::string::npos ? "" : name.substr(slash + 1);
  name.resize(std::min(slash, name.size()));
  q.label = "queue " + name;

  char uri[1024];
  cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups().ippPort(),
                          "/printers/%s", name.c_str());
  q.uri = uri;
  q.resource = q.uri.substr(q.uri.find("/printers/"));
  static const char* const wanted[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs",
                                       "printer-make-and-model", "document-format-supported"};
  ipp_t* request = cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, q.uri.c_str());
  cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      cups().cupsUser());
  cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       static_cast<int>(std::size(wanted)), nullptr, wanted);
  const Ipp reply(cups().cupsDoRequest(http, request, q.resource.c_str()));  // takes the request
  if (!reply || request_failed()) raise_last_error(q.label);

  ipp_attribute_t* state = cups().ippFindAttribute(reply.get(), "printer-state", IPP_TAG_ENUM);
  if (state != nullptr && cups().ippGetInteger(state, 0) == IPP_PSTATE_STOPPED) {
    const std::string message = text_of(reply.get(), "printer-state-message", IPP_TAG_TEXT);
    not_ready(q.label + " is stopped" + (message.empty() ? "" : " (" + message + ")"));
  }
  ipp_attribute_t* accepting =
      cups().ippFindAttribute(reply.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  if (accepting != nullptr && cups().ippGetBoolean(accepting, 0) == 0)
    not_ready(q.label + " does not accept jobs now");

  const std::string model = text_of(reply.get(), "printer-make-and-model", IPP_TAG_TEXT);
  q.raw = model == raw_queue_model;
  std::string small = model;
  std::transform(small.begin(), small.end(), small.begin(), [](unsigned char c) { return std::tolower(c); });
  q.text_only = small.find(text_only_model) != std::string::npos;
  if (!q.raw) {
    ipp_attribute_t* formats =
        cups().ippFindAttribute(reply.get(), "document-format-supported", IPP_TAG_MIMETYPE);
    if (formats != nullptr && cups().ippContainsString(formats, text_format) == 0)
      failed(q.label + " takes no plain text, and it is not a raw queue");
  }

  q.dest.reset(cups().cupsGetNamedDest(http, name.c_str(), instance.empty() ? nullptr : instance.c_str()));
  if (!q.dest) raise_last_error(q.label);
  return q;
}

// Options for the text filters, whose own defaults wrap the sheet's 80 columns. Text to PDF (the
// filter of driverless and PDF queues) lays the text out inside the page's printable area: at 12
// characters and 7 lines an inch the 80 columns and the 66 lines of a line printer's page fit on
// Letter and A4 (printable 8 by 10 inches and 7.8 by 10.7 with the generic driver: 96 by 70 and
// 93 by 74).
constexpr std::pair<const char*, const char*> text_layout[] = {{"cpi", "12"}, {"lpi", "7"}};
// A text-only printer's filter counts its margins in characters and lines, four columns and some
// lines by default: the sheet brings its own, and its form feeds.
constexpr std::pair<const char*, const char*> text_only_layout[] = {
    {"page-left", "0"}, {"page-right", "0"}, {"page-top", "0"}, {"page-bottom", "0"}};

// The options of one job: the destination's (or its instance's: copies, media ...) as `lp` sends
// them, then the document format, and for a text queue the page layout unless the destination
// sets its own.
class JobOptions {
 public:
  explicit JobOptions(const Queue& q) {
    for (int i = 0; i < q.dest->num_options; ++i) add(q.dest->options[i].name, q.dest->options[i].value);
    // libcups encodes the format from this option, and application/octet-stream without it.
    add("document-format", q.raw ? raw_format : text_format);
    if (q.raw) return;
    for (const auto& [name, value] : text_layout) add_unless_set(name, value);
    if (q.text_only)
      for (const auto& [name, value] : text_only_layout) add_unless_set(name, value);
  }
  ~JobOptions() { cups().cupsFreeOptions(count_, options_); }
  JobOptions(const JobOptions&) = delete;
  JobOptions& operator=(const JobOptions&) = delete;

  void encode(ipp_t* request) const {
    cups().cupsEncodeOptions2(request, count_, options_, IPP_TAG_OPERATION);
    cups().cupsEncodeOptions2(request, count_, options_, IPP_TAG_JOB);
  }

 private:
  void add_unless_set(const char* name, const char* value) {
    if (cups().cupsGetOption(name, count_, options_) == nullptr) add(name, value);
  }
  void add(const char* name, const char* value) {
    count_ = cups().cupsAddOption(name, value, count_, &options_);
  }
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

// A job's own name for the scheduler, kept with the job: a random UUID.
std::string new_job_uuid() {
  std::random_device random;
  std::array<std::uint8_t, 16> b{};
  for (auto& byte : b) byte = static_cast<std::uint8_t>(random());
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // the RFC's variant
  char text[64];
  std::snprintf(text, sizeof text,
                "urn:uuid:%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

// Whether the queue holds the job `uuid`, in whatever state. Throws PrinterNotReady or Failure
// when the scheduler cannot say.
bool holds_job(http_t* http, const Queue& q, const std::string& uuid) {
  static const char* const wanted[] = {"job-id", "job-uuid"};
  ipp_t* request = cups().ippNewRequest(IPP_OP_GET_JOBS);
  cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, q.uri.c_str());
  cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      cups().cupsUser());
  cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  cups().ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       static_cast<int>(std::size(wanted)), nullptr, wanted);
  const Ipp reply(cups().cupsDoRequest(http, request, q.resource.c_str()));  // takes the request
  if (!reply || request_failed()) raise_last_error(q.label);
  for (ipp_attribute_t* attr = cups().ippFindAttribute(reply.get(), "job-uuid", IPP_TAG_URI); attr != nullptr;
       attr = cups().ippFindNextAttribute(reply.get(), "job-uuid", IPP_TAG_URI)) {
    const char* text = cups().ippGetString(attr, 0, nullptr);
    if (text != nullptr && uuid == text) return true;
  }
  return false;
}

// Hands the printout over as one job named `uuid`. Returns false when the reply was lost, so that
// whether the scheduler took the job is not known; throws PrinterNotReady or Failure when the
// scheduler answered that it did not take it.
bool submit(http_t* http, const Queue& q, const std::string& title, const std::string& uuid,
            const std::string& printout) {
  const std::string document = q.raw ? text::printer_code_page(printout) : text::printout_to_utf8(printout);
  const Ipp request(cups().ippNewRequest(IPP_OP_PRINT_JOB));
  cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, q.uri.c_str());
  cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      cups().cupsUser());
  const std::string job_name = text::printout_to_utf8(title);
  cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job_name.c_str());
  JobOptions(q).encode(request.get());
  cups().ippAddString(request.get(), IPP_TAG_JOB, IPP_TAG_URI, "job-uuid", nullptr, uuid.c_str());

  const char* resource = q.resource.c_str();
  http_status_t status = cups().cupsSendRequest(http, request.get(), resource,
                                                cups().ippLength(request.get()) + document.size());
  if (status == HTTP_STATUS_CONTINUE)
    status = cups().cupsWriteRequestData(http, document.data(), document.size());
  // An answer of the scheduler's own (access refused, a password wanted ...) took no job; a
  // connection that broke may have carried the whole job before it did.
  if (status != HTTP_STATUS_CONTINUE && status != HTTP_STATUS_OK) {
    if (status == HTTP_STATUS_ERROR) return false;
    cups().httpFlush(http);
    failed(q.label + " refused the job: " + cups().httpStatus(status));
  }
  const Ipp reply(cups().cupsGetResponse(http, resource));
  if (!reply) return false;
  if (request_failed()) raise_last_error(q.label + " refused the job");
  return true;
}

}  // namespace

void PrintServicePort::load_library() { cups_library(); }

PrintServicePort::PrintServicePort(std::string destination) : destination_(std::move(destination)) {}

void PrintServicePort::begin_printout(std::string_view title) {
  title_ = title;
  held_.clear();
  open_ = true;
  checked_ = false;
}

void PrintServicePort::send(std::string_view bytes) {
  if (!open_) begin_printout(untitled_printout);
  if (!checked_) {
    const Http http = connect();
    find_queue(http.get(), destination_);
    checked_ = true;
  }
  held_ += bytes;
}

void PrintServicePort::end_printout() {
  if (!open_) return;
  if (!held_.empty()) {
    const Http http = connect();
    const Queue q = find_queue(http.get(), destination_);
    // A job whose reply was lost is looked for before the printout is sent again, so that it
    // reaches the paper once.
    if (sent_uuid_.empty() || !holds_job(http.get(), q, sent_uuid_)) {
      sent_uuid_ = new_job_uuid();
      if (!submit(http.get(), q, title_, sent_uuid_, held_)) {
        const Http again = connect();
        if (!holds_job(again.get(), q, sent_uuid_))
          not_ready("the scheduler " + scheduler() + " did not answer for the job");
      }
    }
  }
  cancel_printout();
}

void PrintServicePort::cancel_printout() noexcept {
  held_.clear();
  sent_uuid_.clear();
  open_ = false;
  checked_ = false;
}

std::optional<std::string> PrintServicePort::missing_destination(const std::string& destination) {
  try {
    const Http http = connect();
    find_queue(http.get(), destination);
  } catch (const QueueNotFound& e) {
    return text::printout_to_utf8(e.what());
  } catch (const PrinterNotReady&) {
  } catch (const Failure&) {
  }
  return std::nullopt;
}

}  // namespace fairwick::printing
