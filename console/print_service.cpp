// The print service port: the queue looked up and checked with the scheduler, each printout
// held until complete and handed over as one Print-Job request. Every call to the scheduler is
// bounded in time; no password is ever asked for on the terminal.
#include "console/print_service.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "common/failure.hpp"
#include "console/cp437.hpp"
#include "console/cups_library.hpp"

namespace fairwick::console {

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
[[noreturn]] void failed(const std::string& why) { throw Failure("print service: " + why); }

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
  // What libcups reports for a connection that broke or a reply that did not come in time.
  if (status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
    not_ready("the scheduler " + scheduler() + " does not answer");
  const std::string why = what + ": " + cups().cupsLastErrorString();
  if (passing(status)) not_ready(why);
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
  bool raw = false;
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
  static const char* const wanted[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs",
                                       "printer-make-and-model", "document-format-supported"};
  ipp_t* request = cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, q.uri.c_str());
  cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      cups().cupsUser());
  cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       static_cast<int>(std::size(wanted)), nullptr, wanted);
  const Ipp reply(cups().cupsDoRequest(http, request, "/"));  // takes the request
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

  q.raw = text_of(reply.get(), "printer-make-and-model", IPP_TAG_TEXT) == raw_queue_model;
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

// Hands the printout over as one job.
void submit(http_t* http, const Queue& q, const std::string& title, const std::string& printout) {
  const std::string document = q.raw ? printout : printout_to_utf8(printout);
  const Ipp request(cups().ippNewRequest(IPP_OP_PRINT_JOB));
  cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, q.uri.c_str());
  cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                      cups().cupsUser());
  const std::string job_name = printout_to_utf8(title);
  cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job_name.c_str());
  cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                      q.raw ? raw_format : text_format);
  // The options of the destination or its instance (copies, media ...) as `lp` sends them.
  cups().cupsEncodeOptions2(request.get(), q.dest->num_options, q.dest->options, IPP_TAG_OPERATION);
  cups().cupsEncodeOptions2(request.get(), q.dest->num_options, q.dest->options, IPP_TAG_JOB);

  const char* resource = "/";
  http_status_t status = cups().cupsSendRequest(http, request.get(), resource,
                                                cups().ippLength(request.get()) + document.size());
  if (status == HTTP_STATUS_CONTINUE)
    status = cups().cupsWriteRequestData(http, document.data(), document.size());
  if (status != HTTP_STATUS_CONTINUE && status != HTTP_STATUS_OK) {
    cups().httpFlush(http);
    raise_last_error(q.label);
  }
  const Ipp reply(cups().cupsGetResponse(http, resource));
  if (!reply || request_failed()) raise_last_error(q.label + " refused the job");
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
    submit(http.get(), q, title_, held_);
  }
  cancel_printout();
}

void PrintServicePort::cancel_printout() noexcept {
  held_.clear();
  open_ = false;
  checked_ = false;
}

}  // namespace fairwick::console
