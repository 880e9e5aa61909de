/*
 * Starts the startup clock first, so that argument parsing is counted too, then refuses a bad
 * command line, prints the help, or runs the app and returns its result.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/StartupReport.h"

int main(int argc, char** argv) {
  app::StartupReport::MarkProgramStart();
  app::CommandLine::Result parsed = app::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok()) {
    std::fprintf(stderr, "capybara: %s (see capybara --help)\n", parsed.error.c_str());
    return app::CommandLine::kUsageExitCode;
  }
  if (parsed.options.help) {
    std::fputs(app::CommandLine::HelpText(), stdout);
    return 0;
  }
  return app::App(std::move(parsed.options)).Run();
}
