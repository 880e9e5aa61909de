#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/BotDemo.h"
#include "app/RunBot.h"
#include "app/Window.h"
#include "engine/AppFolderName.h"
#include "engine/Audio.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/FirstFramePictures.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Presentation.h"
#include "engine/ProgramFolder.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpriteLibrary.h"
#include "engine/WallClock.h"
#include "foundation/FigureDrawings.h"
#include "foundation/ParticleScaler.h"
#include "foundation/SmartPool.h"
#include "platform/AdNetwork.h"
#include "platform/AdSimulationSettings.h"
#include "platform/AsyncWork.h"
#include "platform/LaunchIntent.h"
#include "platform/MainThreadQueue.h"
#include "platform/Network.h"
#include "platform/OnlineServices.h"
#include "platform/WebRequest.h"
#include "scenes/Scenes.h"

namespace app {
namespace {

constexpr const char* kWindowTitle = "Capybara Tofu Tower";
constexpr const char* kDefaultScene = "Boot";
constexpr const char* kDemoScene = "Gameplay";

volatile std::sig_atomic_t stopSignal = 0;
void OnStopSignal(int) { stopSignal = 1; }

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// Headless frames run far faster than the wall clock. Requests in flight are let finish
// before the next frame, so a run comes out the same on every machine. A simulated
// latency is spent on the wall clock by design, so it is not waited out here.
constexpr std::chrono::seconds kRequestWaitLimit{5};
constexpr std::chrono::seconds kQuitRequestWait{2};

void WaitForRequestsInFlight() {
  if (platform::Network::latencySeconds() > 0.0) return;
  if (!platform::AsyncWork::WaitIdle(kRequestWaitLimit)) {
    engine::Log::Errorf("{} requests still running after {} s; the frame goes on", platform::AsyncWork::inFlight(),
                        kRequestWaitLimit.count());
  }
}

// While a full-screen ad covers the game, the game is paused behind it as on a phone:
// its frames stop and only the ad runs, on its own clock, still drawn every frame.
void StepFrame(engine::Engine& engine, engine::Presentation* presentation, Window* window, double seconds) {
  if (!window) WaitForRequestsInFlight();
  if (!platform::AdNetwork::IsCoveringGame()) {
    engine.Step(seconds);
    return;
  }
  platform::AdNetwork::AdvanceCovered(seconds);
  if (window && presentation) {
    presentation->DrawFrame();
    SDL_RenderPresent(window->renderer());
  }
}

// A folder of its own under the system's temporary folder; nothing when it cannot be made.
std::optional<std::filesystem::path> MakeThrowAwayFolder() {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "capybara-demo-XXXXXX").string();
  if (error || !::mkdtemp(pattern.data())) return std::nullopt;
  return pattern;
}

}  // namespace

App::App(Options options) : options_(std::move(options)) { engine::AppFolderName::Set(kFolderName); }

App::~App() {
  if (engine_) Shutdown();
  if (throwAwayDataDir_) {
    std::error_code error;
    std::filesystem::remove_all(*throwAwayDataDir_, error);
  }
}

// The demo plays in a data folder of its own, so it never touches the player's progress.
bool App::ApplyDataDir() {
  if (options_.dataDir) {
    engine::DataFolder::Set(*options_.dataDir);
  } else if (options_.demo) {
    throwAwayDataDir_ = MakeThrowAwayFolder();
    if (!throwAwayDataDir_) {
      engine::Log::Error("The demo cannot make a data folder of its own in the temporary folder");
      return false;
    }
    engine::DataFolder::Set(*throwAwayDataDir_);
  }
  return true;
}

// Before anything else starts: without its catalogues, figures and font the game would
// only play something else.
bool App::FindAssets() {
  assets_ = AssetFolders::Locate(options_.assetDir, std::getenv(AssetFolders::kEnvironmentVariable),
                                 engine::ProgramFolder::Path());
  if (std::optional<std::string> problem = AssetFolders::MissingCoreData(assets_)) {
    engine::Log::Error(*problem);
    return false;
  }
  engine::Resources::SetRoot(assets_.roots.front());
  for (std::size_t index = 1; index < assets_.roots.size(); ++index) engine::Resources::AddRoot(assets_.roots[index]);
  engine::SpriteLibrary::SetRoot(assets_.roots.back());
  return true;
}

