/*
 * Turns taps and physics contacts into the course of a run. A tap jumps; a collision with a block
 * goes to Land, which grades it, applies its buff, allows the next jump and outside challenge runs
 * asks the controller for another block; a trigger contact goes to TakeHit, which spends the
 * shield or ends the run. allowJump and shielded gate these paths. Body, accessory and tool are
 * separate skeletons kept in step by playing the same animation names, and listeners wired in
 * Awake carry out what follows when an animation completes. Awake reads saved looks, so
 * DataManager must exist by then.
 */
#include "run/Character.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "engine/Collider2D.h"
#include "engine/Collision2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Rigidbody2D.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Transform.h"
#include "foundation/SoundController.h"
#include "foundation/Ultils.h"
#include "run/Block.h"
#include "run/Effects.h"
#include "run/FoundItems.h"
#include "run/GameController.h"
#include "run/Spawner.h"
#include "run/WinPanel.h"
#include "ui/UIController.h"

namespace {

// Length of comboBlocks from which a jump uses the combo animation. Each perfect landing adds one
// entry; any other graded landing empties the list.
constexpr int kComboJumpChain = 6;
constexpr float kLandingFollowSeconds = 0.2f;
constexpr float kLoseDelaySeconds = 2.0f;
constexpr float kShieldRespawnSeconds = 1.0f;
constexpr float kRideLift = 1.0f;
constexpr float kRideLiftSeconds = 0.1f;
constexpr float kRideSeconds = 3.0f;
// After a ride the capybara falls this long before the next block comes.
constexpr float kRideFallSeconds = 1.0f;
// How long the sparkles of an item tried on play (real time).
constexpr float kTryOnSparkleSeconds = 1.0f;
// The shield's draw order before a run, over the home screen's capybara.
constexpr int kHomeShieldOrder = 10;
// Passing the high-score line with at least this score earns a rating request.
constexpr int kRatePopupScore = 20;
// Coin bags: one every kEarlyBagStep points in a player's first kEarlyBagGames games; later
// one at the first landing within kLateBagWindow points past every kLateBagStep.
constexpr int kEarlyBagGames = 10;
constexpr int kEarlyBagStep = 10;
constexpr int kLateBagStep = 50;
constexpr int kLateBagWindow = 10;

void ShowFigure(engine::SkeletonAnimation* figure, bool show) {
  if (figure) figure->gameObject()->SetActive(show);
}

void PlayDirect(engine::SkeletonAnimation* figure, const std::string& name, bool loop) {
  if (figure) figure->SetAnimation(0, name, loop);
}

}  // namespace

// ---------------------------------------------------------------- waking

void Character::Awake() {
  // Block::Init reads the shield state through this pointer when it decides whether to roll a
  // buff.
  if (GameController* controller = GameController::Instance.get()) controller->character = this;
  if (!rb) rb = gameObject()->GetComponent<engine::Rigidbody2D>();
  if (!anim) anim = gameObject()->GetComponentInChildren<engine::SkeletonAnimation>(true);
  effects::Hide(unlockSkinVfx.get());
  // The listeners capture this reference and test it, so an animation completing after the
  // character is destroyed does nothing.
  engine::Ref<Character> self(this);
  if (anim) {
    anim->AddCompleteListener([self](const std::string& name) {
      if (self) self->OnBodyAnimationComplete(name);
    });
  }
  if (balloonFX) {
    balloonFX->AddCompleteListener([self](const std::string& name) {
      if (self && name == "pelican_3") self->BalloonBreak();
    });
  }
  if (shieldFX) {
    shieldFX->AddCompleteListener([self](const std::string& name) {
      if (self && name == "break") self->ShieldBreak();
    });
  }
  DataManager* data = DataManager::Instance();
  // Passing true writes the saved value back unchanged and skips the sparkles that a try-on shows.
  SetSkin(data->playerData.PLAYER_SKIN, true);
  SetAccessory(data->playerData.ACCESSORY_SKIN, true);
  SetTool(data->playerData.TOOL, true);
  TogglePreBuffDisplay(data->playerData.currentlyClassicMode);
}

// Links one-shot animations to the loops that follow them. Only the body's listener is needed,
// because the follow-up is played on the accessory and tool as well.
void Character::OnBodyAnimationComplete(const std::string& animationName) {
  if (animationName == "start") {
    PlayLayers("start_idle", true, true, false);
  } else if (animationName == "main_start") {
    PlayLayersDirect("start_idle", true);
  } else if (animationName == "pelican_1") {
    PelicanIdle();
  }
}

