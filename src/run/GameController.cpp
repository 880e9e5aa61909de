#include "run/GameController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>

#include "data/DataManager.h"
#include "engine/Assert.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Rigidbody2D.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/WallClock.h"
#include "foundation/SoundController.h"
#include "foundation/Ultils.h"
#include "run/Block.h"
#include "run/ChallengeRules.h"
#include "run/Character.h"
#include "run/Combo.h"
#include "run/Effects.h"
#include "run/FailPopup.h"
#include "run/PauseGame.h"
#include "run/Spawner.h"
#include "services/AdsController.h"
#include "services/FirebaseController.h"
#include "ui/UIController.h"

namespace {

constexpr float kGravityStartDrop = 0.28f;
constexpr float kGravityStepExtra = 0.015f;
// Gravity mode simulates only the top of the tower: blocks this far below the newest freeze.
constexpr int kHiddenBlockDistance = 8;
// Blocks further below the newest than the view is tall, plus this margin, are asleep.
constexpr int kParkingMarginSteps = 4;
constexpr float kRampStep = 0.025f;
constexpr float kStartIconSeconds = 0.5f;
constexpr float kWarningSeconds = 3.0f;
constexpr float kRewindSeconds = 2.0f;
// How far above the tower's top the capybara comes back after a gravity continue.
constexpr float kContinueDropHeight = 0.1f;
// A run that starts on the pre-run balloon lifts the capybara this much more than a step,
// as a balloon ride's own lift does.
constexpr float kPreRideLift = 1.0f;
// Time the tower (and in a challenge run the background) takes to move down one step.
constexpr float kStepSeconds = 0.1f;
// The background scrolls this many times slower than the tower: it lies far behind it.
constexpr float kBackgroundSlowdown = 5.0f;
// The high-score line appears once the score comes this close to the best.
constexpr int kHighScoreLineLead = 9;

// Combos. A landing's bonus by the length of the perfect chain it ends (the landing
// included): the bonus of the first tier the chain reaches; a single perfect landing has
// none. From kLongCombo on the backgrounds take the long-combo colours.
constexpr int kLongCombo = 13;
struct ComboTier {
  int chain;
  int bonus;
};
constexpr ComboTier kComboTiers[] = {{kLongCombo, 5}, {9, 4}, {6, 3}, {4, 2}, {2, 1}};
// The combo clips are "combo_01" to "combo_12"; longer chains play the last one.
constexpr int kComboClips = 12;
constexpr float kLongComboColourSeconds = 2.0f;
constexpr float kComboClearSeconds = 1.0f;
// The chain's wave runs down every older block of a chain up to kFullWaveChain blocks
// long; a longer chain waves only the kLongChainWave blocks below the newest, one block
// every kWaveSeconds.
constexpr int kFullWaveChain = 8;
constexpr int kLongChainWave = 6;
constexpr float kWaveSeconds = 0.1f;

// A balloon ride: the tower sinks kRideSteps steps over kRideSeconds while kRideBlocks
// neutralized blocks fly past, and the ride scores one point per step.
constexpr int kRideSteps = 10;
constexpr float kRideSeconds = 3.09f;
constexpr float kRideFirstBlockDelay = 0.09f;
constexpr int kRideBlocks = 9;
constexpr float kRideBlockGapSeconds = 0.3051f;  // real time
constexpr float kRidePointGapSeconds = 0.3f;

bool SameColour(engine::Color a, engine::Color b) {
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

bool InWindow(DataManager::LocalTime start, DataManager::LocalTime end) {
  auto now = std::chrono::time_point_cast<std::chrono::seconds>(engine::WallClock::Now());
  DataManager::LocalTime moment(now.time_since_epoch());
  return start < moment && moment < end;
}

// The file name of a picture loaded from a folder ("Themes/506" → "506").
std::string BaseName(const std::string& name) {
  std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

engine::Sprite FindSprite(const std::vector<engine::Sprite>& sprites, const std::string& name) {
  for (const engine::Sprite& sprite : sprites) {
    if (BaseName(sprite.name()) == name) return sprite;
  }
  return {};
}

engine::Rigidbody2D* BodyOf(Block* block) { return block ? block->rb.get() : nullptr; }

// Gravity and challenge runs have their own theme.
std::string_view RunMusic(bool classicMode, bool challengeRun) {
  return classicMode && !challengeRun ? SoundController::GAMEPLAY : SoundController::CAR_MUSIC;
}

}  // namespace

// ---------------------------------------------------------------- waking and start

void GameController::Awake() {
  dataManager = DataManager::Instance();
  halloween = InWindow(dataManager->halloweenStartTime, dataManager->halloweenEndTime);
  christmas = InWindow(dataManager->christmasStartTime, dataManager->christmasEndTime);
  classicMode = dataManager->playerData.currentlyClassicMode;
  challengeType = dataManager->challengeType;
  skinReward.reset();
  curBGColor = bg1;
  curBackColor = back1;
  if (blockParent) blockParentOrigin = blockParent->transform().position();
  Instance = this;
  FitBackground();
  if (!blocks.empty() && blocks.back()) {
    if (auto* renderer = blocks.back()->gameObject()->GetComponentInChildren<engine::Renderer>(true)) {
      blockOrder = renderer->sortingOrder + 1;
    }
  }
  if (snowVFX) snowVFX->SetActive(christmas);
}

// The background starts with its bottom edge on the bottom of the view and may scroll
// down until its top edge meets the top of the view. Without a camera there is no view to
// fit: the background stays where it is and does not scroll.
void GameController::FitBackground() {
  if (!slideBackground) return;
  engine::Camera* camera = engine::Camera::main();
  float extent = slideBackground->size().y * 0.5f;
  engine::Transform& background = slideBackground->transform();
  engine::Vec3 position = background.position();
  float rise = camera ? extent - camera->orthographicSize : 0.0f;
  slideBGLimit = {position.x, position.y - rise, position.z};
  background.SetPosition({position.x, position.y + rise, position.z});
  slideBGOrigin = background.position();
  engine::Log::Debugf("Slide background limit y = {}", slideBGLimit.y);
}

void GameController::Start() {
  ENGINE_ASSERT(dataManager);
  // Every load of the scene ends on a menu, whose music goes on if it already plays: the
  // hit of the run before paused the run's music, and some ways out of a run start none.
  if (SoundController* sound = SoundController::Instance()) sound->KeepBgMusicByName(SoundController::MENU, true);
  if (dataManager->challengeType != 0) return;
  PlayerData& record = dataManager->playerData;
  SetSkinBlocks(record.TOFU_SKIN, true);
  SetTheme(record.initedHalloweenBG ? record.THEME : "506", true);
  record.initedHalloweenBG = true;
}

void GameController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------- the run

void GameController::OnStartGame() {
  ENGINE_ASSERT(dataManager);
  PlayerData& record = dataManager->playerData;
  record.playedGames += 1;
  if (character) character->StartGame();
  started = true;
  skinReward.reset();
  SetBlockCount(0);
  if (scoreText) {
    scoreText->gameObject()->SetActive(challengeType == 0);
    scoreText->text = "0";
  }
  ballooned = record.preRocketed;
  if (!classicMode || IsChallengeRun()) {
    if (blockParent) {
      engine::Vec3 p = blockParent->transform().position();
      blockParent->transform().SetPosition({p.x, p.y - kGravityStartDrop, 0.0f});
    }
    ballooned = false;
    if (character) character->DropBuffs();
    StartFirstBlockTimer();
  } else {
    if (record.preRocketed) {
      if (character) {
        engine::Vec3 p = character->transform().position();
        character->transform().SetPosition({p.x, p.y + kPreRideLift + moveDownRange, 0.0f});
      }
      if (blockParent) {
        engine::Vec3 p = blockParent->transform().position();
        blockParent->transform().SetPosition({p.x, p.y + moveDownRange, p.z});
      }
      if (character) character->RocketBuff();
    } else {
      StartFirstBlockTimer();
    }
    record.preRocketed = false;
    record.preShielded = false;
  }
  if (SoundController* sound = SoundController::Instance()) {
    sound->PlayOneShotClipByName(SoundController::START_GAME);
    sound->PlayBgMusicByName(RunMusic(classicMode, IsChallengeRun()), true);
  }
  FirebaseController::Instance()->TrackEvent("level_start", "level", std::to_string(dataManager->CurLevel()));
  UIController* ui = UIController::Instance();
  if (ui->startIcon) {
    engine::Ref<engine::GameObject> icon = ui->startIcon;
    Ultils::ShowBtn(icon->transform());
    engine::tween::DelayedCall(kStartIconSeconds,
                               [icon] {
                                 if (icon) Ultils::HideBtn(icon->transform());
                               })
        .SetUpdate(true)
        .SetTarget(icon.get());
  }
}

void GameController::StartFirstBlockTimer() { StartCoroutine(DelayStartSpawnBlock()); }

engine::Routine GameController::DelayStartSpawnBlock() {
  co_await engine::WaitForSeconds{delayStart};
  if (IsChallengeRun()) {
    SpawnChallengePiece();
    co_return;
  }
  if (spawner) spawner->SpawnBlock(false);
}

void GameController::SpawnNextBlock() {
  if (character) {
    character->SetBodyOrder(blockOrder + 1);
    character->SetShieldOrder(blockOrder + 2);
  }
  if (IsChallengeRun()) {
    ScheduleNextChallengePiece();
    return;
  }
  if (spawner) spawner->SpawnBlock(false);
  if (minSlideTime > minSlideConst) minSlideTime = std::max(minSlideTime - kRampStep, minSlideConst);
  if (!classicMode) FreezeOldBlock();
}

void GameController::FreezeOldBlock() {
  int index = static_cast<int>(blocks.size()) - 1 - affectedBlock;
  if (index < 0) return;
  if (engine::Rigidbody2D* body = BodyOf(blocks[index].get())) body->SetBodyType(engine::RigidbodyType2D::Static);
  if (static_cast<int>(blocks.size()) > kHiddenBlockDistance) {
    // Hidden, not removed: the loose blocks above still stand on it.
    if (Block* hidden = blocks[blocks.size() - kHiddenBlockDistance].get()) hidden->SetHidden(true);
  }
}

float GameController::TowerStep() const { return classicMode ? moveDownRange : moveDownRange + kGravityStepExtra; }

// The tower keeps every block for the rewind at the end, but blocks far under the bottom of
// the view sleep until then: switched off, in a switched-off place of their own at the
// tower container's origin (so their positions hold). A frame's drawing and every move of
// the tower pass over all of them at once, and a tall tower costs a frame no more than a
// short one. Gravity mode has frozen them long before, so nothing rests on a sleeping
// block. Without a camera there is no view for a block to be below.
void GameController::ParkBlocksBelowView() {
  engine::Camera* camera = engine::Camera::main();
  if (TowerStep() <= 0.0f || !camera) return;
  float viewHeight = 2.0f * camera->orthographicSize;
  int distance = static_cast<int>(std::ceil(viewHeight / TowerStep())) + kParkingMarginSteps;
  distance = std::max(distance, kHiddenBlockDistance + kParkingMarginSteps);
  for (int index = static_cast<int>(blocks.size()) - 1 - distance; index >= 0; --index) {
    Block* block = blocks[static_cast<std::size_t>(index)].get();
    if (!block) continue;
    engine::GameObject* object = block->gameObject();
    if (!object->activeSelf()) break;
    object->SetActive(false);
    engine::GameObject* place = ParkingPlace();
    if (place && object->parent() == blockParent.get()) object->SetParent(place, false);
  }
}

engine::GameObject* GameController::ParkingPlace() {
  if (_parkingPlace) return _parkingPlace.get();
  if (!blockParent) return nullptr;
  engine::GameObject* place = engine::GameObject::Create("ParkedBlocks", blockParent.get());
  place->SetActive(false);
  place->SetAsFirstSibling();
  _parkingPlace = place;
  return place;
}

// Parked blocks go back to the front of the container, oldest first, where they stood
// before, each put back before it is switched on so that its body starts where it stands.
void GameController::WakeParkedBlocks() {
  engine::GameObject* place = _parkingPlace.get();
  for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
    if (!*block || !place || (*block)->gameObject()->parent() != place) continue;
    (*block)->gameObject()->SetParent(blockParent.get(), false);
    (*block)->gameObject()->SetAsFirstSibling();
  }
  for (engine::Ref<Block>& block : blocks) {
    if (block && !block->gameObject()->activeSelf()) block->gameObject()->SetActive(true);
  }
}

void GameController::Reposition() {
  ParkBlocksBelowView();
  if (IsChallengeRun() && slideBackground && slideBackground->transform().position().y > slideBGLimit.y) {
    float y = slideBackground->transform().position().y - moveDownRange / kBackgroundSlowdown;
    engine::tween::MoveY(slideBackground.get(), y, kStepSeconds);
  }
  if (!blockParent) return;
  float y = blockParent->transform().position().y - TowerStep();
  engine::tween::MoveY(blockParent.get(), y, kStepSeconds).SetEase(engine::Ease::Linear);
}

// ---------------------------------------------------------------- score

void GameController::UpdateScoreText(bool combo) {
  int bonus = combo ? 0 : BonusScore();
  score += 1 + bonus;
  comboBonusPoints += bonus;
  if (scoreText) scoreText->text = std::to_string(score);
  if (slideBackground && slideBackground->transform().position().y > slideBGLimit.y) {
    ScrollBackground(bonus);
    PickColourTier();
  }
  // The line's placement already counts this landing's bonus: moving it too would count
  // the bonus twice and put the line under the record.
  bool placedNow = !highScoreCheck && PlaceHighScoreLine();
  if (highScoreLine && bonus > 0 && !placedNow) MoveHighScoreLine(bonus);
}

void GameController::ScrollBackground(int bonus) {
  engine::Transform& background = slideBackground->transform();
  float target = background.position().y - (moveDownRange / kBackgroundSlowdown) * static_cast<float>(1 + bonus);
  target = std::max(target, slideBGLimit.y);
  engine::tween::MoveY(background, target, 0.2f);
}

void GameController::PickColourTier() {
  if (score < 100) return;
  struct Tier {
    engine::Color plain, plainBack, hallo, halloBack, xmas, xmasBack;
  };
  Tier tier = score >= 300   ? Tier{bg4, back4, hallo4, backHallo4, xmas4, backXmas4}
              : score >= 200 ? Tier{bg3, back3, hallo3, backHallo3, xmas3, backXmas3}
                             : Tier{bg2, back2, hallo2, backHallo2, xmas2, backXmas2};
  if (SameColour(curBGColor, tier.plain)) return;
  if (halloween) {
    curBGColor = tier.hallo;
    curBackColor = tier.halloBack;
  } else if (christmas) {
    curBGColor = tier.xmas;
    curBackColor = tier.xmasBack;
  } else {
    curBGColor = tier.plain;
    curBackColor = tier.plainBack;
  }
}

int GameController::BestScore() const {
  const PlayerData& record = dataManager->playerData;
  return classicMode ? record.highScore : record.gravityHighScore;
}

// The line goes where the top of the tower will stand when the score equals the best.
// Returns true when this call placed it.
bool GameController::PlaceHighScoreLine() {
  int best = BestScore();
  bool closeToBest = best - kHighScoreLineLead <= score && score < best;
  if (!closeToBest || !spawner || blocks.empty() || !blocks.back()) return false;
  highScoreCheck = true;
  engine::Transform* line = spawner->SpawnHighScoreLine();
  if (!line) return false;
  highScoreLine = &line->gameObject();
  float y = blocks.back()->transform().localPosition().y + moveDownRange * static_cast<float>(best - score + 1);
  engine::tween::LocalMoveY(line, y, 0.05f);
  return true;
}

void GameController::MoveHighScoreLine(int bonus) {
  engine::Transform& line = highScoreLine->transform();
  float y = line.localPosition().y - moveDownRange * static_cast<float>(bonus);
  engine::Ref<GameController> self(this);
  engine::tween::LocalMoveY(line, y, 0.2f).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (!self || !self->highScoreLine || !self->character) return;
    if (self->highScoreLine->transform().position().y < self->character->transform().position().y) {
      self->HighScoreFX();
      self->character->conquered = true;
    }
  });
}

