/*
 * Draws one mode's row of level steps, plays the move to a newly opened level and sends the player
 * into a run. Show settles the type and slides the panel in; Init then reads the progress, builds
 * the steps and centres the row. When the mode's completed flag calls for it, Hop and LandHop
 * carry the preview one step on and block the buttons meanwhile. Both start buttons end in
 * JumpIntoRun, which hides the panel and leads to StartLevel, and a refused level returns to Show.
 */
#include "modes/ChallengePanel.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "data/DataManager.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "foundation/SoundController.h"
#include "foundation/Ultils.h"
#include "modes/ChallengeModes.h"
#include "run/Character.h"
#include "run/GameController.h"
#include "ui/HomeScreenPanel.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

namespace {

constexpr float kPulseScale = 0.9f;
constexpr float kPulseSeconds = 0.7f;
constexpr float kHopDelaySeconds = 0.5f;
constexpr float kHopSeconds = 0.5f;
constexpr float kHopHeight = 300.0f;
constexpr float kRunJumpPower = 5.0f;
constexpr float kRunJumpSeconds = 1.0f;

// Null when there is no controller as well as when it has no character, so callers need a single
// check.
Character* RunCharacter() {
  GameController* controller = GameController::Instance.get();
  return controller ? controller->character.get() : nullptr;
}

void PlayTap() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayOneShotClipByName(SoundController::BTN_TAP);
}

void MoveCamera(float y) {
  engine::Camera* camera = engine::Camera::main();
  if (camera) engine::tween::MoveY(camera->gameObject(), y, ChallengePanel::kSlideSeconds);
}

void SetScale(engine::GameObject* object, float scale) {
  if (object) object->transform().SetLocalScale({scale, scale, 1.0f});
}

void PlayPreview(engine::SkeletonGraphic* layer, const char* once) {
  if (!layer) return;
  layer->SetAnimation(0, once, false);
  layer->AddAnimation(0, "start_idle", true, 0.0f);
}

}  // namespace

void ChallengePanel::Awake() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { OnBtnCloseClicked(); });
  if (startButton) {
    startButton->onClick.AddListener([this] { OnStartClicked(); });
    engine::tween::Scale(startButton->gameObject(), kPulseScale, kPulseSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
  }
  if (customStartButton) customStartButton->onClick.AddListener([this] { OnCustomStartClicked(); });
}

// ---------------------------------------------------------------- showing the path

void ChallengePanel::Show(int modeType) {
  BasePanel::Show();
  if (cover) cover->SetActive(false);
  if (panelHolder) {
    // StartLevel can call Show again, so a slide that is still running is stopped before it can
    // compete with the new one for the same position.
    tw.Kill();
    engine::RectTransform& rect = panelHolder->transform().rect;
    rect.anchoredPosition = {rect.anchoredPosition.x, kHiddenY};
    tw = engine::tween::AnchorPosY(panelHolder.get(), kShownY, kSlideSeconds).SetUpdate(true);
  }
  // Stored as 1 to 5 before anything below uses it: the title, the step skin and colour, and the
  // progress that Init reads all depend on it.
  type = challenge_modes::ModeOf(modeType);
  if (title) title->text = challenge_modes::TitleOf(type);
  DressPreview();
  DataManager::Instance()->challengeType = type;
  if (Character* character = RunCharacter()) {
    // The camera settles 7 units below the character, which stays inactive while the path is open.
    // Closing the panel or starting a run activates it again, and Hide sends the camera back to 0.
    MoveCamera(character->transform().position().y - kCameraDrop);
    character->gameObject()->SetActive(false);
  }
  UIController* ui = UIController::Instance();
  if (ui->homeScreenPanel) ui->homeScreenPanel->Hide();
  if (ui->topbarPanel) ui->topbarPanel->Show();
  Init();
}

void ChallengePanel::DressPreview() {
  const PlayerData& record = DataManager::Instance()->playerData;
  if (capy) capy->SetSkin(record.PLAYER_SKIN);
  if (acc) acc->SetSkin(record.ACCESSORY_SKIN);
  if (tool) tool->SetSkin(record.TOOL);
  for (engine::SkeletonGraphic* layer : {capy.get(), acc.get(), tool.get()}) {
    if (layer) layer->SetAnimation(0, "start_idle", true);
  }
}