// ---------------------------------------------------------------- animation steps

void Character::PlayLayers(const std::string& name, bool loop, bool clearTracks, bool resetBones) {
  // An unassigned layer is skipped. This variant can clear tracks and reset bones first;
  // PlayLayersDirect only sets the animation on track 0.
  for (engine::SkeletonAnimation* layer : {anim.get(), accessory.get(), tool.get()}) {
    if (layer) Ultils::SetAnimation(layer, name, loop, clearTracks, resetBones);
  }
}

void Character::PlayLayersDirect(const std::string& name, bool loop) {
  for (engine::SkeletonAnimation* layer : {anim.get(), accessory.get(), tool.get()}) PlayDirect(layer, name, loop);
}

void Character::IdleHome() { PlayLayers("main", true, true, true); }
void Character::StartGame() { PlayLayersDirect("main_start", false); }
void Character::Jump() { PlayLayers("jump", false, true, true); }
void Character::Shaky() { PlayLayersDirect("start_shaky", true); }
void Character::Lose(bool isLeft) { PlayLayers(isLeft ? "lose_R" : "lose_L", false, true, true); }

// More than an animation: when challengeType is 0 each call also raises the block count by one.
// Perfect and normal landings, an absorbed hit and a second life all come through here, while a
// shaky landing plays Shaky instead and adds nothing.
void Character::ResetJump() {
  PlayLayers("start", false, true, true);
  DataManager* data = DataManager::Instance();
  GameController* controller = GameController::Instance.get();
  if (data->challengeType == 0 && controller) controller->SetBlockCount(controller->blockCount() + 1);
}

void Character::AnotherLife() {
  // Undoes the static body that TakeHit set when the run was lost.
  if (rb) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
  ResetJump();
}

void Character::SetChallengeEffect(int type) {
  for (std::size_t i = 0; i < challengeEffects.size(); ++i) {
    // Slot i belongs to type i + 1, so type 2 shows slot 1 and hides the others; type 0 hides them
    // all.
    if (challengeEffects[i]) challengeEffects[i]->SetActive(type != 0 && type == static_cast<int>(i) + 1);
  }
}

// ---------------------------------------------------------------- looks

void Character::SetSkin(const std::string& skinName, bool isSaveSkin) {
  if (anim) anim->SetSkin(skinName);
  // A try-on passes false: the look changes but playerData keeps the player's own skin.
  if (isSaveSkin) {
    DataManager::Instance()->playerData.PLAYER_SKIN = skinName;
    return;
  }
  effects::ShowAndPlay(unlockSkinVfx.get());
  StartCoroutine(HideUnlockVfx());
}

engine::Routine Character::HideUnlockVfx() {
  // Waits in real time, so the sparkles also end while game time is slowed or paused.
  co_await engine::WaitForSecondsRealtime{kTryOnSparkleSeconds};
  effects::Hide(unlockSkinVfx.get());
}

void Character::SetAccessory(const std::string& accessoryName, bool isSaveAcc) {
  // The result of SetSkin decides visibility: when it returns false the accessory figure is
  // hidden. The name is still saved below if asked.
  if (accessory) ShowFigure(accessory.get(), accessory->SetSkin(accessoryName));
  if (isSaveAcc) {
    DataManager::Instance()->playerData.ACCESSORY_SKIN = accessoryName;
    return;
  }
  effects::ShowAndPlay(unlockSkinVfx.get());
  StartCoroutine(HideUnlockVfx());
}

void Character::SetTool(const std::string& toolName, bool isSaveTool) {
  if (tool) ShowFigure(tool.get(), tool->SetSkin(toolName));
  if (isSaveTool) {
    DataManager::Instance()->playerData.TOOL = toolName;
    return;
  }
  effects::ShowAndPlay(unlockSkinVfx.get());
  StartCoroutine(HideUnlockVfx());
}

// Stacks the layers around one number: order 10 puts the body at 10, the tool at 11 and the
// accessory at 12. SetShieldOrder continues the stack with the shield at 13.
void Character::SetBodyOrder(int order) {
  if (anim) anim->sortingOrder = order;
  if (tool) tool->sortingOrder = order + 1;
  if (accessory) accessory->sortingOrder = order + 2;
}

void Character::SetShieldOrder(int order) {
  if (shieldFX) shieldFX->sortingOrder = order + 3;
}

// ---------------------------------------------------------------- tap to jump