void GameController::HighScoreFX() {
  if (runHighScoreFX) return;
  runHighScoreFX = true;
  if (highScoreLine) highScoreLine->SetActive(false);
  effects::ShowAndPlay(highScoreFX.get());
}

// ---------------------------------------------------------------- interstitial gate

void GameController::SetBlockCount(int value) {
  _blockCount = value;
  if (!classicMode) return;
  AdsController* ads = AdsController::Instance();
  if (!ads) return;
  int policyCount = ads->GetAdConfigParam().blockCount;
  if (value < policyCount || _blockCount < 1) return;
  if (!ads->IsInterstitialReady()) return;
  started = false;
  _blockCount = 0;
  ads->ClearAdsTime();
  StartCoroutine(InterstitialBreak());
}

engine::Routine GameController::InterstitialBreak() {
  UIController* ui = UIController::Instance();
  if (ui->warningAd) ui->warningAd->SetActive(true);
  co_await engine::WaitForSecondsRealtime{kWarningSeconds};
  ui = UIController::Instance();
  if (ui->warningAd) ui->warningAd->SetActive(false);
  AdsController::Instance()->ShowInterstitial([](bool) { PauseGame::Instance()->OnPauseGame(); });
}

// ---------------------------------------------------------------- losing, continuing, finishing

