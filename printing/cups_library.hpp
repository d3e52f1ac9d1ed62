// libcups, loaded when the print service is first used rather than linked: linked, the dynamic
// loader would map it and its thirty-odd libraries (Kerberos, GnuTLS, Avahi, D-Bus ...) into every
// start, also for those who print to a device or a file.
#pragma once

#include <cups/cups.h>

namespace fairwick::printing {

// The library's functions that the print service port calls. Each pointer has the type of the
// function's declaration in the libcups headers, so a call that does not fit does not compile.
struct CupsLibrary {
  decltype(&::cupsAddOption) cupsAddOption;
  decltype(&::cupsDoRequest) cupsDoRequest;
  decltype(&::cupsEncodeOptions2) cupsEncodeOptions2;
  decltype(&::cupsEncryption) cupsEncryption;
  decltype(&::cupsFreeDests) cupsFreeDests;
  decltype(&::cupsFreeOptions) cupsFreeOptions;
  decltype(&::cupsGetDefault2) cupsGetDefault2;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest;
  decltype(&::cupsGetOption) cupsGetOption;
  decltype(&::cupsGetResponse) cupsGetResponse;
  decltype(&::cupsLastError) cupsLastError;
  decltype(&::cupsLastErrorString) cupsLastErrorString;
  decltype(&::cupsSendRequest) cupsSendRequest;
  decltype(&::cupsServer) cupsServer;
  decltype(&::cupsSetPasswordCB2) cupsSetPasswordCB2;
  decltype(&::cupsUser) cupsUser;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData;
  decltype(&::httpAssembleURIf) httpAssembleURIf;
  decltype(&::httpClose) httpClose;
  decltype(&::httpConnect2) httpConnect2;
  decltype(&::httpFlush) httpFlush;
  decltype(&::httpSetTimeout) httpSetTimeout;
  decltype(&::httpStatus) httpStatus;
  decltype(&::ippAddBoolean) ippAddBoolean;
  decltype(&::ippAddString) ippAddString;
  decltype(&::ippAddStrings) ippAddStrings;
  decltype(&::ippContainsString) ippContainsString;
  decltype(&::ippDelete) ippDelete;
  decltype(&::ippFindAttribute) ippFindAttribute;
  decltype(&::ippFindNextAttribute) ippFindNextAttribute;
  decltype(&::ippGetBoolean) ippGetBoolean;
  decltype(&::ippGetInteger) ippGetInteger;
  decltype(&::ippGetString) ippGetString;
  decltype(&::ippLength) ippLength;
  decltype(&::ippNewRequest) ippNewRequest;
  decltype(&::ippPort) ippPort;
};

// The name the library is loaded by: its ABI version 2, as Debian's libcups2 installs it.
inline constexpr const char* cups_library_name = "libcups.so.2";

// Loads the library `name` and looks up every function of the table. The library stays loaded for
// the rest of the run. Throws Failure with the loader's reason when the library cannot be loaded or
// lacks a function.
CupsLibrary load_cups_library(const char* name);

// libcups, loaded at the first call and kept; a failed load is tried again at the next call.
// Throws Failure as load_cups_library does.
const CupsLibrary& cups_library();

}  // namespace fairwick::printing
