/*
 * Builds a full-screen ad out of UI objects and runs its clock. Build makes the hidden tree and
 * wires its buttons to callbacks the owner sets; Open starts a showing from zero; each Advance
 * handles input, adds time, reports the reward once and refreshes the texts. The view does not
 * close itself: the close button only calls onCloseRequested, and hiding is left to a call of
 * Hide.
 */
#include "platform/FullScreenAdView.h"

#include <algorithm>
#include <cmath>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIEventSystem.h"

namespace platform {
namespace {

constexpr engine::Color kBackground{0.08f, 0.10f, 0.18f, 1.0f};
constexpr engine::Color kCloseColor{0.92f, 0.92f, 0.92f, 1.0f};
constexpr float kCloseSize = 120.0f;
constexpr float kMargin = 30.0f;

engine::GameObject* MakeUI(const char* name, engine::GameObject& parent) {
  engine::GameObject* object = engine::GameObject::Create(name, &parent);
  object->transform().isRect = true;
  return object;
}

void Stretch(engine::GameObject& object) {
  auto& rect = object.transform().rect;
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.sizeDelta = {0.0f, 0.0f};
  rect.anchoredPosition = {0.0f, 0.0f};
}

// A box of the given size hanging from a corner (or edge) of its parent.
void Pin(engine::GameObject& object, engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset) {
  auto& rect = object.transform().rect;
  rect.anchorMin = anchor;
  rect.anchorMax = anchor;
  // With the pivot on the anchor, the offset runs from the parent's corner to the box's same
  // corner. At the top right, {-30, -30} therefore moves the box inwards by the margin on both
  // sides.
  rect.pivot = anchor;
  rect.sizeDelta = size;
  rect.anchoredPosition = offset;
}

engine::Text* AddLabel(engine::GameObject& object, float fontSize, engine::Color color) {
  auto* text = object.AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->color = color;
  return text;
}

std::string FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen:
      return "App open ad";
    case AdFormat::Rewarded:
      return "Rewarded video";
    default:
      return "Interstitial ad";
  }
}

}  // namespace

FullScreenAdView* FullScreenAdView::Build(engine::GameObject& parent) {
  engine::GameObject* root = MakeUI(kObjectName, parent);
  Stretch(*root);
  auto* background = root->AddComponent<engine::Image>();
  background->color = kBackground;
  // The button sits on the background that fills the view, so the whole ad area answers a click.
  auto* body = root->AddComponent<engine::Button>();
  body->targetGraphic = background;
  auto* view = root->AddComponent<FullScreenAdView>();
  // The callback is looked up at click time, so it may be set or changed after Build returns.
  body->onClick.AddListener([view] {
    if (view->onClicked) view->onClicked();
  });

  engine::GameObject* label = MakeUI("AdLabel", *root);
  Pin(*label, {0.0f, 1.0f}, {400.0f, 80.0f}, {kMargin, -kMargin});
  view->label_ = AddLabel(*label, 40.0f, {1.0f, 0.85f, 0.3f, 1.0f});
  view->label_->alignment = engine::TextAlignment::Left;

  engine::GameObject* title = MakeUI("AdTitle", *root);
  Pin(*title, {0.5f, 0.5f}, {1000.0f, 400.0f}, {0.0f, 0.0f});
  view->title_ = AddLabel(*title, 72.0f, engine::Color::White());
  view->title_->bold = true;

  engine::GameObject* countdown = MakeUI("AdCountdown", *root);
  // The close button takes the 30 to 150 units next to the right edge. Ending the countdown at 120
  // + 2 * 30 = 180 leaves one margin between them.
  Pin(*countdown, {1.0f, 1.0f}, {460.0f, kCloseSize}, {-(kCloseSize + 2.0f * kMargin), -kMargin});
  view->countdown_ = AddLabel(*countdown, 44.0f, engine::Color::White());
  view->countdown_->alignment = engine::TextAlignment::Right;

  engine::GameObject* close = MakeUI(kCloseButtonName, *root);
  Pin(*close, {1.0f, 1.0f}, {kCloseSize, kCloseSize}, {-kMargin, -kMargin});
  auto* closeImage = close->AddComponent<engine::Image>();
  closeImage->color = kCloseColor;
  auto* closeButton = close->AddComponent<engine::Button>();
  closeButton->targetGraphic = closeImage;
  closeButton->onClick.AddListener([view] {
    // Asks closable again at the click rather than relying on the button being hidden in time.
    if (view->closable() && view->onCloseRequested) view->onCloseRequested();
  });
  engine::GameObject* cross = MakeUI("Cross", *close);
  Stretch(*cross);
  AddLabel(*cross, 72.0f, engine::Color::Black())->text = "X";
  view->closeButton_ = close;

  root->SetActive(false);
  return view;
}

// Starts the clock and the reward state afresh, so one view can serve many showings; Refresh then
// replaces the texts left by the last one.
void FullScreenAdView::Open(const Showing& showing) {
  showing_ = showing;
  open_ = true;
  elapsed_ = 0.0;
  rewardReached_ = false;
  gameObject()->SetActive(true);
  Refresh();
}

void FullScreenAdView::Advance(double seconds) {
  if (!open_) return;
  // Input is latched before the event system reads it, so clicks in this step use the current
  // pointer state.
  engine::Input::LatchFrame();
  engine::UIEventSystem::Get().ProcessFrame();
  // A click handled just above may have called Hide; the clock must then stay put and no reward
  // may follow.
  if (!open_) return;
  elapsed_ += seconds;
  // The small tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to just
  // under 1.0, yet must reach a reward set at 1.0.
  if (showing_.format == AdFormat::Rewarded && !rewardReached_ && elapsed_ + 1e-9 >= showing_.rewardAfterSeconds) {
    // Set before the callback runs, so a nested Advance cannot report the reward a second time.
    rewardReached_ = true;
    if (onRewardReached) onRewardReached();
  }
  Refresh();
}

void FullScreenAdView::Hide() {
  open_ = false;
  gameObject()->SetActive(false);
}

std::string FullScreenAdView::countdownText() const {
  auto whole = [](double seconds) {
    // Rounds up, so 4.2 seconds left reads 5 and 0 appears only when the time is over. Taking off
    // 1e-9 first keeps a rounding remainder such as 3.0000000001 from reading 4.
    return std::to_string(static_cast<long>(std::ceil(std::max(0.0, seconds) - 1e-9)));
  };
  // A rewarded ad counts down to its reward, even if it may be closed earlier or later than that.
  if (showing_.format == AdFormat::Rewarded) {
    if (rewardReached_) return "Reward granted";
    return "Reward in " + whole(showing_.rewardAfterSeconds - elapsed_);
  }
  if (closable()) return "";
  return "Close in " + whole(showing_.closableAfterSeconds - elapsed_);
}

std::string FullScreenAdView::TitleText() const { return FormatName(showing_.format) + "\n" + showing_.networkName; }

void FullScreenAdView::Refresh() {
  if (label_) label_->text = showing_.testAd ? "Test Ad" : "Ad";
  if (title_) title_->text = TitleText();
  if (countdown_) countdown_->text = countdownText();
  if (closeButton_) closeButton_->SetActive(closable());
}

void FullScreenAdView::Inspect(engine::Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("open", open_);
  inspector.Field("seconds", elapsed_);
  inspector.Field("closable", closable());
  inspector.Field("rewardReached", rewardReached_);
  inspector.Field("countdown", countdownText());
  inspector.Field("label", std::string(showing_.testAd ? "Test Ad" : "Ad"));
}

}  // namespace platform