void Character::Update() {
  GameController* controller = GameController::Instance.get();
  if (!controller || !controller->started || !allowJump) return;
  // Input is read only while a jump is allowed, so a tap made in the air is dropped and not kept
  // for the landing.
  if (!engine::Input::GetMouseButtonDown(0)) return;
  TryJump();
}

void Character::TryJump() {
  // Stays false until a landing sets it again, which limits the capybara to one jump per landing.
  allowJump = false;
  // Land may still be easing the capybara downwards; that tween would go on writing the position
  // against the jump.
  tw.Kill();
  // The velocity is replaced, not added to, so the jump starts equally fast whatever the body was
  // doing, and without sideways drift.
  if (rb) rb->SetVelocity({0.0f, jumpStrength});
  effects::PlaySound(SoundController::JUMP);
  GameController* controller = GameController::Instance.get();
  if (controller && static_cast<int>(controller->comboBlocks.size()) >= kComboJumpChain) {
    JumpCombo();
  } else {
    Jump();
  }
}

void Character::JumpCombo() {
  // The upper bound is exclusive, so the pick is 0 or 1 and chooses the side.
  int pick = engine::Random::Range(0, 2);
  // Stays visible across further perfect landings; a normal or shaky landing or a hit hides it.
  effects::ShowAndPlay(comboVFX.get());
  for (engine::SkeletonAnimation* layer : {accessory.get(), tool.get(), anim.get()}) {
    if (!layer) continue;
    layer->ClearTracks();
    layer->SetToSetupPose();
  }
  PlayLayers(pick == 1 ? "jump_super_L" : "jump_super_R", false, true, true);
}

// ---------------------------------------------------------------- landing

void Character::OnCollisionEnter2D(const engine::Collision2D& collision) {
  GameController* controller = GameController::Instance.get();
  if (!controller || !controller->started || !collision.gameObject) return;
  // Looks up through the parents, so a collider on a child object still finds its block.
  Block* block = collision.gameObject->GetComponentInParent<Block>();
  if (!block) return;
  Land(*block);
}

// Needs a live GameController, which the collision handler has checked. The finish line comes
// first because it can end a challenge run on any block, even one already graded.
void Character::Land(Block& block) {
  GameController& controller = *GameController::Instance.get();
  controller.lastBlock = &block;
  if (PassHighScoreLine(controller)) return;
  // Already graded or brought in by a rocket ride: only the pose and the right to jump are
  // renewed, with no new grade, buff or next block.
  if (block.neutralized) {
    LandAgain(block);
    return;
  }
  block.StopSliding();
  CheckCoinBag(controller);
  GradeLanding(controller, block);
  // Marked before the buff is applied, so touching the same block again cannot grade it or grant
  // its buff twice.
  block.neutralized = true;
  // A rocket takes over from here: jumping stays off and RideEnd asks for the next block, so the
  // rest of the landing must not run.
  if (!TakeBuff(controller, block)) return;
  allowJump = true;
  engine::Vec3 p = transform().position();
  // Kept in tw so that TryJump can cancel the move if the player taps before it ends.
  tw = engine::tween::Move(this, {p.x, p.y - controller.moveDownRange, 0.0f}, kLandingFollowSeconds)
           .SetEase(engine::Ease::Linear);
  if (!controller.IsChallengeRun()) {
    controller.UpdateScoreText(false);
    controller.SpawnNextBlock();
  }
  controller.Reposition();
}

// Returns true when the landing ends here (the finish line of a challenge run).
bool Character::PassHighScoreLine(GameController& controller) {
  engine::GameObject* line = controller.highScoreLine.get();
  // conquered lets the celebration happen once. In an ordinary run the landing then carries on as
  // usual, since the function returns false.
  if (!line || !line->activeInHierarchy() || conquered) return false;
  // The capybara must be strictly above the line; level with it does not count.
  if (transform().position().y <= line->transform().position().y) return false;
  if (controller.score >= kRatePopupScore) DataManager::Instance()->canShowRatePopup = true;
  conquered = true;
  controller.HighScoreFX();
  if (!controller.IsChallengeRun()) return false;
  UIController* ui = UIController::Instance();
  if (ui->winPanel) ui->winPanel->Show();
  ResetJump();
  return true;
}

