/*
 * Simulates a native-ad service on an engine canvas. CallWith checks a method name and its variant
 * arguments, then runs one private handler, and answers go out through Post. A load waits in
 * loadsInFlight_ while Update counts it down; FinishLoad then rolls for a fill and stores the ad
 * in loaded_ under its id, where the show and remove handlers look it up. A shown native ad stays
 * in loaded_ with its view, while a collapsible ad moves into collapse_, which holds one at a
 * time. initializePlugin has to run before a load finishes, or that load fails.
 */
#include "platform/NativeAdPlugin.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/RectLayout.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "platform/AdNetwork.h"
#include "platform/AdSimulationSettings.h"
#include "platform/AdTypes.h"
#include "platform/DeviceIdentifiers.h"

namespace platform {
namespace {

constexpr engine::Vec2 kNativeSize{1000.0f, 560.0f};
constexpr float kCollapseHeight = 800.0f;
constexpr float kBaitCollapseHeight = 1100.0f;
constexpr float kCloseSize = 100.0f;

struct SampleAd {
  const char* title;
  const char* advertiser;
  const char* body;
  const char* cta;
  double rating;
};

// MakeAd divides by the length of this table, so rows may be added or removed as long as one
// stays.
constexpr SampleAd kSamples[] = {
    {"Garden Puzzle", "Leafy Games", "Match flowers and grow your garden.", "Install", 4.5},
    {"Sky Courier", "Cloudline", "Deliver parcels between floating islands.", "Play now", 4.2},
    {"Reef Cook", "Blue Lagoon Apps", "Run a seaside kitchen for hungry fish.", "Download", 4.7},
};

// Used for the refusal log. Strings get quotes, so the text "5" and the number 5 can be told
// apart; a float prints with six decimals, 1.5 as 1.500000.
std::string ArgumentText(const NativeAdPlugin::Argument& argument) {
  return std::visit(
      [](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>)
          return value ? "true" : "false";
        else if constexpr (std::is_same_v<T, std::string>)
          return "\"" + value + "\"";
        else
          return std::to_string(value);
      },
      argument);
}

// Strict on purpose of the check: a bool or a float in an int's place gives nullopt and is not
// converted.
std::optional<int> IntOf(const NativeAdPlugin::Argument& argument) {
  if (const int* value = std::get_if<int>(&argument)) return *value;
  return std::nullopt;
}

// An int is accepted too, so a coordinate may be passed as 100 or 100.0f. NaN and infinity give
// nullopt, which keeps them out of the layout.
std::optional<float> FloatOf(const NativeAdPlugin::Argument& argument) {
  if (const float* value = std::get_if<float>(&argument)) {
    if (std::isfinite(*value)) return *value;
    return std::nullopt;
  }
  if (const int* value = std::get_if<int>(&argument)) return static_cast<float>(*value);
  return std::nullopt;
}

// The pointer leads into the argument itself, so it must not be kept longer than the argument
// list.
const std::string* TextOf(const NativeAdPlugin::Argument& argument) { return std::get_if<std::string>(&argument); }

engine::GameObject* MakeUI(const char* name, engine::GameObject* parent) {
  engine::GameObject* object = engine::GameObject::Create(name, parent);
  object->transform().isRect = true;
  return object;
}

// One point serves as both anchors and the pivot, so the object's own corner or edge meets the
// same point of its parent, and offset moves it from there. Anchor {1, 1} with offset {-10, -10}
// puts the top-right corner ten units in from the parent's.
void PinInside(engine::GameObject& object, engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset) {
  auto& rect = object.transform().rect;
  rect.anchorMin = anchor;
  rect.anchorMax = anchor;
  rect.pivot = anchor;
  rect.sizeDelta = size;
  rect.anchoredPosition = offset;
}

engine::Text* AddLine(engine::GameObject& card, const char* name, const std::string& text, float fontSize,
                      engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset) {
  engine::GameObject* object = MakeUI(name, &card);
  PinInside(*object, anchor, size, offset);
  auto* label = object->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = {0.15f, 0.15f, 0.2f, 1.0f};
  label->alignment = engine::TextAlignment::Left;
  return label;
}

}  // namespace

