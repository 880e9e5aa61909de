/*
 * Runs the gold and ice cream counters of the house view, their reward animations and the
 * scrolling that keeps a floor visible above the furniture sheet. A reward changes the stored
 * amount at once; icons then fly to the counter and the first to land starts a coroutine that
 * counts the label up. During this the gold listener is dropped, because its UpdateCurrency would
 * write the final numbers into the labels early, and the coroutine restores it at the end.
 * MoveFloorView and ResetFloorView work as a pair around the opening and closing of the sheet.
 */
#include "house/HouseUIController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/LayoutRebuilder.h"
#include "engine/RectLayout.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/VerticalLayoutGroup.h"
#include "foundation/SmartPool.h"
#include "house/CapyHouseController.h"
#include "house/FurniturePanel.h"
#include "ui/UIController.h"

namespace {

engine::Vec2 AnchoredOf(const engine::Ref<engine::GameObject>& object) {
  return object ? object->transform().rect.anchoredPosition : engine::Vec2{};
}

int ShownNumber(const engine::Text* text) {
  int value = 0;
  if (!text) return value;
  const std::string& shown = text->text;
  // Text that does not begin with a number leaves value at 0, so the count-up then starts from 0.
  std::from_chars(shown.data(), shown.data() + shown.size(), value);
  return value;
}

}  // namespace

void HouseUIController::Awake() { Instance = this; }

void HouseUIController::OnDestroy() {
  // Instance is cleared only if it still points here, so destroying an old controller does not
  // wipe out a newer one.
  if (Instance == this) Instance = nullptr;
}

void HouseUIController::Start() {
  if (furniturePanel) furniturePanel->Init();
  if (houseRect) houseRect->SetVerticalNormalizedPosition(0.0f);
  SetShowingHouse(false);
  // Needed in addition to the call above, because SetShowingHouse returns before refreshing the
  // labels when the house is hidden.
  UpdateCurrency();
}

void HouseUIController::OnEnable() { Listen(); }

void HouseUIController::OnDisable() { currencyListener_.Reset(); }

// Called both on enabling and at the end of each count-up; without a DataManager no listener is
// set.
void HouseUIController::Listen() {
  if (DataManager* data = DataManager::Instance()) {
    currencyListener_ = data->onGoldChange.Listen([this] { UpdateCurrency(); });
  }
}

void HouseUIController::SetShowingHouse(bool showing) {
  showingHouse_ = showing;
  if (iceCreamHolder) {
    iceCreamHolder->transform().rect.anchoredPosition = AnchoredOf(showing ? iceCreamOrigin : iceCreamHidden);
    // A slide still running would go on moving the counter away from the place just given to it.
    engine::Engine::Current().tweens().KillTweensOf(iceCreamHolder.get());
  }
  if (goldHolder) goldHolder->SetActive(showing);
  // Cancels the delayed slide-out, which would otherwise pull the counter away while the house is
  // open.
  hiding.Kill();
  if (!showing) return;
  UpdateCurrency();
  // The floors are laid out once the house is first up: only then can the view start at
  // the ground floor.
  if (!viewPlaced_ && houseRect && layout) {
    viewPlaced_ = true;
    // The scroll position is relative to the content height, so the layout has to be rebuilt
    // before it is set. As viewPlaced_ stays true, later openings do not force the view back down.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(layout->gameObject());
    houseRect->SetVerticalNormalizedPosition(0.0f);
  }
}

void HouseUIController::HideWorld(bool hidden) {
  if (hidden) {
    if (engine::Camera* camera = engine::Camera::main()) {
      // The camera is remembered so that showing the world again turns on the same one; without an
      // earlier hide, that call does nothing.
      worldCamera_ = camera;
      camera->SetEnabled(false);
    }
  } else if (worldCamera_) {
    worldCamera_->SetEnabled(true);
    worldCamera_ = nullptr;
  }
}

void HouseUIController::CloseHouse() {
  UIController* ui = UIController::Instance();
  if (ui && ui->capyHouseCanvas) ui->capyHouseCanvas->SetActive(false);
  SetShowingHouse(false);
}

void HouseUIController::UpdateCurrency() {
  if (goldText) goldText->text = std::to_string(DataManager::Instance() ? DataManager::Instance()->Gold() : 0);
  CapyHouseController* house = CapyHouseController::Instance.get();
  if (iceCreamText) iceCreamText->text = std::to_string(house ? house->IceCream() : 0);
}