void GameController::OnLosing() {
  UIController* ui = UIController::Instance();
  if (ui->failPopup) {
    ui->failPopup->Show();
  } else {
    engine::Log::Error("The run was lost but the scene has no fail popup");
  }
}

void GameController::OnContinue() {
  if (IsChallengeRun()) {
    RewindChallengeScript();
  } else if (!blocks.empty()) {
    if (blocks.back()) engine::Destroy(blocks.back()->gameObject());
    blocks.pop_back();
  }
  for (engine::Ref<Block>& block : blocks) {
    if (block) block->neutralized = true;
  }
  started = true;
  if (!classicMode) RestackTower();
  if (character) {
    if (!classicMode) {
      PutCapybaraOnTower();
    } else if (spawner) {
      character->transform().SetPosition(spawner->transform().position());
    }
    character->AnotherLife();
  }
  StartFirstBlockTimer();
  hasContinue = true;
  // The hit paused the run's music; the run goes on with it.
  if (SoundController* sound = SoundController::Instance()) {
    sound->KeepBgMusicByName(RunMusic(classicMode, IsChallengeRun()), true);
  }
}

// The loose top of a gravity tower is stacked up again from the bottom block, which never
// moves, one gravity step a block. The tower container has moved down all run long, so
// only the bottom block tells where the stack belongs.
void GameController::RestackTower() {
  if (blocks.empty() || !blocks.front()) return;
  float bottomY = blocks.front()->transform().localPosition().y;
  for (std::size_t k = 1; k < blocks.size(); ++k) {
    Block* block = blocks[k].get();
    if (!block) continue;
    float y = bottomY + (moveDownRange + kGravityStepExtra) * static_cast<float>(k);
    block->transform().SetLocalPosition({0.0f, y, 0.0f});
    block->transform().SetRotation(0.0f);
    if (engine::Rigidbody2D* body = BodyOf(block)) body->SetBodyType(engine::RigidbodyType2D::Static);
  }
}