void Character::LandAgain(Block& block) {
  allowJump = true;
  if (DistanceTo(block) >= kShakyDistance) {
    block.PlaceShaky();
    // Contacts can repeat while the capybara stands on a block. Comparing the current animation
    // keeps them from restarting the pose, and in the branch below from raising the block count
    // again while "start" is playing.
    if (!anim || anim->currentAnimation() != "start_shaky") Shaky();
  } else {
    block.PlaceNormal();
    if (!anim || anim->currentAnimation() != "start") ResetJump();
  }
}

// Coin bags come at the first landing past every 10 points in a player's first ten games,
// later at the first landing with a score of 51-59, 101-109 and so on.
int Character::CoinBagStep(int playedGames, int score, int lastCoinBag) {
  // -1 means no bag is due.
  if (score <= 0) return -1;
  int step = 0;
  if (playedGames <= kEarlyBagGames) {
    // Rounds up to find the largest multiple of 10 strictly below the score: 20 gives 10 * (19 /
    // 10) = 10, and 21 gives 10 * (20 / 10) = 20. The min keeps scores under 10 from going
    // negative, so 1 to 10 give step 0.
    step = kEarlyBagStep * ((score - std::min(score, kEarlyBagStep) + kEarlyBagStep - 1) / kEarlyBagStep);
  } else {
    // The same rounding with 50: a score of 57 gives step 50, and 7 points past it is inside the
    // window. 60 is 10 past and gives no bag; 50 gives step 0, which is 50 points back, so none
    // either.
    step = kLateBagStep * ((score - std::min(score, kLateBagStep) + kLateBagStep - 1) / kLateBagStep);
    if (score - step >= kLateBagWindow) return -1;
  }
  // One bag per step. Step 0 is compared like the others, so low scores bring no bag only while
  // lastCoinBag is 0.
  return step == lastCoinBag ? -1 : step;
}

void Character::CheckCoinBag(GameController& controller) {
  int step = CoinBagStep(DataManager::Instance()->playerData.playedGames, controller.score, controller.lastCoinBag);
  if (step < 0) return;
  if (controller.spawner) controller.spawner->SpawnGoldBag();
  // Recorded even without a spawner, so the same step is not tried again at the next landing.
  controller.lastCoinBag = step;
}

float Character::DistanceTo(const Block& block) const {
  return std::fabs(transform().position().x - block.transform().position().x);
}

void Character::GradeLanding(GameController& controller, Block& block) {
  // A block that completed its slide is perfect without measuring the distance; only one stopped
  // on its way is graded by how far off it stands. The early return keeps the combo effect
  // visible.
  if (block.isCentered) {
    ++perfectLandings;
    effects::PlaySound(SoundController::BOUNCE_PERFECT);
    controller.comboBlocks.emplace_back(&block);
    if (!controller.IsChallengeRun()) {
      DataManager* data = DataManager::Instance();
      data->SetGold(data->Gold() + 1);
      controller.CoinCollectFX();
      controller.ComboFX();
    }
    ResetJump();
    return;
  }
  if (DistanceTo(block) < kShakyDistance) {
    ++normalLandings;
    effects::PlaySound(SoundController::BOUNCE_NORMAL);
    block.PlaceNormal();
    BreakCombo(controller);
    ResetJump();
  } else {
    ++shakyLandings;
    effects::PlaySound(SoundController::BOUNCE_SHAKY);
    BreakCombo(controller);
    block.PlaceShaky();
    Shaky();
  }
  effects::Hide(comboVFX.get());
}

void Character::BreakCombo(GameController& controller) {
  // Stops every coroutine running on the controller, not just combo ones, so anything that must
  // outlive a broken combo cannot be waiting there.
  controller.StopAllCoroutines();
  controller.comboBlocks.clear();
  controller.ClearComboFX();
}

// Returns false only for a rocket, telling Land that the ride now controls what comes next.
bool Character::TakeBuff(GameController& controller, Block& block) {
  if (block.isShieldBuff) {
    shielded = true;
    ShowFigure(shieldFX.get(), true);
    if (shieldFX && anim) shieldFX->sortingOrder = anim->sortingOrder;
    PlayDirect(shieldFX.get(), "idle", true);
    effects::PlaySound(SoundController::BUFF);
  } else if (block.isRocketBuff) {
    allowJump = false;
    effects::PlaySound(SoundController::BUFF);
    RocketBuff();
    return false;
  } else if (block.isSkinReward) {
    TryOnFoundItem(controller);
  }
  return true;
}