NativeAdPlugin* NativeAdPlugin::Create(std::string messageTarget) {
  engine::GameObject* object = engine::GameObject::Create(kObjectName);
  engine::DontDestroyOnLoad(object);
  auto* plugin = object->AddComponent<NativeAdPlugin>();
  plugin->messageTarget = std::move(messageTarget);
  // Awake calls this as well; whichever call comes first builds the canvas and the other returns
  // at once.
  plugin->BuildCanvas();
  return plugin;
}

void NativeAdPlugin::Awake() { BuildCanvas(); }

void NativeAdPlugin::BuildCanvas() {
  // canvas_ doubles as the mark that the set-up is done, which keeps a second Canvas from being
  // added.
  if (canvas_) return;
  gameObject()->transform().isRect = true;
  gameObject()->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  canvas_ = gameObject();
}

void NativeAdPlugin::Post(const char* method, const std::string& text) const {
  engine::Engine::Current().PostMessage(messageTarget, method, text);
}

// The result is false in every case, so CallWith can log and reject in a single return.
bool NativeAdPlugin::Refuse(std::string_view method, const std::vector<Argument>& arguments,
                            const char* expected) const {
  std::string given;
  // An argument's text is never empty, as even an empty string shows its two quotes, so given is
  // empty only before the first one and the commas fall right.
  for (const Argument& argument : arguments) given += (given.empty() ? "" : ", ") + ArgumentText(argument);
  engine::Log::Errorf("NativeAdPlugin.{} takes ({}), not ({})", method, expected, given);
  return false;
}

bool NativeAdPlugin::CallWith(std::string_view method, const std::vector<Argument>& arguments) {
  const std::size_t count = arguments.size();
  if (method == "onSetGAID") {
    if (count != 0) return Refuse(method, arguments, "");
    SetGaid();
  } else if (method == "initializePlugin") {
    // The count is tested before indexing. With a wrong count both values stay empty, and the
    // check below refuses the call.
    const std::string* adUnit = count == 2 ? TextOf(arguments[0]) : nullptr;
    std::optional<int> height = count == 2 ? IntOf(arguments[1]) : std::nullopt;
    if (!adUnit || !height || *height <= 0) return Refuse(method, arguments, "ad unit, screen height");
    InitializePlugin(*adUnit, *height);
  } else if (method == "loadNativeAd") {
    if (count != 0) return Refuse(method, arguments, "");
    LoadNativeAd();
  } else if (method == "showNativeAd") {
    std::optional<int> id = count == 4 ? IntOf(arguments[0]) : std::nullopt;
    std::optional<float> x = count == 4 ? FloatOf(arguments[1]) : std::nullopt;
    std::optional<float> y = count == 4 ? FloatOf(arguments[2]) : std::nullopt;
    const std::string* layout = count == 4 ? TextOf(arguments[3]) : nullptr;
    if (!id || !x || !y || !layout) return Refuse(method, arguments, "id, x, y, layout");
    ShowNativeAd(*id, *x, *y, *layout);
  } else if (method == "removeUsedNativeAd") {
    std::optional<int> id = count == 1 ? IntOf(arguments[0]) : std::nullopt;
    if (!id) return Refuse(method, arguments, "id");
    RemoveUsedNativeAd(*id);
  } else if (method == "showCollapseAd") {
    std::optional<int> id = count == 2 ? IntOf(arguments[0]) : std::nullopt;
    // Only a real bool passes; an int 1 leaves bait null and the call is refused.
    const bool* bait = count == 2 ? std::get_if<bool>(&arguments[1]) : nullptr;
    if (!id || !bait) return Refuse(method, arguments, "id, bait");
    ShowCollapseAd(*id, *bait);
  } else if (method == "removeUsedCollapseAd") {
    if (count != 0) return Refuse(method, arguments, "");
    RemoveUsedCollapseAd();
  } else {
    engine::Log::Errorf("NativeAdPlugin has no method \"{}\"", method);
    return false;
  }
  // True means the name and arguments fitted, not that the work succeeded: showNativeAd with an
  // unknown id logs an error and still ends here.
  return true;
}