// Just above the top of the re-stacked tower: the capybara drops onto it, and that landing
// lets it jump again.
void GameController::PutCapybaraOnTower() {
  Block* top = blocks.empty() ? nullptr : blocks.back().get();
  if (!top) return;
  engine::Vec3 position = spawner ? spawner->transform().position() : character->transform().position();
  position.y = TopEdgeOf(*top) + kContinueDropHeight;
  character->transform().SetPosition(position);
}

float GameController::TopEdgeOf(const Block& block) const {
  float halfHeight = moveDownRange * 0.5f;
  float offset = 0.0f;
  if (const auto* box = block.gameObject()->GetComponent<engine::BoxCollider2D>()) {
    float scale = std::fabs(block.transform().lossyScale().y);
    halfHeight = box->size().y * scale * 0.5f;
    offset = box->offset().y * scale;
  }
  return block.transform().position().y + offset + halfHeight;
}

void GameController::OnFinishGame(std::function<void()> callback) {
  WakeParkedBlocks();
  for (engine::Ref<Block>& block : blocks) {
    if (block && block->hidden()) block->SetHidden(false);
  }
  if (character && blockParent) character->gameObject()->SetParent(blockParent.get());
  if (slideBackground) engine::tween::Move(slideBackground.get(), slideBGOrigin, kRewindSeconds);
  if (!blockParent) {
    if (callback) callback();
    return;
  }
  engine::tween::Move(blockParent.get(), blockParentOrigin, kRewindSeconds).OnComplete([callback] {
    if (callback) callback();
  });
}