void HouseUIController::SlideIceCreamCounterIn() {
  // With the house open the counter is already in place, so it slides in only for rewards given
  // elsewhere.
  if (showingHouse_ || !iceCreamHolder) return;
  engine::Engine::Current().tweens().KillTweensOf(iceCreamHolder.get());
  // A second reward cancels the pending slide-out, and the counter gets its full
  // kCounterShownSeconds again.
  hiding.Kill();
  engine::tween::AnchorPos(iceCreamHolder.get(), AnchoredOf(iceCreamOrigin), kSlideSeconds);
  engine::Ref<engine::GameObject> holder = iceCreamHolder;
  engine::Vec2 away = AnchoredOf(iceCreamHidden);
  hiding = engine::tween::DelayedCall(kCounterShownSeconds, [holder, away] {
             if (holder) engine::tween::AnchorPos(holder.get(), away, kSlideSeconds);
           }).SetUpdate(true);
}

void HouseUIController::CoinChangeEffect(engine::GameObject* startPos, engine::GameObject* endPos, float duration,
                                         int amount, engine::Text* targetText, std::function<void()> callback,
                                         int spawnAmount) {
  // Must come before SetGold: the listener would write the new total into the label, and CountUp,
  // which starts from the shown number, would have nothing left to count.
  currencyListener_.Reset();
  // Ends a count-up still running, so two coroutines never write to the label in turn. The
  // listener it would have restored is restored by the new one.
  StopAllCoroutines();
  countingUp_ = false;
  countingGold_ = true;
  if (DataManager* data = DataManager::Instance()) data->SetGold(data->Gold() + amount);
  FlyIcons(goldIconTemplate, startPos, endPos, duration, targetText, std::move(callback), spawnAmount);
}

void HouseUIController::IceCreamChangeEffect(engine::GameObject* startPos, engine::GameObject* endPos, float duration,
                                             int amount, engine::Text* targetText, std::function<void()> callback,
                                             int spawnAmount) {
  StopAllCoroutines();
  SlideIceCreamCounterIn();
  // The listener reacts to gold, but UpdateCurrency writes both labels, so a gold change midway
  // would also overwrite the ice cream count.
  currencyListener_.Reset();
  countingUp_ = false;
  countingGold_ = false;
  if (CapyHouseController* house = CapyHouseController::Instance.get()) house->SetIceCream(house->IceCream() + amount);
  FlyIcons(iceCreamIconTemplate, startPos, endPos, duration, targetText, std::move(callback), spawnAmount);
}

// Each icon first scatters around the start, then flies to the target and returns to the pool. The
// callback passes to CountUp and runs after the counting, not on landing.
void HouseUIController::FlyIcons(const engine::PrefabPtr& icon, engine::GameObject* startPos,
                                 engine::GameObject* endPos, float duration, engine::Text* targetText,
                                 std::function<void()> callback, int spawnAmount) {
  SmartPool* pool = SmartPool::Instance();
  engine::Ref<HouseUIController> self(this);
  engine::Ref<engine::Text> label(targetText);
  // The lambdas are copied for each icon, so the callback and the started flag live in shared
  // storage. With three icons the first landing sets the flag, and the other two are just
  // despawned.
  auto shared = std::make_shared<std::function<void()>>(std::move(callback));
  auto started = std::make_shared<bool>(false);
  auto startCountUp = [self, label, duration, shared, started] {
    if (!self || *started) return;
    *started = true;
    CapyHouseController* house = CapyHouseController::Instance.get();
    DataManager* data = DataManager::Instance();
    // The target is read on landing rather than at launch, so a change made during the flight is
    // included.
    int target = self->countingGold_ ? (data ? data->Gold() : 0) : (house ? house->IceCream() : 0);
    self->StartCoroutine(self->CountUp(label, target, duration, *shared));
  };
  // When nothing can fly, the count-up starts at once, so the label, listener and callback are
  // still handled.
  if (!pool || !icon || !startPos || !endPos || spawnAmount <= 0) {
    startCountUp();
    return;
  }
  engine::Vec2 from = engine::RectLayout::CanvasRect(*startPos).center();
  engine::Vec2 to = engine::RectLayout::CanvasRect(*endPos).center();
  for (int i = 0; i < spawnAmount; ++i) {
    engine::GameObject* flying = pool->Spawn(icon, endPos);
    if (!flying) continue;
    engine::Transform& t = flying->transform();
    t.isRect = true;
    t.rect.anchorMin = t.rect.anchorMax = {0.5f, 0.5f};
    // Icons are children of endPos anchored at its centre, so {0, 0} is the target and the start
    // is a difference: from (100, 400) to (300, 900) gives (-200, -500).
    engine::Vec2 start{from.x - to.x, from.y - to.y};
    t.rect.anchoredPosition = start;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    engine::Vec2 scatter{start.x + unit(scatter_) * kScatterDistance, start.y + unit(scatter_) * kScatterDistance};
    // Varies the flight by up to half a second either way so that icons land apart: a duration of
    // 1 gives 0.5 to 1.5 s. The floor of 0.05 keeps short durations from going negative.
    float flight = std::max(0.05f, duration + 0.5f * unit(scatter_));
    engine::Ref<engine::GameObject> ref(flying);
    engine::tween::AnchorPos(t, scatter, kScatterSeconds).OnComplete([ref, flight, startCountUp] {
      if (!ref) return;
      engine::tween::AnchorPos(ref->transform(), {0.0f, 0.0f}, flight).OnComplete([ref, startCountUp] {
        startCountUp();
        if (ref && SmartPool::Instance()) SmartPool::Instance()->Despawn(ref.get());
      });
    });
  }
}

