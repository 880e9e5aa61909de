/*
 * Fills one process-wide table of libcurl function pointers on first use and keeps it for the rest
 * of the run. The table is either complete and initialised or wholly empty with usable false, so
 * callers never meet a half-filled one.
 */
#include "platform/CurlLibrary.h"

#include "engine/Log.h"
#include "platform/LateLibrary.h"

namespace platform {
namespace {

constexpr const char* kLibraryName = "libcurl.so.4";

}  // namespace

const CurlLibrary& CurlLibrary::Get() {
  // The language runs this initialiser once even when several threads arrive together. A failure
  // is therefore remembered too, and later calls do not try again.
  static const CurlLibrary curl = [] {
    CurlLibrary opened;
    LateLibrary library(kLibraryName, "No online services");
    if (!library.opened()) return opened;
    library.Find("curl_global_init", opened.globalInit);
    library.Find("curl_easy_init", opened.easyInit);
    library.Find("curl_easy_cleanup", opened.easyCleanup);
    library.Find("curl_easy_reset", opened.easyReset);
    library.Find("curl_easy_setopt", opened.easySetopt);
    library.Find("curl_easy_perform", opened.easyPerform);
    library.Find("curl_easy_getinfo", opened.easyGetinfo);
    library.Find("curl_easy_strerror", opened.easyStrerror);
    library.Find("curl_slist_append", opened.slistAppend);
    library.Find("curl_slist_free_all", opened.slistFreeAll);
    library.Find("curl_getdate", opened.getdate);
    if (!library.FoundAll()) return CurlLibrary{};
    // Runs after FoundAll, since until then globalInit itself may be null.
    if (CURLcode code = opened.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
      engine::Log::Errorf("No online services: libcurl did not start (code {})", static_cast<int>(code));
      return CurlLibrary{};
    }
    opened.usable = true;
    return opened;
  }();
  return curl;
}

bool CurlLibrary::Open() { return Get().usable; }

}  // namespace platform