// ---------------------------------------------------------------- skins and themes

void GameController::SetSkinBlocks(const std::string& skinName, bool isSaveSkin) {
  for (engine::Ref<Block>& block : blocks) {
    if (!block || !block->anim) continue;
    const std::string& current = block->anim->skinName();
    if (current == "boost_gift" || current == "boost_fly" || current == "boost_shield") continue;
    block->anim->SetSkin(skinName);
  }
  if (isSaveSkin) dataManager->playerData.TOFU_SKIN = skinName;
}

void GameController::SetTheme(const std::string& themeName, bool isSaveTheme) {
  if (slideBackground) slideBackground->sprite = FindSprite(dataManager->themeImg, themeName);
  if (fountain) fountain->sprite = FindSprite(dataManager->fountains, themeName);
  for (std::size_t i = 0; i < challengeEffects.size(); ++i) {
    if (challengeEffects[i]) challengeEffects[i]->SetActive(themeName == "50" + std::to_string(i + 4));
  }
  if (isSaveTheme) dataManager->playerData.THEME = themeName;
}

// ---------------------------------------------------------------- challenge runs

bool GameController::InitChallenge(int type, int id) {
  ENGINE_ASSERT(dataManager);
  const ChallengeData* level = challenge_rules::FindLevel(challenge_rules::LevelsOf(*dataManager, type), id);
  if (!level) {
    engine::Log::Errorf("Challenge level {} of mode {} is not in the catalogue: the run does not start", id, type);
    return false;
  }
  if (scoreText) scoreText->text.clear();
  challengeType = type;
  // The win panel reads the mode from here, however the run was started.
  dataManager->challengeType = type;
  challengeData = *level;
  challengeBlockIndex = 0;
  if (character && challenge_rules::HasLowGravity(type)) {
    if (character->rb) character->rb->SetGravityScale(challenge_rules::kLowGravityScale);
    character->jumpStrength /= challenge_rules::kLowGravityJumpDivisor;
  }
  PlaceFinishLine(challenge_rules::TowerPieces(*level, type));
  classicMode = true;
  OnStartGame();
  return true;
}