void NativeAdPlugin::SetGaid() {
  Post("OnGetGAID", DeviceIdentifiers::AdvertisingId());
  Post("OnGetIDFV", DeviceIdentifiers::VendorId());
}

// A repeated call replaces the ad unit, and impressions reported afterwards carry the new one,
// even for ads loaded before.
void NativeAdPlugin::InitializePlugin(const std::string& adUnit, int screenHeight) {
  initialized_ = true;
  adUnit_ = adUnit;
  screenHeight_ = screenHeight;
  Post("OnReceiveMessage", "NativeAdPlugin initialised for " + adUnit);
}

void NativeAdPlugin::LoadNativeAd() {
  // The load is queued all the same, so its answer comes after the usual delay. FinishLoad looks
  // at initialized_ at that later moment.
  if (!initialized_) engine::Log::Error("NativeAdPlugin.loadNativeAd before initializePlugin: the load will fail");
  // Each load has its own countdown, so several can overlap. The delay is copied here, and a later
  // change of the setting leaves waiting loads alone.
  loadsInFlight_.push_back(AdSimulationSettings::Get().latencySeconds);
}

// Runs on unscaled time, so the game's time scale does not stretch the load delay. Even a load
// with no delay finishes here and not inside LoadNativeAd.
void NativeAdPlugin::Update() {
  double seconds = engine::Time::unscaledDeltaTime();
  int finished = 0;
  for (double& remaining : loadsInFlight_) {
    remaining -= seconds;
    // The small tolerance absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1.4e-16,
    // which would otherwise cost one more frame.
    if (remaining <= 1e-9) ++finished;
  }
  // The limit must match the one used for counting, so that each load removed gets exactly one
  // FinishLoad.
  loadsInFlight_.erase(std::remove_if(loadsInFlight_.begin(), loadsInFlight_.end(), [](double r) { return r <= 1e-9; }),
                       loadsInFlight_.end());
  for (int index = 0; index < finished; ++index) FinishLoad();
}