// The parameters are taken by value because the coroutine outlives the call that starts it.
engine::Routine HouseUIController::CountUp(engine::Ref<engine::Text> targetText, int target, float duration,
                                           std::function<void()> callback) {
  countingUp_ = true;
  int shown = ShownNumber(targetText.get());
  float timer = 0.0f;
  while (timer < duration) {
    float progress = std::clamp(timer / duration, 0.0f, 1.0f);
    // Progress applies to what is left from the last shown value, not from the first, so the
    // number closes in faster than linearly: from 100 to 200, a frame at 0.5 shows 150 and one at
    // 0.75 shows 188.
    shown =
        static_cast<int>(std::nearbyint(static_cast<double>(shown) + progress * static_cast<double>(target - shown)));
    if (targetText) targetText->text = std::to_string(shown);
    timer += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // The loop can end before progress reaches 1, so the exact target is written here.
  if (targetText) targetText->text = std::to_string(target);
  countingUp_ = false;
  co_await engine::WaitForSeconds{kResubscribeSeconds};
  // The callback runs while the listener is still off; the UpdateCurrency below picks up whatever
  // it or anything else changed meanwhile.
  if (callback) callback();
  Listen();
  UpdateCurrency();
}

void HouseUIController::MoveFloorView(int, engine::GameObject* floorRect, float panelHeight) {
  if (!houseRect || !layout || !floorRect) return;
  // Kept for ResetFloorView, which returns the view to this position.
  previousHouseView = houseRect->verticalNormalizedPosition();
  engine::GameObject* viewport = houseRect->viewport ? houseRect->viewport.get() : houseRect->gameObject();
  float viewHeight = engine::RectLayout::CanvasRect(*viewport).height;
  float layoutHeight = engine::RectLayout::CanvasRect(*layout->gameObject()).height;
  // The scroll offset that would put the floor right above the sheet. With floorSize 400, panel
  // 600, view 1600 and the floor at y -1000, v is 400.
  float v = floorSize + (panelHeight - viewHeight + std::fabs(floorRect->transform().rect.anchoredPosition.y));
  if (v < 0.0f) {
    // The floor is too near the top to scroll that far, so padding makes up the rest: at y -200, v
    // is -400 and the top gets 400.
    layout->padding.top = std::fabs(std::trunc(v));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(layout->gameObject());
    houseRect->SetVerticalNormalizedPosition(1.0f);
  } else if (v > layoutHeight - viewHeight) {
    // Past the lower end the content is lengthened instead. At y -2600, v is 2000; a layout of
    // 3000 can scroll only 1400, so the bottom gets 1600 + 2000 - 3000 = 600.
    layout->padding.bottom = std::fabs(std::trunc(viewHeight) + std::trunc(v) - std::trunc(layoutHeight));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(layout->gameObject());
    houseRect->SetVerticalNormalizedPosition(0.0f);
  } else {
    layout->transform().rect.anchoredPosition = {0.0f, v};
  }
}

void HouseUIController::ResetFloorView() {
  if (!houseRect || !layout) return;
  layout->padding.top = 0.0f;
  layout->padding.bottom = 0.0f;
  // The saved position refers to the content without padding, so the padding is removed and the
  // layout rebuilt before it is restored.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(layout->gameObject());
  houseRect->SetVerticalNormalizedPosition(previousHouseView);
}

void HouseUIController::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("showingHouse", showingHouse_);
  inspector.Field("goldText", goldText ? goldText->text : std::string());
  inspector.Field("iceCreamText", iceCreamText ? iceCreamText->text : std::string());
  // Comparing this with iceCreamCounterShownY tells whether the counter is slid in.
  inspector.Field("iceCreamCounterY", iceCreamHolder ? iceCreamHolder->transform().rect.anchoredPosition.y : 0.0f);
  inspector.Field("iceCreamCounterShownY", AnchoredOf(iceCreamOrigin).y);
  inspector.Field("countingUp", countingUp_);
  inspector.Operation("CloseHouse", [this] { CloseHouse(); });
}