// The line stands where the capybara's feet come to rest on the last piece of the finished
// tower, half a step under them: landing on that piece crosses it, no earlier one does.
void GameController::PlaceFinishLine(int pieces) {
  highScoreCheck = true;
  if (!spawner || blocks.size() < 2 || !blocks[blocks.size() - 2]) return;
  engine::Transform* line = spawner->SpawnHighScoreLine();
  if (!line) return;
  highScoreLine = &line->gameObject();
  float y = blocks[blocks.size() - 2]->transform().position().y + moveDownRange * static_cast<float>(pieces + 1);
  line->SetPosition({0.0f, y, 0.0f});
}

void GameController::SpawnChallengePiece() {
  if (!spawner || !challengeData) return;
  const ChallengeData& level = *challengeData;
  if (challengeBlockIndex < 0 || challengeBlockIndex >= static_cast<int>(level.blocks.size())) return;
  auto i = static_cast<std::size_t>(challengeBlockIndex);
  spawner->SpawnChallengeBlock(challengeType, level.blocks[i], level.startSide[i] == 0, level.slideTime[i]);
}

void GameController::ScheduleNextChallengePiece() {
  if (!challengeData || challengeBlockIndex + 1 >= static_cast<int>(challengeData->blocks.size())) return;
  challengeBlockIndex += 1;
  SpawnChallengePiece();
}