void NativeAdPlugin::FinishLoad() {
  // An uninitialised plug-in fails before the roll, so RollFill is not called for it.
  if (!initialized_ || !AdSimulationSettings::RollFill()) {
    Post("OnCompleLoadNativeAd", "false");
    return;
  }
  nlohmann::json ad = MakeAd();
  // The id comes fresh from nextId_, so this does not overwrite an ad already held. The view stays
  // null until the ad is shown.
  loaded_[ad["id"].get<int>()] = NativeAd{ad, nullptr};
  // The replace handler swaps invalid UTF-8 for a substitute character, where the default would
  // throw.
  Post("OnGetNativeAd", ad.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  Post("OnCompleLoadNativeAd", "true");
}

// Without an AdNetwork the answer is false, and ads carry their plain labels.
bool NativeAdPlugin::ShowsTestAds() const {
  AdNetwork* network = AdNetwork::Find();
  return network && network->IsTestDevice();
}

nlohmann::json NativeAdPlugin::MakeAd() {
  int id = nextId_++;
  // Ids start at 1 and the table at 0, hence the subtraction. With three samples, id 1 takes the
  // first, id 3 the last and id 4 the first again.
  const SampleAd& sample = kSamples[static_cast<std::size_t>(id - 1) % std::size(kSamples)];
  std::string title = ShowsTestAds() ? std::string("Test Ad: ") + sample.title : sample.title;
  return {{"id", id},
          {"title", title},
          {"advertiser", sample.advertiser},
          {"body", sample.body},
          {"cta", sample.cta},
          {"rating", sample.rating},
          {"icon", "sim://icon/" + std::to_string(id)},
          {"img", "sim://image/" + std::to_string(id)}};
}

// Every impression reports the same revenue. The placement is the layout name for a native ad and
// "collapse" for a collapsible one.
std::string NativeAdPlugin::RevenueJson(const std::string& placement) const {
  AdInfo info;
  info.adUnitIdentifier = adUnit_;
  info.format = std::string(AdFormatLabel(AdFormat::Native));
  info.networkName = AdNetwork::kNetworkName;
  info.networkPlacement = "sim-native";
  info.placement = placement;
  info.revenue = 0.002;
  return info.ToJsonText();
}

// Sets the card's size and contents only; the caller has to set anchors and position. The text
// lines hang from the top-left corner and the call to action from the bottom-right, so one layout
// serves cards of different heights.
engine::GameObject* NativeAdPlugin::MakeAdView(const char* name, const nlohmann::json& ad, engine::Vec2 size) {
  engine::GameObject* card = MakeUI(name, canvas_.get());
  card->transform().rect.sizeDelta = size;
  card->AddComponent<engine::Image>()->color = {0.97f, 0.97f, 0.95f, 1.0f};
  std::string badge = ShowsTestAds() ? "Test Ad" : "Ad";
  AddLine(*card, "Badge", badge, 30.0f, {0.0f, 1.0f}, {300.0f, 50.0f}, {20.0f, -10.0f});
  // Taking 40 from the width leaves 20 on each side. The title fills 70 to 140 units below the
  // top, and the body starts at 150.
  AddLine(*card, "Title", ad.value("title", ""), 48.0f, {0.0f, 1.0f}, {size.x - 40.0f, 70.0f}, {20.0f, -70.0f})->bold =
      true;
  AddLine(*card, "Body", ad.value("body", ""), 34.0f, {0.0f, 1.0f}, {size.x - 40.0f, 120.0f}, {20.0f, -150.0f});
  AddLine(*card, "Cta", ad.value("cta", ""), 40.0f, {1.0f, 0.0f}, {300.0f, 70.0f}, {-20.0f, 20.0f})->alignment =
      engine::TextAlignment::Right;
  return card;
}

void NativeAdPlugin::ShowNativeAd(int id, float x, float y, const std::string& layout) {
  auto found = loaded_.find(id);
  if (found == loaded_.end() || found->second.view || (collapse_ && collapse_->id == id)) {
    engine::Log::Errorf("NativeAdPlugin.showNativeAd: ad {} is not loaded or already on screen", id);
    return;
  }
  if (layout != "w56") engine::Log::Debugf("NativeAdPlugin.showNativeAd: layout \"{}\" drawn as w56", layout);
  engine::GameObject* card = MakeAdView("NativeAd", found->second.data, kNativeSize);
  auto& rect = card->transform().rect;
  // With bottom-left anchors and a central pivot, the position is the card's centre measured from
  // the canvas corner. A centre at (500, 280) makes the 1000 by 560 card touch the left and bottom
  // edges.
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {0.0f, 0.0f};
  rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = engine::RectLayout::CanvasPointFromScreen({x, y});
  found->second.view = card;
  Post("OnNativeAdRevenue", RevenueJson(layout));
}

// Also frees an ad that was loaded but not shown. One showing as the collapsible ad is no longer
// in loaded_, so it is left alone.
void NativeAdPlugin::RemoveUsedNativeAd(int id) {
  auto found = loaded_.find(id);
  if (found == loaded_.end()) {
    engine::Log::Debugf("NativeAdPlugin.removeUsedNativeAd: ad {} is not held", id);
    return;
  }
  if (engine::GameObject* view = found->second.view.get()) {
    // Hides the card now, without depending on when Destroy takes effect.
    view->SetActive(false);
    engine::Destroy(view);
  }
  loaded_.erase(found);
}

void NativeAdPlugin::ShowCollapseAd(int id, bool bait) {
  auto found = loaded_.find(id);
  // One collapsible ad at a time: a second is refused until the first closes, as is an ad already
  // up as a native card.
  if (collapse_ || found == loaded_.end() || found->second.view) {
    engine::Log::Errorf("NativeAdPlugin.showCollapseAd: ad {} is not free to show", id);
    return;
  }
  // The bait form opens taller, reaching well up the screen.
  float height = bait ? kBaitCollapseHeight : kCollapseHeight;
  engine::GameObject* card = MakeAdView("CollapseAd", found->second.data, {engine::RectLayout::canvasSize().x, height});
  // Pins the card to the middle of the bottom edge, across the full canvas width as it is at this
  // moment.
  PinInside(*card, {0.5f, 0.0f}, {engine::RectLayout::canvasSize().x, height}, {0.0f, 0.0f});
  engine::GameObject* close = MakeUI(kCollapseCloseName, card);
  PinInside(*close, {1.0f, 1.0f}, {kCloseSize, kCloseSize}, {-10.0f, -10.0f});
  auto* closeImage = close->AddComponent<engine::Image>();
  closeImage->color = {0.3f, 0.3f, 0.3f, 0.9f};
  auto* closeButton = close->AddComponent<engine::Button>();
  closeButton->targetGraphic = closeImage;
  // The listener keeps a bare this, so the button must not outlive the plug-in; it sits under the
  // plug-in's own object.
  closeButton->onClick.AddListener([this] { CloseCollapse(); });
  engine::GameObject* cross = MakeUI("Cross", close);
  // Anchors at opposite corners with no extra size stretch the mark over the whole button.
  cross->transform().rect.anchorMin = {0.0f, 0.0f};
  cross->transform().rect.anchorMax = {1.0f, 1.0f};
  cross->transform().rect.sizeDelta = {0.0f, 0.0f};
  auto* mark = cross->AddComponent<engine::Text>();
  mark->text = "X";
  mark->fontSize = 60.0f;
  collapse_ = Collapse{id, bait, card};
  // From here collapse_ alone knows the ad, so its id cannot be shown again after the close. The
  // erase must follow the last use of found.
  loaded_.erase(found);
  Post("OnNativeAdRevenue", RevenueJson("collapse"));
}

void NativeAdPlugin::CloseCollapse() {
  // Makes a second close harmless: OnCollapseAdClose is posted once for each ad shown.
  if (!collapse_) return;
  if (engine::GameObject* view = collapse_->view.get()) {
    view->SetActive(false);
    engine::Destroy(view);
  }
  collapse_.reset();
  Post("OnCollapseAdClose", "closed");
}

void NativeAdPlugin::RemoveUsedCollapseAd() {
  if (!collapse_) {
    engine::Log::Debug("NativeAdPlugin.removeUsedCollapseAd: no collapsible ad on screen");
    return;
  }
  // Told like a close, so the banner comes back and the gap timer starts.
  CloseCollapse();
}

// False for the collapsible ad too, since it has left loaded_; collapseId covers that one.
bool NativeAdPlugin::IsOnScreen(int id) const {
  auto found = loaded_.find(id);
  return found != loaded_.end() && found->second.view;
}

std::optional<int> NativeAdPlugin::collapseId() const {
  if (!collapse_) return std::nullopt;
  return collapse_->id;
}

std::optional<engine::Vec2> NativeAdPlugin::ScreenCentreOf(int id) const {
  auto found = loaded_.find(id);
  if (found == loaded_.end() || !found->second.view) return std::nullopt;
  return engine::RectLayout::ScreenRect(*found->second.view).center();
}

void NativeAdPlugin::Inspect(engine::Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("messageTarget", messageTarget);
  inspector.Field("initialized", initialized_);
  inspector.Field("adUnit", adUnit_);
  inspector.Field("screenHeight", screenHeight_);
  inspector.Field("loadsInFlight", static_cast<int>(loadsInFlight_.size()));
  inspector.Field("loaded", loadedCount());
  inspector.Field("collapseShowing", collapseShowing());
}

}  // namespace platform