void ChallengePanel::Init() {
  DataManager& data = *DataManager::Instance();
  int levelCount = challenge_modes::LevelCountOf(data, type);
  int progress = challenge_modes::ProgressOf(data, type);
  // ShowMilestones needs the unclamped progress. With 12 levels all won, progress is 13 and 13 >
  // 12 marks the last reward; the clamped 12 set further down would leave it unmarked.
  id = progress;
  ShowMilestones();
  ClearSteps();
  BuildSteps(levelCount, progress);
  // A reference, so the reset below clears the flag in the data manager and one win plays one hop.
  // The reset happens even if no hop is due.
  bool& completed = challenge_modes::CompletedOf(data, type);
  bool hop = completed && progress < levelCount;
  completed = false;
  if (cover) cover->SetActive(hop);
  // A finished mode at 13 of 12 offers level 12 to the start button, and an empty mode gives 0.
  id = std::clamp(progress, 0, levelCount);
  // When a hop is due the row first stands on the step just won, and Hop slides it on from there.
  int shift = hop ? 1 : 0;
  float targetX = PathX(levelCount, id - shift);
  if (holder) {
    engine::RectTransform& rect = holder->transform().rect;
    rect.anchoredPosition = {targetX, rect.anchoredPosition.y};
  }
  auto stepAt = [this](int level) -> engine::GameObject* {
    // Levels count from 1 and the vector from 0. Level 0, or a row that wasn't built, gives null,
    // which Hop and SetScale accept.
    return level >= 1 && level <= static_cast<int>(steps.size()) ? steps[level - 1].get() : nullptr;
  };
  if (hop) Hop(stepAt(progress - 1), stepAt(progress), targetX);
}

// Half the row's width minus the centre of the wanted step. With five steps of 300 and gaps of 100
// the row is 1900 wide; step 2 has its centre at 550, so the holder goes to 950 - 550 = 400, and
// step 3 gives 0.
float ChallengePanel::PathX(int levelCount, int centred) const {
  float n = static_cast<float>(levelCount);
  float k = static_cast<float>(centred);
  return (stepSize * n + kStepGap * (n - 1.0f)) / 2.0f - (stepSize * k + kStepGap * (k - 1.0f) - stepSize / 2.0f);
}

void ChallengePanel::ShowMilestones() {
  const DataManager& data = *DataManager::Instance();
  for (std::size_t k = 0; k < collectedRewards.size(); ++k) {
    // Entries beyond the fourth reuse the last milestone, so a longer list set on the panel can't
    // read past the table.
    int level = challenge_modes::kMilestoneLevels[std::min(k, std::size(challenge_modes::kMilestoneLevels) - 1)];
    // Progress names the level to play next, so the reward of level 5 counts as collected from 6
    // on.
    if (collectedRewards[k]) collectedRewards[k]->SetActive(id > level);
  }
  for (std::size_t k = 0; k < rewardIcons.size(); ++k) {
    if (!rewardIcons[k]) continue;
    ItemType itemType = challenge_modes::kMilestoneItems[std::min(k, std::size(challenge_modes::kMilestoneItems) - 1)];
    std::optional<ItemData> item = challenge_modes::RewardItem(data, type, itemType);
    rewardIcons[k]->sprite = item ? engine::Sprite::Load("IconShop/" + item->name) : engine::Sprite{};
    // A milestone without its item shows an empty slot, not a blank sheet.
    rewardIcons[k]->color = rewardIcons[k]->sprite.empty() ? engine::Color::Clear() : engine::Color::White();
  }
}

