#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/CatalogueTypes.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine
class Block;
class Character;
class Combo;
class DataManager;
class Spawner;

// Runs one run in the "Gameplay" scene: score, the tower's blocks, the slide-time ramp,
// which block comes next, the high-score line, theme and block skin, the mid-run
// interstitial gate and the tower side of losing, continuing and finishing. The camera
// never moves: the tower container moves down one step per landing instead.
class GameController : public engine::Component {
  ENGINE_COMPONENT(GameController, engine::Component)

 public:
  // The run controller of the current scene; it sets itself when it wakes.
  static inline engine::Ref<GameController> Instance;

  // Run state.
  bool started = false;
  int score = 0;
  // Every block of the tower from the bottom up; the scene puts the starting blocks here.
  std::vector<engine::Ref<Block>> blocks;
  engine::Ref<Block> lastBlock;
  int blockOrder = 0;
  bool hasContinue = false;
  bool classicMode = true;
  std::optional<ItemData> skinReward;
  int lastCoinBag = 0;
  bool ballooned = false;
  // The current chain of perfect landings, oldest first.
  std::vector<engine::Ref<Block>> comboBlocks;

  // Tuning, in seconds and world units; the "Gameplay" scene sets the same values.
  float delayStart = 1.0f;
  float minSlideTime = 2.0f;
  float minSlideConst = 0.5f;
  float maxSlideTime = 3.0f;
  float moveDownRange = 0.7f;
  int affectedBlock = 7;

  // Scene references.
  engine::Ref<Spawner> spawner;
  engine::Ref<engine::GameObject> blockParent;
  engine::Ref<Character> character;
  engine::Ref<engine::Text> scoreText;
  engine::Ref<engine::SpriteRenderer> slideBackground;
  engine::Ref<engine::SpriteRenderer> backBackground;
  engine::Ref<engine::SpriteRenderer> fountain;
  engine::Ref<Combo> comboFX;
  engine::Ref<engine::GameObject> comboBGFX;
  engine::Ref<engine::GameObject> highScoreFX;
  engine::Ref<engine::GameObject> coinCollectFX;
  engine::Ref<engine::GameObject> snowVFX;
  std::vector<engine::Ref<engine::GameObject>> challengeEffects;
  engine::Ref<engine::GameObject> highScoreLine;

  // Colours of the score tiers, the seasons and long combos.
  engine::Color bg1, bg2, bg3, bg4, back1, back2, back3, back4;
  engine::Color hallo2, hallo3, hallo4, backHallo2, backHallo3, backHallo4;
  engine::Color xmas2, xmas3, xmas4, backXmas2, backXmas3, backXmas4;
  engine::Color comboBG, backCombo;

  // Derived when the controller wakes.
  engine::Vec3 blockParentOrigin;
  engine::Vec3 slideBGOrigin;
  engine::Vec3 slideBGLimit;
  engine::Color curBGColor;
  engine::Color curBackColor;
  bool halloween = false;
  bool christmas = false;
  engine::Ref<DataManager> dataManager;

  bool highScoreCheck = false;
  bool runHighScoreFX = false;

  // 0 in a normal run; the challenge mode otherwise.
  int challengeType = 0;
  std::optional<ChallengeData> challengeData;
  int challengeBlockIndex = 0;

  int blockCount() const { return _blockCount; }
  // Holds the mid-run interstitial gate.
  void SetBlockCount(int value);
  // Bonus points the combos scored in this run.
  int comboBonusPoints = 0;

  void OnStartGame();
  void UpdateScoreText(bool combo);
  void SpawnNextBlock();
  void Reposition();
  void HighScoreFX();
  void OnLosing();
  void OnContinue();
  void OnFinishGame(std::function<void()> callback);
  void SetSkinBlocks(const std::string& skinName, bool isSaveSkin);
  void SetTheme(const std::string& themeName, bool isSaveTheme);

  // Challenge runs. InitChallenge refuses (false, one error line) a level its mode's
  // catalogue does not hold.
  bool InitChallenge(int type, int id);
  void KillAllCrows();
  void SetTheme(const engine::Sprite& slideBG, const engine::Sprite& fountainPicture, int type);

  // Combos and buffs.
  int BonusScore();
  void ComboFX();
  void ClearComboFX();
  void CoinCollectFX();
  void RocketBuff();

  bool IsChallengeRun() const { return challengeType != 0; }
  // The best score of the current mode.
  int BestScore() const;
  // How far one landing lowers the tower in the current mode.
  float TowerStep() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  int _blockCount = 0;
  // Switched off under the tower container, where the sleeping blocks wait for the rewind.
  engine::Ref<engine::GameObject> _parkingPlace;

  void FitBackground();
  void StartFirstBlockTimer();
  void SpawnChallengePiece();
  void PlaceFinishLine(int pieces);
  void ScheduleNextChallengePiece();
  void RewindChallengeScript();
  std::size_t ChallengeRestartPoint() const;
  engine::Routine DelayStartSpawnBlock();
  engine::Routine InterstitialBreak();
  void FreezeOldBlock();
  void ParkBlocksBelowView();
  engine::GameObject* ParkingPlace();
  void WakeParkedBlocks();
  void ScrollBackground(int bonus);
  void PickColourTier();
  bool PlaceHighScoreLine();
  void MoveHighScoreLine(int bonus);
  engine::Routine ChainComboFX();
  engine::Routine RocketBlocks();
  engine::Routine RocketScore();
  void TweenBackgrounds(engine::Color slide, engine::Color back, float duration);
  void RestackTower();
  void PutCapybaraOnTower();
  // World height of the top of a block standing upright.
  float TopEdgeOf(const Block& block) const;
  void UseMode(bool classic);
};