void App::ApplySeams() {
  if (options_.seed) engine::Random::Seed(*options_.seed);
  if (options_.now) {
    engine::WallClock::Pin(*options_.now);
  } else if (options_.headless) {
    // From here on the clock moves only with the simulated frames.
    engine::WallClock::Pin(engine::WallClock::Now());
  }
  if (options_.launchScene) {
    platform::LaunchIntent::SetStringExtra(platform::LaunchIntent::kSceneNameExtra, *options_.launchScene);
  }
}

std::string App::StartSceneName() const {
  if (options_.demo) return kDemoScene;
  return options_.scene.value_or(kDefaultScene);
}

int App::Run() {
  if (!FindAssets() || !ApplyDataDir()) return 1;
  ApplySeams();
  if (options_.reportStartup) startupReport_.emplace();
  engine_ = std::make_unique<engine::Engine>();
  RegisterFigureDrawings();
  RegisterScenes();
  std::string scene = StartSceneName();
  if (!engine_->HasScene(scene)) {
    engine::Log::Errorf("Scene '{}' does not exist (scenes: {})", scene, JoinNames(SceneNames()));
    engine_.reset();
    return 1;
  }
  if (!options_.headless) {
    // Decoded while the window opens and the scene is built, before the first frame draws;
    // a scene loaded behind a progress bar later has its pictures decoded while the bar fills.
    DecodeAheadFor(scene);
    engine_->SetAsyncLoadHook([this](const std::string& coming) { DecodeAheadFor(coming); });
    window_ = std::make_unique<Window>();
    if (!window_->Open(kWindowTitle, options_.windowWidth, options_.windowHeight)) {
      engine::Log::Error("Without a display, start with --headless (or --demo)");
      engine_.reset();
      return 1;
    }
  }
  OpenServices();
  StartOnlineServices();
  CreateBot();
  engine_->LoadSceneNow(scene);
  int exitCode = 0;
  if (options_.demo) {
    exitCode = RunDemo();
  } else if (options_.script) {
    exitCode = RunScript();
  } else {
    exitCode = options_.headless ? RunHeadless() : RunWindowed();
  }
  Shutdown();
  return exitCode;
}

// What every scene expects to find: the stored values, the built-in content and something
// to draw on (a window, or an offscreen frame made only when a screenshot is asked for).
void App::OpenServices() {
  engine::KeyValueStore::OpenInDataFolder();
  platform::AdSimulationSettings::LoadFromDataFolder();
  SmartPool::SetTemplateLoader([](const std::string& folder) { return engine::Resources::LoadAllPrefabs(folder); });
  if (window_) {
    engine::Vec2 size = window_->size();
    presentation_ =
        engine::Presentation::Attach(window_->renderer(), static_cast<int>(size.x), static_cast<int>(size.y));
  } else {
    presentation_ = engine::Presentation::CreateHeadless(options_.windowWidth, options_.windowHeight);
    ParticleScaler::screenHeightPixels = options_.windowHeight;
    engine::Audio::OpenSilent();
  }
}

// The backend inside the game, or the server given with --backend. Without it the game
// still runs; the connectivity check then keeps it at the no-internet notice.
void App::StartOnlineServices() {
  platform::OnlineServices::Settings settings;
  settings.backendUrl = options_.backendUrl;
  settings.defaultConfigFile = assets_.roots.front() / "backend" / "config.json";
  online_ = std::make_unique<platform::OnlineServices>(std::move(settings));
  online_->Start();
}

// The bot lives for the whole process and plays whenever a script switches it on.
void App::CreateBot() {
  engine::GameObject* bot = engine::GameObject::Create("RunBot");
  bot->AddComponent<RunBot>();
  engine::DontDestroyOnLoad(bot);
}

engine::Vec2 App::WindowSize() const {
  if (window_) return window_->size();
  return {static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight)};
}

bool App::StepWindowFrame(double seconds) {
  if (!events_.Poll(*engine_, *window_)) return false;
  if (events_.hadInput()) pacer_.NoteInput();
  pacer_.SetDisplayRefresh(window_->refreshRate());
  engine::Vec2 size = window_->size();
  if (size != drawnSize_) {
    drawnSize_ = size;
    ParticleScaler::screenHeightPixels = static_cast<int>(size.y);
    presentation_->Resize(static_cast<int>(size.x), static_cast<int>(size.y));
  }
  Frame(seconds);
  if (comingScene_) RememberFirstFramePictures();
  pacer_.WaitForNextFrame();
  return !engine_->quitRequested();
}