void ChallengePanel::BuildSteps(int levelCount, int progress) {
  if (!step || !holder) return;
  // The max keeps the width of an empty mode at 0 instead of -100.
  float width = stepSize * static_cast<float>(levelCount) + kStepGap * static_cast<float>(std::max(levelCount - 1, 0));
  holder->transform().rect.sizeDelta = {width, holder->transform().rect.sizeDelta.y};
  for (int n = 1; n <= levelCount; ++n) {
    engine::GameObject* made = engine::Instantiate(*step, holder.get());
    if (auto* figure = made->GetComponentInChildren<engine::SkeletonGraphic>(true)) {
      figure->SetSkin(challenge_modes::StepSkinOf(type));
    }
    if (auto* label = made->GetComponentInChildren<engine::Text>(true)) label->text = "Lv. " + std::to_string(n);
    // If type is still 0, the cast wraps to a huge index, which the size check below rejects.
    auto colour = static_cast<std::size_t>(type - 1);
    if (auto* image = made->GetComponent<engine::Image>(); image && colour < stepColors.size()) {
      image->color = stepColors[colour];
    }
    engine::RectTransform& rect = made->transform().rect;
    // Anchored to the holder's left edge, so the x below is measured from there.
    rect.anchorMin = rect.anchorMax = {0.0f, 0.5f};
    // Step 2 lands at 400 * 1 + 150 = 550, the same centre that PathX works out. The two formulas
    // have to change together.
    rect.anchoredPosition = {(stepSize + kStepGap) * static_cast<float>(n - 1) + stepSize / 2.0f,
                             rect.anchoredPosition.y};
    // The other steps keep the scale of their prefab.
    if (n == progress) SetScale(made, 1.0f);
    steps.emplace_back(made);
  }
}

// The preview capybara hops from the step it won onto the next one while the path slides
// along under it; the cover keeps taps off until it lands.
void ChallengePanel::Hop(engine::GameObject* previous, engine::GameObject* target, float targetX) {
  // BuildSteps has already enlarged the new step, so the sizes are set back to how they were
  // before the win: the won step large, the next one small. The delayed call then swaps them.
  SetScale(previous, 1.0f);
  SetScale(target, kSmallStepScale);
  // Close, start and custom start do nothing until the landing clears this.
  hopping_ = true;
  // The call fires half a second later, when the panel or its steps may be gone, so it holds Refs
  // and tests each one before use.
  engine::Ref<engine::GameObject> previousStep(previous);
  engine::Ref<engine::GameObject> targetStep(target);
  engine::Ref<ChallengePanel> self(this);
  engine::tween::DelayedCall(
      kHopDelaySeconds,
      [self, previousStep, targetStep, targetX] {
        if (!self) return;
        if (previousStep) engine::tween::Scale(previousStep.get(), kSmallStepScale, kHopSeconds);
        if (targetStep) engine::tween::Scale(targetStep.get(), 1.0f, kHopSeconds);
        if (self->holder) {
          // targetX was centred on the won step, so one step and one gap less centres the next.
          // Going from step 2 to 3 of five: 400 - 100 - 300 = 0, which equals PathX(5, 3).
          float x = targetX - kStepGap - self->stepSize;
          engine::tween::AnchorPosX(self->holder.get(), x, kHopSeconds).SetEase(engine::Ease::Linear).SetUpdate(true);
        }
        // Called as the slide begins, not when it ends: the jump and the slide both take
        // kHopSeconds and so finish together.
        self->LandHop(targetStep);
      })
      .SetUpdate(true)
      .SetTarget(this);
}

// Starts the jump and leaves the landing work to the land callback, which lifts the cover, lets
// the buttons work again and plays the landing animations.
void ChallengePanel::LandHop(engine::Ref<engine::GameObject> target) {
  if (capy) capy->SetAnimation(0, "jump", false);
  engine::GameObject* jumper = capy ? capy->gameObject() : nullptr;
  engine::Ref<ChallengePanel> self(this);
  auto land = [self, target] {
    if (!self) return;
    self->hopping_ = false;
    if (self->cover) self->cover->SetActive(false);
    for (engine::SkeletonGraphic* layer : {self->capy.get(), self->acc.get(), self->tool.get()}) {
      PlayPreview(layer, "start_shaky");
    }
    if (target) {
      if (auto* figure = target->GetComponentInChildren<engine::SkeletonGraphic>(true)) {
        figure->SetAnimation(0, "place_combo", false);
      }
    }
  };
  // With no preview to jump, the landing runs at once; otherwise hopping_ would stay set and the
  // buttons would remain dead.
  if (!jumper) {
    land();
    return;
  }
  // The jump ends where it began. The forward movement comes from the row sliding underneath.
  engine::Vec3 stay = jumper->transform().localPosition();
  engine::tween::LocalJump(jumper, stay, kHopHeight, 1, kHopSeconds)
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true)
      .OnComplete(land);
}

// ---------------------------------------------------------------- leaving the path