void Character::TryOnFoundItem(GameController& controller) {
  // Looked up again because the eligible items may have changed since the block rolled its reward;
  // an empty list leaves everything as it is.
  std::vector<ItemData> eligible = EligibleFoundItems(*DataManager::Instance());
  if (eligible.empty()) return;
  const ItemData& item = eligible[engine::Random::Range(0, static_cast<int>(eligible.size()))];
  // Once this is set, RollBuff makes no further reward blocks.
  controller.skinReward = item;
  effects::PlaySound(SoundController::CHANGE_SKIN);
  switch (item.type) {
    // Every case passes false, so the item is worn for now and the saved choice stays.
    case ItemType::PlayerSkin:
      SetSkin(item.name, false);
      break;
    case ItemType::TofuSkin:
      controller.SetSkinBlocks(item.name, false);
      break;
    case ItemType::AccessorySkin:
      SetAccessory(item.name, false);
      break;
    case ItemType::Theme:
      controller.SetTheme(item.name, false);
      break;
    default:
      SetTool(item.name, false);
      break;
  }
}

// ---------------------------------------------------------------- hit

void Character::OnTriggerEnter2D(engine::Collider2D& other) {
  GameController* controller = GameController::Instance.get();
  if (!controller || !controller->started) return;
  Block* block = other.gameObject()->GetComponentInParent<Block>();
  if (!block) return;
  TakeHit(*block);
}

void Character::TakeHit(Block& block) {
  GameController& controller = *GameController::Instance.get();
  // Halts all tweens in the engine, including this block's slide and the capybara's own move. This
  // clean-up runs before the shield is considered, so an absorbed hit costs the combo as well.
  engine::Engine::Current().tweens().KillAll();
  // Must come before LoseAfterHit or SpawnAfterShieldBreak is started, or it would cancel them.
  StopAllCoroutines();
  if (controller.spawner) controller.spawner->StopAllCoroutines();
  controller.StopAllCoroutines();
  effects::Hide(comboVFX.get());
  controller.comboBlocks.clear();
  controller.ClearComboFX();
  block.neutralized = true;
  block.Hit();
  if (shielded) {
    AbsorbHit(controller, block);
    return;
  }
  // Update and both contact handlers return early from now on, so one hit cannot lose the run
  // twice.
  controller.started = false;
  SetChallengeEffect(0);
  effects::PlaySound(SoundController::HIT);
  effects::PlaySound(SoundController::CRY);
  if (SoundController* sound = SoundController::Instance()) sound->PauseBGM();
  // Freezes the capybara where it was hit until AnotherLife makes the body dynamic again.
  if (rb) rb->SetBodyType(engine::RigidbodyType2D::Static);
  // True when the capybara is to the right of the block or level with it: at 0.5 against -1.0 the
  // difference is 1.5, so "lose_R" plays.
  Lose(transform().position().x - block.transform().position().x >= 0.0f);
  StartCoroutine(LoseAfterHit());
  if (!controller.classicMode) block.MakeDynamic();
}

void Character::AbsorbHit(GameController& controller, Block& block) {
  ResetJump();
  PlayDirect(shieldFX.get(), "break", false);
  auto& blocks = controller.blocks;
  // Taken off the controller's list before it is destroyed, so the list keeps no reference to a
  // dead block.
  blocks.erase(std::remove(blocks.begin(), blocks.end(), engine::Ref<Block>(&block)), blocks.end());
  engine::Destroy(block.gameObject());
  shielded = false;
  // The hit stopped the spawner's coroutines and removed the current block, so the run would stall
  // without asking for another.
  StartCoroutine(SpawnAfterShieldBreak());
}

void Character::ShieldBreak() {
  // The break animation ends after shielded was cleared; if a new shield was picked up meanwhile,
  // the figure must stay visible.
  if (!shielded) ShowFigure(shieldFX.get(), false);
}

engine::Routine Character::SpawnAfterShieldBreak() {
  co_await engine::WaitForSeconds{kShieldRespawnSeconds};
  GameController* controller = GameController::Instance.get();
  if (controller && controller->spawner) controller->spawner->SpawnBlock(false);
}

engine::Routine Character::LoseAfterHit() {
  co_await engine::WaitForSeconds{kLoseDelaySeconds};
  if (GameController* controller = GameController::Instance.get()) controller->OnLosing();
}

// ---------------------------------------------------------------- buffs

