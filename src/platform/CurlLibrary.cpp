#include "platform/CurlLibrary.h"

#include <dlfcn.h>

#include "engine/Log.h"

namespace platform {
namespace {

constexpr const char* kLibraryName = "libcurl.so.4";

template <typename Function>
void Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
}

}  // namespace

bool CurlLibrary::complete() const {
  return globalInit && easyInit && easyCleanup && easyReset && easySetopt && easyPerform && easyGetinfo &&
         easyStrerror && slistAppend && slistFreeAll && getdate;
}

const CurlLibrary& CurlLibrary::Get() {
  static const CurlLibrary curl = [] {
    CurlLibrary opened;
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = ::dlerror();
      engine::Log::Errorf("No online services: {} cannot be opened ({})", kLibraryName, why ? why : "?");
      return opened;
    }
    Find(library, "curl_global_init", opened.globalInit);
    Find(library, "curl_easy_init", opened.easyInit);
    Find(library, "curl_easy_cleanup", opened.easyCleanup);
    Find(library, "curl_easy_reset", opened.easyReset);
    Find(library, "curl_easy_setopt", opened.easySetopt);
    Find(library, "curl_easy_perform", opened.easyPerform);
    Find(library, "curl_easy_getinfo", opened.easyGetinfo);
    Find(library, "curl_easy_strerror", opened.easyStrerror);
    Find(library, "curl_slist_append", opened.slistAppend);
    Find(library, "curl_slist_free_all", opened.slistFreeAll);
    Find(library, "curl_getdate", opened.getdate);
    if (!opened.complete()) {
      engine::Log::Errorf("No online services: {} lacks a function the game calls", kLibraryName);
      return CurlLibrary{};
    }
    if (CURLcode code = opened.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
      engine::Log::Errorf("No online services: libcurl did not start (code {})", static_cast<int>(code));
      return CurlLibrary{};
    }
    return opened;
  }();
  return curl;
}

bool CurlLibrary::Open() { return Get().complete(); }

}  // namespace platform