void ChallengePanel::Hide() {
  BasePanel::Hide();
  MoveCamera(0.0f);
  // Init builds the row anew at the next Show, so none of it is kept.
  ClearSteps();
}

void ChallengePanel::ClearSteps() {
  for (engine::Ref<engine::GameObject>& made : steps) {
    if (made) engine::Destroy(made.get());
  }
  // BuildSteps appends, and stepAt reads level n at index n - 1, so leftover entries would shift
  // every new step.
  steps.clear();
}

void ChallengePanel::OnBtnCloseClicked() {
  if (hopping_) return;
  Hide();
  DataManager::Instance()->challengeType = 0;
  // The run controller took the mode from the data manager when the scene was loaded after a
  // challenge run; the next run started from the home screen is a classic one.
  if (GameController* controller = GameController::Instance.get()) controller->challengeType = 0;
  PlayTap();
  if (Character* character = RunCharacter()) character->gameObject()->SetActive(true);
  UIController* ui = UIController::Instance();
  ui->SetNotifiCollectionBtn();
  if (ui->selectChallengePanel) ui->selectChallengePanel->Show();
  if (ui->topbarPanel) ui->topbarPanel->Hide();
}

void ChallengePanel::OnStartClicked() {
  if (hopping_) return;
  PlayTap();
  // Init has already clamped id to the level count. Only this route can set a milestone reward.
  JumpIntoRun(id, true);
}

void ChallengePanel::OnCustomStartClicked() {
  if (hopping_ || !input) return;
  const std::string& typed = input->text();
  int level = 0;
  // The whole text has to be a number: an empty field, "12a", a leading space or a value too large
  // for int is logged and the panel stays open.
  auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), level);
  if (error != std::errc{} || end != typed.data() + typed.size()) {
    engine::Log::Errorf("\"{}\" is not a level number", typed);
    return;
  }
  PlayTap();
  // The range isn't checked here. InitChallenge refuses a level it can't start, and StartLevel
  // then shows the path again.
  JumpIntoRun(level, false);
}

// The capybara jumps off the path back onto its tower and the run starts when it lands.
void ChallengePanel::JumpIntoRun(int level, bool withReward) {
  Hide();
  Character* character = RunCharacter();
  if (!character) {
    // No character means no jump to wait for, so the level starts immediately.
    StartLevel(level, withReward);
    return;
  }
  character->gameObject()->SetActive(true);
  character->Jump();
  engine::Ref<ChallengePanel> self(this);
  // Start and landing point are the same, so the character comes down where it stood.
  engine::Vec3 home = character->transform().position();
  engine::tween::Jump(character->gameObject(), home, kRunJumpPower, 1, kRunJumpSeconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self, level, withReward] {
        if (self) self->StartLevel(level, withReward);
      });
}

// A level the catalogue does not hold brings the player back to the path.
void ChallengePanel::StartLevel(int level, bool withReward) {
  GameController* controller = GameController::Instance.get();
  if (!controller || !controller->InitChallenge(type, level)) {
    // Hide has already destroyed the steps, and Show rebuilds them for the same mode.
    Show(type);
    return;
  }
  if (!withReward) return;
  // Looked up as the run starts, so the theme rule in MilestoneReward sees the progress from
  // before this level is won.
  std::optional<ItemData> reward = challenge_modes::MilestoneReward(*DataManager::Instance(), type, level);
  if (reward) controller->skinReward = reward;
}

void ChallengePanel::Inspect(engine::Inspector& inspector) {
  BasePanel::Inspect(inspector);
  inspector.Field("type", type);
  inspector.Field("id", id);
  inspector.Field("steps", steps.size());
  inspector.Field("hopping", hopping_);
  inspector.Field("coverShown", cover && cover->activeSelf());
  int marks = 0;
  // Counts the marks that are switched on; an empty slot adds nothing.
  for (const auto& mark : collectedRewards) marks += mark && mark->activeSelf() ? 1 : 0;
  inspector.Field("collectedMarks", marks);
  float holderX = holder ? holder->transform().rect.anchoredPosition.x : 0.0f;
  inspector.Field("holderX", holderX);
  inspector.Operation("OnBtnCloseClicked", [this] { OnBtnCloseClicked(); });
  inspector.Operation("OnStartClicked", [this] { OnStartClicked(); });
}