void Character::TogglePreBuffDisplay(bool classicMode) {
  // Comes first because Rocket, further down, replaces this idle with the balloon pose.
  IdleHome();
  if (!classicMode) {
    ShowFigure(shieldFX.get(), false);
    ShowFigure(balloonFX.get(), false);
    return;
  }
  const PlayerData& record = DataManager::Instance()->playerData;
  shielded = record.preShielded;
  ShowFigure(shieldFX.get(), shielded);
  if (shielded) PlayDirect(shieldFX.get(), "idle", true);
  SetShieldOrder(kHomeShieldOrder);
  ShowFigure(balloonFX.get(), record.preRocketed);
  if (record.preRocketed) Rocket();
}

void Character::DropBuffs() {
  shielded = false;
  ShowFigure(shieldFX.get(), false);
  ShowFigure(balloonFX.get(), false);
}

void Character::Rocket() {
  PlayLayersDirect("boost_baloon_idle", true);
  PlayDirect(balloonFX.get(), "boost_baloon_idle", true);
}

void Character::RocketBuff() {
  GameController* controller = GameController::Instance.get();
  if (!controller) return;
  // Before the run starts the ride is only noted in ballooned; no movement or gravity change
  // happens yet.
  if (!controller->started) {
    controller->ballooned = true;
    return;
  }
  // No tap may start a jump while gravity is off for the ride.
  allowJump = false;
  Rocket();
  if (balloonFX) {
    ShowFigure(balloonFX.get(), true);
    balloonFX->ClearTracks();
    balloonFX->SetToSetupPose();
    if (anim) balloonFX->sortingOrder = anim->sortingOrder;
  }
  for (engine::SkeletonAnimation* layer : {balloonFX.get(), accessory.get(), tool.get(), anim.get()}) {
    PlayDirect(layer, "pelican_1", false);
  }
  engine::Ref<Character> self(this);
  engine::Vec3 p = transform().position();
  // Lifts the capybara one unit in 0.1 s, say from y 2 to 3. Only then are velocity and gravity
  // zeroed so that it hovers, and RideEnd starts the wait that gives gravity back.
  engine::tween::MoveY(this, p.y + kRideLift, kRideLiftSeconds).OnComplete([self] {
    if (!self) return;
    if (self->rb) {
      self->rb->SetVelocity({0.0f, 0.0f});
      self->rb->SetGravityScale(0.0f);
    }
    if (GameController* owner = GameController::Instance.get()) owner->RocketBuff();
    self->StartCoroutine(self->RideEnd());
  });
}

void Character::PelicanIdle() {
  for (engine::SkeletonAnimation* layer : {balloonFX.get(), anim.get(), accessory.get(), tool.get()}) {
    PlayDirect(layer, "pelican_2", true);
  }
}

// Hovers for 3 s, restores gravity and plays "pelican_3", whose completion hides the balloon. A
// block is requested 1 s later, 4 s after the hover began. allowJump is not set here; the landing
// after the fall does that.
engine::Routine Character::RideEnd() {
  co_await engine::WaitForSeconds{kRideSeconds};
  if (rb) rb->SetGravityScale(kRideEndGravityScale);
  for (engine::SkeletonAnimation* layer : {anim.get(), accessory.get(), tool.get(), balloonFX.get()}) {
    PlayDirect(layer, "pelican_3", false);
  }
  co_await engine::WaitForSeconds{kRideFallSeconds};
  GameController* controller = GameController::Instance.get();
  if (controller && controller->spawner) controller->spawner->SpawnBlock(false);
}

void Character::BalloonBreak() { ShowFigure(balloonFX.get(), false); }

// ---------------------------------------------------------------- automation

void Character::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("allowJump", allowJump);
  inspector.Field("shielded", shielded);
  inspector.Field("conquered", conquered);
  inspector.Field("jumpStrength", jumpStrength);
  inspector.Field("perfectLandings", perfectLandings);
  inspector.Field("normalLandings", normalLandings);
  inspector.Field("shakyLandings", shakyLandings);
  // Counts graded landings only, as LandAgain adds to none of the three. With 3 perfect out of 4
  // the share is 0.75, and with no landings it is reported as 0 to avoid dividing by zero.
  int landings = perfectLandings + normalLandings + shakyLandings;
  inspector.Field("perfectShare",
                  landings > 0 ? static_cast<float>(perfectLandings) / static_cast<float>(landings) : 0.0f);
  inspector.Field("position", transform().position());
  if (rb) {
    inspector.Field("velocity", rb->velocity());
    inspector.Field("gravityScale", rb->gravityScale());
  }
  inspector.Field("animation", anim ? anim->currentAnimation() : std::string());
  inspector.Field("accessory", static_cast<engine::Component*>(accessory.get()));
}
