#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/AssetFolders.h"
#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/EventPump.h"
#include "app/FramePacer.h"
#include "app/StartupReport.h"

namespace engine {
class Engine;
}

namespace engine {
class Presentation;
}

namespace platform {
class OnlineServices;
}

namespace app {

class Window;

// The game process: sets the seams from the options, creates the engine and the scenes,
// then runs frames in a window or headless, with the driver when a script is given.
class App {
 public:
  // The game's folder under the player's data and cache folders. The player's progress is
  // kept there, so the name never changes.
  static constexpr const char* kFolderName = "capybara-tofu";

  explicit App(Options options);
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App();

  // Returns the process exit code.
  int Run();

 private:
  bool FindAssets();
  bool ApplyDataDir();
  void ApplySeams();
  std::string StartSceneName() const;
  int RunHeadless();
  int RunWindowed();
  int RunDemo();
  void OpenServices();
  void StartOnlineServices();
  void CreateBot();
  std::unique_ptr<Driver> CreateDriver();
  int RunScript();
  bool StepWindowFrame(double seconds);
  void Frame(double seconds);
  void DecodeAheadFor(const std::string& scene);
  void RememberFirstFramePictures();
  engine::Vec2 WindowSize() const;
  void Shutdown();

  Options options_;
  AssetFolders::Found assets_;
  std::optional<std::filesystem::path> throwAwayDataDir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Presentation> presentation_;
  engine::Vec2 drawnSize_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<platform::OnlineServices> online_;
  EventPump events_;
  FramePacer pacer_;
  std::optional<StartupReport> startupReport_;
  // The scene whose first frame's pictures are to be remembered once it has drawn, and how
  // many pictures were decoded before it came; once per scene and process, so that a scene
  // reloaded with its pictures still decoded does not overwrite its list with a short one.
  struct ComingScene {
    std::string name;
    std::size_t decodedBefore = 0;
  };
  std::optional<ComingScene> comingScene_;
  std::set<std::string> scenesRemembered_;
};

}  // namespace app
