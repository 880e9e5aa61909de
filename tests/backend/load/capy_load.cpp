// capy-load: loads a capybara-backend deployment and checks what it stored.
//
//   capy-load write --url URL [--clients N] [--writes N] [--check URL]... [--deadline SECONDS]
//                   [--fault-after N --fault-command COMMAND]
//     N clients sign in at URL and write their documents with a rising score until the
//     writes are done; each write is retried until it is acknowledged (200). At the end
//     every user's document, read back at each --check URL (URL when none), must be their
//     last acknowledged write. COMMAND runs through the shell once N writes have been
//     acknowledged. Prints one summary line; exit 0 when nothing was lost.
//   capy-load instances URL...
//     a token issued by one instance works on every other, and the document store's
//     refusals hold on each; exit 0 when they all do.

#include "InstanceChecks.h"
#include "WriteLoad.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr int kMostClients = 1024;

bool ReadCount(const char* text, long lowest, long highest, long& into) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < lowest || value > highest) {
    return false;
  }
  into = value;
  return true;
}

bool ReadWriteOptions(int argc, char** argv, backend_load::WriteLoadOptions& options) {
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    const char* value = argv[i + 1];
    long number = 0;
    if (flag == "--url") {
      options.url = value;
    } else if (flag == "--check") {
      options.checkUrls.emplace_back(value);
    } else if (flag == "--fault-command") {
      options.faultCommand = value;
    } else if (flag == "--clients" && ReadCount(value, 1, kMostClients, number)) {
      options.clients = static_cast<int>(number);
    } else if (flag == "--writes" && ReadCount(value, 1, 100000000, number)) {
      options.writes = number;
    } else if (flag == "--fault-after" && ReadCount(value, 0, 100000000, number)) {
      options.faultAfter = number;
    } else if (flag == "--deadline" && ReadCount(value, 1, 86400, number)) {
      options.deadlineSeconds = static_cast<double>(number);
    } else {
      std::fprintf(stderr, "capy-load: bad option %s %s\n", argv[i], value);
      return false;
    }
  }
  if (argc % 2 != 0 || options.url.empty()) {
    std::fprintf(stderr, "capy-load write: needs --url URL, and a value after every option\n");
    return false;
  }
  return true;
}

int Write(int argc, char** argv) {
  backend_load::WriteLoadOptions options;
  if (!ReadWriteOptions(argc, argv, options)) {
    return 2;
  }
  const backend_load::WriteLoadReport report = backend_load::WriteLoad(options).Run();
  std::printf("%s\n", report.Summary().c_str());
  return report.Passed() ? 0 : 1;
}

int Instances(int argc, char** argv) {
  const std::vector<std::string> urls(argv + 2, argv + argc);
  if (urls.empty()) {
    std::fprintf(stderr, "capy-load instances: needs the instances' URLs\n");
    return 2;
  }
  const std::vector<std::string> failures = backend_load::CheckAcrossInstances(urls);
  for (const std::string& failure : failures) {
    std::printf("FAIL: %s\n", failure.c_str());
  }
  std::printf("capy-load instances=%zu failures=%zu\n", urls.size(), failures.size());
  return failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "write") {
    return Write(argc, argv);
  }
  if (command == "instances") {
    return Instances(argc, argv);
  }
  std::fprintf(stderr, "usage: capy-load write --url URL [options] | capy-load instances URL...\n");
  return 2;
}