// The script starts again after the last block the capybara stood on; everything that came
// after it goes, and creatures still hanging where the hit froze them are put away.
void GameController::RewindChallengeScript() {
  std::size_t keep = ChallengeRestartPoint();
  challengeBlockIndex = keep > 0 && blocks[keep - 1] ? blocks[keep - 1]->index + 1 : 0;
  while (blocks.size() > keep) {
    if (blocks.back()) engine::Destroy(blocks.back()->gameObject());
    blocks.pop_back();
  }
  KillAllCrows();
}

// Just past the block last landed on; before any landing, just past the starting tower.
std::size_t GameController::ChallengeRestartPoint() const {
  auto found = lastBlock ? std::find(blocks.begin(), blocks.end(), lastBlock) : blocks.end();
  if (found != blocks.end()) return static_cast<std::size_t>(found - blocks.begin()) + 1;
  std::size_t keep = 0;
  while (keep < blocks.size() && blocks[keep] && blocks[keep]->index < 0) ++keep;
  return keep;
}

void GameController::KillAllCrows() {
  for (engine::Ref<Block>& block : blocks) {
    if (block && block->isCrow) block->gameObject()->SetActive(false);
  }
}

void GameController::SetTheme(const engine::Sprite& slideBG, const engine::Sprite& fountainPicture, int type) {
  if (slideBackground) slideBackground->sprite = slideBG;
  if (fountain) fountain->sprite = fountainPicture;
  for (std::size_t i = 0; i < challengeEffects.size(); ++i) {
    if (challengeEffects[i]) challengeEffects[i]->SetActive(type == static_cast<int>(i) + 1);
  }
}

// ---------------------------------------------------------------- combos

int GameController::BonusScore() {
  int n = static_cast<int>(comboBlocks.size());
  if (n > 0) effects::PlaySound("combo_" + Ultils::FormatNumberTime(std::min(n, kComboClips)));
  if (n <= 1) {
    effects::Hide(comboBGFX.get());
    return 0;
  }
  int bonus = 0;
  for (const ComboTier& tier : kComboTiers) {
    if (n >= tier.chain) {
      bonus = tier.bonus;
      break;
    }
  }
  if (n == kLongCombo) TweenBackgrounds(comboBG, backCombo, kLongComboColourSeconds);
  if (n >= kLongCombo && !effects::IsShowing(comboBGFX.get())) effects::ShowAndPlay(comboBGFX.get());
  if (comboFX) {
    comboFX->gameObject()->SetActive(true);
    comboFX->Init(bonus);
  }
  return bonus;
}

void GameController::ComboFX() {
  if (comboBlocks.empty()) return;
  if (comboBlocks.back()) comboBlocks.back()->Combo();
  StartCoroutine(ChainComboFX());
}

engine::Routine GameController::ChainComboFX() {
  std::vector<engine::Ref<Block>> chain = comboBlocks;
  int newest = static_cast<int>(chain.size()) - 1;
  int oldest = static_cast<int>(chain.size()) > kFullWaveChain ? newest - kLongChainWave : 0;
  for (int i = newest - 1; i >= oldest; --i) {
    if (chain[i]) chain[i]->ChainCombo();
    co_await engine::WaitForSeconds{kWaveSeconds};
  }
}

void GameController::ClearComboFX() {
  TweenBackgrounds(curBGColor, curBackColor, kComboClearSeconds);
  effects::Hide(comboBGFX.get());
}

