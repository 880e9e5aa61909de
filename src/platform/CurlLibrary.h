#pragma once

#include <curl/curl.h>

namespace platform {

// libcurl, opened by the first request on the thread that makes it, so that a start maps
// neither it nor the TLS, Kerberos and LDAP libraries under it.
class CurlLibrary {
 public:
  // Opens and initialises the library once per process; false, with one error line, when it
  // cannot be opened (requests then fail, and the game plays offline).
  static bool Open();
  // The library's functions, once Open returned true.
  static const CurlLibrary& Get();

  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_reset) easyReset = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
  decltype(&curl_getdate) getdate = nullptr;

 private:
  bool usable = false;  // every function found and the library initialised
};

}  // namespace platform