void App::DecodeAheadFor(const std::string& scene) {
  if (comingScene_ || scenesRemembered_.count(scene) != 0) return;
  comingScene_ = ComingScene{scene, engine::SpriteLibrary::DecodedNames().size()};
  engine::SpriteLibrary::DecodeAhead(engine::FirstFramePictures::Read(scene));
}

// What a scene's first frame decoded is what the next time it comes decodes ahead.
void App::RememberFirstFramePictures() {
  if (engine_->activeScene().name() != comingScene_->name) return;
  std::vector<std::string> decoded = engine::SpriteLibrary::DecodedNames();
  const std::size_t before = std::min(comingScene_->decodedBefore, decoded.size());
  decoded.erase(decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(before));
  engine::FirstFramePictures::Write(comingScene_->name, decoded);
  engine::SpriteLibrary::DropUnclaimedDecodes();
  scenesRemembered_.insert(comingScene_->name);
  comingScene_.reset();
}

void App::Frame(double seconds) {
  StepFrame(*engine_, presentation_.get(), window_.get(), seconds);
  if (startupReport_ && !startupReport_->printed()) startupReport_->AfterFrame(*engine_);
}

int App::RunHeadless() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  while (!stopSignal && !engine_->quitRequested()) Frame(options_.fixedDt);
  return 0;
}

int App::RunWindowed() {
  pacer_.MeasureFrame();
  while (StepWindowFrame(pacer_.MeasureFrame())) {
  }
  return 0;
}

std::unique_ptr<Driver> App::CreateDriver() {
  Driver::FrameStep stepFrame;
  if (window_) {
    stepFrame = [this] { return StepWindowFrame(options_.fixedDt); };
  } else {
    stepFrame = [this] {
      Frame(options_.fixedDt);
      return true;
    };
  }
  auto driver =
      std::make_unique<Driver>(*engine_, options_.fixedDt, std::move(stepFrame), [this] { return WindowSize(); });
  driver->prefsReader = [](const std::string& key) -> std::optional<std::string> {
    if (!engine::KeyValueStore::HasKey(key)) return std::nullopt;
    return engine::KeyValueStore::GetString(key);
  };
  driver->prefsWriter = [](const std::string& key, const std::string& text) {
    engine::KeyValueStore::SetString(key, text);
    engine::KeyValueStore::Save();
  };
  return driver;
}

int App::RunScript() {
  std::unique_ptr<Driver> driver = CreateDriver();
  switch (driver->RunFile(*options_.script)) {
    case Driver::Outcome::Failed:
      return 1;
    case Driver::Outcome::Quit:
      return 0;
    case Driver::Outcome::Finished:
      break;
  }
  // In a window the game plays on after the script, for the person watching.
  return window_ ? RunWindowed() : 0;
}

int App::RunDemo() {
  std::unique_ptr<Driver> driver = CreateDriver();
  if (!BotDemo::Play(*driver)) return 1;
  const RunBot* bot = engine_->FindObjectOfType<RunBot>(true);
  std::vector<std::string> lines = BotDemo::Report(bot ? bot->reports : std::vector<RunReport>{});
  if (!bot || bot->reports.size() != 2) {
    engine::Log::Error(lines.front());
    return 1;
  }
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return 0;
}

void App::Shutdown() {
  if (!engine_) return;
  engine_->SendApplicationQuit();
  // What the quit sent (the leaderboard row, the last analytics) gets a moment to arrive
  // before the online client goes and aborts it.
  if (!platform::AsyncWork::WaitIdle(kQuitRequestWait)) {
    engine::Log::Errorf("{} requests still running at quit; they are dropped", platform::AsyncWork::inFlight());
  }
  // Their answers still reach the game (a written row is remembered as written).
  platform::MainThreadQueue::Drain();
  engine_.reset();
  online_.reset();
  presentation_.reset();
  engine::Audio::Close();
  platform::WebRequest::Shutdown();
  engine::KeyValueStore::Close();
  if (window_) {
    window_.reset();
    SDL_Quit();
  }
}

}  // namespace app
