// libcups through the dynamic loader: loaded once, never unloaded, since libcups keeps state of
// its own (the server, the last error, the password callback) for the whole run.
#include "printing/cups_library.hpp"

#include <dlfcn.h>

#include <string>

#include "common/failure.hpp"

namespace fairwick::printing {

namespace {

std::string loader_error() {
  const char* why = dlerror();
  return why != nullptr ? why : "no reason given";
}

template <typename Function>
void find(void* library, const char* name, Function& function) {
  dlerror();  // a symbol may be null only when the loader says why
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) throw Failure("print service: libcups cannot be used: " + loader_error());
  function = reinterpret_cast<Function>(symbol);
}

}  // namespace

CupsLibrary load_cups_library(const char* name) {
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr)
    throw Failure("print service: libcups cannot be loaded: " + loader_error() +
                  " (Debian package libcups2)");
  CupsLibrary cups{};
  try {
    // The member and the library's symbol by one name, so that neither can be mistaken for another.
#define FAIRWICK_FIND(function) find(library, #function, cups.function)
    FAIRWICK_FIND(cupsAddOption);
    FAIRWICK_FIND(cupsDoRequest);
    FAIRWICK_FIND(cupsEncodeOptions2);
    FAIRWICK_FIND(cupsEncryption);
    FAIRWICK_FIND(cupsFreeDests);
    FAIRWICK_FIND(cupsFreeOptions);
    FAIRWICK_FIND(cupsGetDefault2);
    FAIRWICK_FIND(cupsGetNamedDest);
    FAIRWICK_FIND(cupsGetOption);
    FAIRWICK_FIND(cupsGetResponse);
    FAIRWICK_FIND(cupsLastError);
    FAIRWICK_FIND(cupsLastErrorString);
    FAIRWICK_FIND(cupsSendRequest);
    FAIRWICK_FIND(cupsServer);
    FAIRWICK_FIND(cupsSetPasswordCB2);
    FAIRWICK_FIND(cupsUser);
    FAIRWICK_FIND(cupsWriteRequestData);
    FAIRWICK_FIND(httpAssembleURIf);
    FAIRWICK_FIND(httpClose);
    FAIRWICK_FIND(httpConnect2);
    FAIRWICK_FIND(httpFlush);
    FAIRWICK_FIND(httpSetTimeout);
    FAIRWICK_FIND(httpStatus);
    FAIRWICK_FIND(ippAddBoolean);
    FAIRWICK_FIND(ippAddString);
    FAIRWICK_FIND(ippAddStrings);
    FAIRWICK_FIND(ippContainsString);
    FAIRWICK_FIND(ippDelete);
    FAIRWICK_FIND(ippFindAttribute);
    FAIRWICK_FIND(ippFindNextAttribute);
    FAIRWICK_FIND(ippGetBoolean);
    FAIRWICK_FIND(ippGetInteger);
    FAIRWICK_FIND(ippGetString);
    FAIRWICK_FIND(ippLength);
    FAIRWICK_FIND(ippNewRequest);
    FAIRWICK_FIND(ippPort);
#undef FAIRWICK_FIND
  } catch (...) {
    dlclose(library);
    throw;
  }
  return cups;
}

const CupsLibrary& cups_library() {
  static const CupsLibrary cups = load_cups_library(cups_library_name);
  return cups;
}

}  // namespace fairwick::printing