void GameController::TweenBackgrounds(engine::Color slide, engine::Color back, float duration) {
  for (auto [background, colour] : {std::pair{slideBackground.get(), slide}, std::pair{backBackground.get(), back}}) {
    // clang 14 cannot capture a structured binding in a lambda; a plain copy it can.
    auto* renderer = background;
    if (!renderer) continue;
    engine::tween::ToColor([renderer] { return renderer->color; }, [renderer](engine::Color c) { renderer->color = c; },
                           colour, duration)
        .SetTarget(renderer);
  }
}

void GameController::CoinCollectFX() {
  if (coinCollectFX) coinCollectFX->SetActive(true);
}

// ---------------------------------------------------------------- balloon ride

void GameController::RocketBuff() {
  if (blockParent) {
    float y = blockParent->transform().position().y - static_cast<float>(kRideSteps) * moveDownRange;
    engine::tween::MoveY(blockParent.get(), y, kRideSeconds).SetEase(engine::Ease::Linear);
  }
  StartCoroutine(RocketBlocks());
  StartCoroutine(RocketScore());
}

engine::Routine GameController::RocketBlocks() {
  co_await engine::WaitForSeconds{kRideFirstBlockDelay};
  for (int i = 0; i < kRideBlocks; ++i) {
    if (spawner) spawner->SpawnBlock(true);
    co_await engine::WaitForSecondsRealtime{kRideBlockGapSeconds};
  }
  ballooned = false;
}

engine::Routine GameController::RocketScore() {
  for (int i = 0; i < kRideSteps; ++i) {
    UpdateScoreText(true);
    co_await engine::WaitForSeconds{kRidePointGapSeconds};
  }
}

// ---------------------------------------------------------------- automation

void GameController::UseMode(bool classic) {
  classicMode = classic;
  if (character) character->TogglePreBuffDisplay(classic);
}

void GameController::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("started", started);
  inspector.Field("score", score);
  inspector.Field("blockCount", _blockCount);
  inspector.Field("classicMode", classicMode);
  inspector.Field("blocks", blocks.size());
  inspector.Field("comboBlocks", comboBlocks.size());
  inspector.Field("hasContinue", hasContinue);
  inspector.Field("ballooned", ballooned);
  inspector.Field("minSlideTime", minSlideTime);
  inspector.Field("lastCoinBag", lastCoinBag);
  inspector.Field("comboBonusPoints", comboBonusPoints);
  inspector.Field("highScoreCheck", highScoreCheck);
  inspector.Field("runHighScoreFX", runHighScoreFX);
  inspector.Field("skinReward", skinReward ? skinReward->name : std::string());
  inspector.Field("character", static_cast<engine::Component*>(character.get()));
  inspector.Field("spawner", static_cast<engine::Component*>(spawner.get()));
  inspector.Field("newestBlock", static_cast<engine::Component*>(blocks.empty() ? nullptr : blocks.back().get()));
  inspector.Field("slideBackground", static_cast<engine::Component*>(slideBackground.get()));
  inspector.Field("slideBGLimitY", slideBGLimit.y);
  inspector.Field("challengeType", challengeType);
  inspector.Field("challengeBlockIndex", challengeBlockIndex);
  inspector.Field("challengeLevel", challengeData ? challengeData->id : 0);
  inspector.Field("highScoreLine", highScoreLine.get());
  inspector.Operation("OnStartGame", [this] { OnStartGame(); });
  inspector.Operation("OnContinue", [this] { OnContinue(); });
  inspector.Operation("OnLosing", [this] { OnLosing(); });
  inspector.Operation("SpawnNextBlock", [this] { SpawnNextBlock(); });
  inspector.Field("hiddenBlocks", std::count_if(blocks.begin(), blocks.end(), [](const engine::Ref<Block>& block) {
                    return block && block->hidden();
                  }));
  // The home screen's mode switch, for scripts that start a run before it exists.
  inspector.Operation("UseClassicMode", [this] { UseMode(true); });
  inspector.Operation("UseGravityMode", [this] { UseMode(false); });
}
