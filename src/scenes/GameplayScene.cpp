/*
 * Assembles the gameplay scene in code: camera, backgrounds, starting tower, spawner, capybara,
 * effects and the run's canvas. BuildGameplayScene creates the GameController early, and the
 * builders after it write their objects into its fields. Things that appear during a run are not
 * created here but described as prefabs, whose build functions run when one is needed. BuildCanvas
 * adds the UIController that BuildGameplayInterface then fills, and the final step connects those
 * screens to the run, so it has to stay last. Sorting orders run from -200 for the sky up to about
 * 500 for coin bags.
 */
#include "scenes/GameplayScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/PlayerData.h"
#include "engine/Assert.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/CircleCollider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/Prefab.h"
#include "engine/Rigidbody2D.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonGraphic.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "run/Block.h"
#include "run/Character.h"
#include "run/CoinBag.h"
#include "run/CoinFX.h"
#include "run/Combo.h"
#include "run/GameController.h"
#include "run/PatternMoving.h"
#include "run/Spawner.h"
#include "scenes/ChallengePieces.h"
#include "scenes/GameplayInterface.h"
#include "scenes/InterfaceKit.h"
#include "scenes/LongLivedServices.h"
#include "scenes/RunEndInterface.h"
#include "scenes/RunHookup.h"
#include "scenes/RunTuning.h"
#include "ui/UIController.h"

namespace {

namespace ui = engine::ui;
using namespace run_tuning;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using kit::AddWorldFigure;

constexpr const char* kDefaultThemePicture = "Themes/506";

GameObject* Create(const std::string& name, GameObject* parent = nullptr, Vec3 position = {}) {
  GameObject* object = GameObject::Create(name, parent);
  object->transform().SetLocalPosition(position);
  return object;
}

engine::SpriteRenderer* AddSprite(GameObject& object, engine::Sprite sprite, int order, Color color = Color::White()) {
  auto* renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = order;
  renderer->color = color;
  return renderer;
}

engine::ParticleSystem* AddBurst(GameObject& object, Color from, Color to, int order) {
  auto* particles = object.AddComponent<engine::ParticleSystem>();
  particles->startColor = from;
  particles->otherColor = to;
  particles->sortingOrder = order;
  return particles;
}

// ---------------------------------------------------------------- templates

engine::Sprite StickSprite() {
  // Painted on first use and kept, so later blocks reuse it. Of the 14 rows, 0 to 2 and 11 to 13
  // are the dark edges, and the 8 between them are the lighter wood.
  static engine::Sprite stick = engine::Sprite::Paint("stick", 200, 14, [](int, int y) {
    return y < 3 || y > 10 ? Color{0.45f, 0.3f, 0.15f, 1.0f} : Color{0.72f, 0.52f, 0.3f, 1.0f};
  });
  return stick;
}

// The block's look: the normal tofu, three buff looks and the two sticks, which both sit on
// the block's right and so push from the left once the block is mirrored.
void BuildBlockLook(GameObject& root, Block& block) {
  // Stretches or squeezes the figure to exactly one step in height, so that stacked blocks meet
  // without gaps or overlap. The collider has the same height, and the width is left as drawn.
  constexpr float kLookScaleY = kStep / kTofuFigureHeight;
  GameObject* normal = Create("Normal", &root);
  normal->transform().SetLocalScale({1.0f, kLookScaleY, 1.0f});
  AddWorldFigure(normal, "tofu", "tofu_13", "idle", 0);
  block.normalSkin = normal;
  struct Buff {
    const char* name;
    const char* skin;
    // A reference to the block's own field: assigning to it inside the loop fills that field
    // directly.
    engine::Ref<GameObject>& display;
  };
  for (const Buff& buff :
       {Buff{"Shield", "boost_shield", block.shieldSkin}, Buff{"Rocket", "boost_fly", block.rocketSkin},
        Buff{"Reward", "boost_gift", block.rewardSkin}}) {
    GameObject* display = Create(buff.name, &root);
    display->transform().SetLocalScale({1.0f, kLookScaleY, 1.0f});
    AddWorldFigure(display, "tofu", buff.skin, "idle", 0);
    display->SetActive(false);
    buff.display = display;
  }
  for (auto* stick : {&block.stickLeft, &block.stickRight}) {
    GameObject* object =
        Create(stick == &block.stickLeft ? "StickLeft" : "StickRight", &root, {kBlockWidth * 0.5f + 1.0f, 0.0f, 0.0f});
    // The picture is 200 pixels wide, 2 units at 100 pixels per unit. Centred one unit beyond the
    // block's edge, it therefore begins right at that edge. Order -1 keeps it behind the block's
    // look.
    AddSprite(*object, StickSprite(), -1);
    object->SetActive(false);
    *stick = object;
  }
}

// Every so many blocks of a run carries an ice cream for the house, worn on its front.
constexpr int kIceCreamEvery = 9;

void BuildIceCreamMarker(GameObject& root, Block& block, bool shown) {
  GameObject* marker = Create("IceCream", &root, {0.0f, 0.05f, 0.0f});
  engine::Sprite picture = engine::Sprite::Load("UI/ice_cream");
  if (picture.empty()) {
    // Paints a disc of radius 20 (20 × 20 = 400) around 21.5, the exact middle of pixels 0 to 43.
    // Everything outside it is transparent.
    picture = engine::Sprite::Paint("ice cream marker", 44, 44, [](int x, int y) {
      float dx = static_cast<float>(x) - 21.5f;
      float dy = static_cast<float>(y) - 21.5f;
      return dx * dx + dy * dy < 400.0f ? Color{1.0f, 0.72f, 0.82f, 1.0f} : Color::Clear();
    });
  }
  // Makes the marker 0.45 units wide whatever the picture's size: 44 pixels give a scale of about
  // 1.02, 256 pixels about 0.18. Both axes use the width, so the proportions are kept, and the
  // lower limit of 1 avoids dividing by zero for an empty picture.
  marker->transform().SetLocalScale({0.45f * 100.0f / static_cast<float>(std::max(picture.width(), 1)),
                                     0.45f * 100.0f / static_cast<float>(std::max(picture.width(), 1)), 1.0f});
  AddSprite(*marker, picture, 450);
  // The marker is built for blocks without an ice cream too, only hidden, so the icon field is
  // filled on every block made here.
  marker->SetActive(shown);
  block.iceCreamIcon = marker;
}

void BuildBlock(GameObject& root, bool gravity, bool carriesIceCream = false) {
  auto* block = root.AddComponent<Block>();
  root.AddComponent<engine::BoxCollider2D>()->SetSize({kBlockWidth, kStep});
  if (gravity) {
    auto* body = root.AddComponent<engine::Rigidbody2D>();
    // A kinematic body does not fall, so the block can be slid into place. The gravity scale and
    // mass are set in advance and matter once the body is made dynamic.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetGravityScale(kGravityScale);
    body->SetMass(kGravityBlockMass);
  }
  BuildBlockLook(root, *block);
  BuildIceCreamMarker(root, *block, carriesIceCream);
}

void BuildCoinBag(GameObject& root) {
  auto* bag = root.AddComponent<CoinBag>();
  auto* area = root.AddComponent<engine::CircleCollider2D>();
  area->SetRadius(kCoinBagRadius);
  area->SetIsTrigger(true);
  GameObject* body = Create("Body", &root);
  body->transform().SetLocalScale({1.4f, 1.4f, 1.0f});
  AddWorldFigure(body, "coin", "default", "idle", 500);
  bag->mainBody = body;
  // A sibling of the body, so the body can be hidden at the pick-up while the burst plays on.
  GameObject* taken = Create("Taken", &root);
  auto* burst = AddBurst(*taken, {1.0f, 0.85f, 0.2f, 1.0f}, {1.0f, 1.0f, 0.7f, 1.0f}, 501);
  burst->gravity = 4.0f;
  taken->SetActive(false);
  bag->takenFX = taken;
}

void BuildHighScoreLine(GameObject& root) {
  // Each run of 24 pixels is either white or clear, starting with white; 720 / 24 = 30 runs make
  // 15 dashes.
  engine::Sprite dashes = engine::Sprite::Paint("high score line", 720, 8, [](int x, int) {
    return (x / 24) % 2 == 0 ? Color{1.0f, 1.0f, 1.0f, 0.9f} : Color::Clear();
  });
  AddSprite(root, dashes, 400);
}

engine::PrefabPtr MakePrefab(const std::string& name, std::function<void(GameObject&)> build) {
  return std::make_shared<engine::Prefab>(engine::Prefab{name, std::move(build)});
}

// ---------------------------------------------------------------- world

void BuildCamera() {
  // Set back to z = -10 so that the world, which lies at z = 0, is in front of the camera.
  GameObject* object = Create("Main Camera", nullptr, {0.0f, 0.0f, -10.0f});
  auto* camera = object->AddComponent<engine::Camera>();
  camera->orthographicSize = kViewHalfHeight;
  camera->backgroundColor = {0.55f, 0.8f, 0.95f, 1.0f};
}

engine::Sprite SkySprite() {
  return engine::Sprite::Paint(
      "sky", 8, 128,
      [](int, int y) {
        // Divides by 127, not 128, so the last row reaches exactly 1 and the second colour is met
        // in full. Each row has a single colour, which is why 8 pixels of width are enough.
        float t = static_cast<float>(y) / 127.0f;
        return engine::Lerp(Color{0.45f, 0.72f, 0.95f, 1.0f}, Color{0.98f, 0.9f, 0.8f, 1.0f}, t);
      },
      10.0f);
}

void BuildBackgrounds(GameController& controller) {
  GameObject* back = Create("BackBackground");
  auto* backRenderer = AddSprite(*back, SkySprite(), -200);
  Vec2 size = backRenderer->sprite.worldSize();
  // Width and height are stretched separately, since a plain gradient has no proportions to spoil.
  // The scale comes from the measured size, so the sky can be painted at another resolution
  // without touching this line.
  back->transform().SetLocalScale({2.0f * kViewHalfWidth / size.x, 2.0f * kViewHalfHeight / size.y, 1.0f});
  controller.backBackground = backRenderer;
  // The theme picture fills the view's width at its own proportions; the run swaps in the
  // player's theme, and every theme picture has the default one's size.
  GameObject* slide = Create("SlideBackground");
  engine::Sprite theme = engine::Sprite::Load(kDefaultThemePicture);
  if (theme.empty()) {
    // A faint sheet in portrait shape. It also gives the sprite a real size, which the division
    // below needs.
    theme = engine::Sprite::Paint(
        "slide", 9, 16,
        [](int, int) {
          return Color{1.0f, 1.0f, 1.0f, 0.1f};
        },
        1.0f);
  }
  auto* slideRenderer = AddSprite(*slide, theme, -190);
  float fit = 2.0f * kViewHalfWidth / slideRenderer->sprite.worldSize().x;
  slide->transform().SetLocalScale({fit, fit, 1.0f});
  controller.slideBackground = slideRenderer;
  // Stands 1.5 units above the view's lower edge, in front of both backgrounds. It has no sprite
  // yet, so nothing is drawn until the run gives it one.
  GameObject* fountain = Create("Fountain", nullptr, {0.0f, -kViewHalfHeight + 1.5f, 0.0f});
  controller.fountain = AddSprite(*fountain, {}, -180);
}

void SetPace(GameController& controller) {
  controller.delayStart = kDelayStart;
  controller.minSlideTime = kMinSlideTime;
  controller.minSlideConst = kMinSlideConst;
  controller.maxSlideTime = kMaxSlideTime;
  // Must equal the height of one block: the world then sinks by just as much as a new block adds,
  // and the top of the tower stays at the same height.
  controller.moveDownRange = kStep;
  controller.affectedBlock = kAffectedBlock;
}

void SetColours(GameController& c) {
  c.bg1 = {1.0f, 1.0f, 1.0f, 1.0f};
  c.bg2 = {1.0f, 0.93f, 0.85f, 1.0f};
  c.bg3 = {0.95f, 0.85f, 1.0f, 1.0f};
  c.bg4 = {0.8f, 0.9f, 1.0f, 1.0f};
  c.back1 = {1.0f, 1.0f, 1.0f, 1.0f};
  c.back2 = {1.0f, 0.88f, 0.78f, 1.0f};
  c.back3 = {0.85f, 0.75f, 0.95f, 1.0f};
  c.back4 = {0.6f, 0.7f, 0.95f, 1.0f};
  // The Halloween and Christmas groups have no first colour; they begin at the second stage.
  c.hallo2 = {1.0f, 0.8f, 0.55f, 1.0f};
  c.hallo3 = {0.9f, 0.6f, 0.4f, 1.0f};
  c.hallo4 = {0.7f, 0.45f, 0.6f, 1.0f};
  c.backHallo2 = {0.95f, 0.7f, 0.45f, 1.0f};
  c.backHallo3 = {0.75f, 0.45f, 0.35f, 1.0f};
  c.backHallo4 = {0.45f, 0.3f, 0.5f, 1.0f};
  c.xmas2 = {0.9f, 1.0f, 0.95f, 1.0f};
  c.xmas3 = {0.85f, 0.95f, 1.0f, 1.0f};
  c.xmas4 = {1.0f, 0.9f, 0.9f, 1.0f};
  c.backXmas2 = {0.8f, 0.95f, 0.85f, 1.0f};
  c.backXmas3 = {0.75f, 0.88f, 1.0f, 1.0f};
  c.backXmas4 = {0.95f, 0.75f, 0.75f, 1.0f};
  c.comboBG = {1.0f, 0.85f, 0.5f, 1.0f};
  c.backCombo = {1.0f, 0.7f, 0.35f, 1.0f};
}

void BuildTower(GameController& controller) {
  GameObject* tower = Create("BlockParent");
  controller.blockParent = tower;
  const float topCentre = kTowerTop - kStep * 0.5f;
  for (int k = 0; k < kStartingBlocks; ++k) {
    GameObject* object = Create("Block " + std::to_string(k), tower,
                                {0.0f, topCentre - kStep * static_cast<float>(kStartingBlocks - 1 - k), 0.0f});
    BuildBlock(*object, false);
    Block* block = object->GetComponent<Block>();
    // These blocks are put in place by hand instead of sliding in, so the state of a landed and
    // centred block has to be set here.
    block->neutralized = true;
    block->isCentered = true;
    // Relies on BuildBlockLook having put the figure on the normalSkin object itself. Rising
    // orders make each block overlap the one beneath it.
    block->normalSkin->GetComponent<engine::SkeletonAnimation>()->sortingOrder = k;
    controller.blocks.emplace_back(block);
  }
}

Spawner* BuildSpawner(GameController& controller) {
  GameObject* object = Create("Spawner", nullptr, {0.0f, kTowerTop + kContinueHeight, 0.0f});
  auto* spawner = object->AddComponent<Spawner>();
  // The centre of a block resting on the tower: half a step above the top. The two side points and
  // the goal share it, so a block slides in level.
  float y = kTowerTop + kStep * 0.5f;
  // The points are made beside the spawner, not under it. As children, they would have the
  // spawner's own height added to theirs.
  spawner->spawnPoint1 = Create("SpawnPoint1", object->parent(), {-kSpawnX, y, 0.0f});
  spawner->spawnPoint2 = Create("SpawnPoint2", object->parent(), {kSpawnX, y, 0.0f});
  spawner->goalPoint = Create("GoalPoint", object->parent(), {0.0f, y, 0.0f});
  spawner->coinBagPoint = Create("CoinBagPoint", object->parent(), {0.0f, kCoinBagHeight, 0.0f});
  // Both block prefabs capture this one counter, so plain and gravity blocks are counted together:
  // after five plain and three gravity blocks, the next of either kind is the ninth and carries an
  // ice cream. The starting tower and the challenge templates call BuildBlock directly and are not
  // counted. Being shared, the counter lives as long as the prefabs do.
  auto built = std::make_shared<int>(0);
  spawner->blockPrefab =
      MakePrefab("Block", [built](GameObject& root) { BuildBlock(root, false, ++*built % kIceCreamEvery == 0); });
  spawner->gravityBlockPrefab =
      MakePrefab("GravityBlock", [built](GameObject& root) { BuildBlock(root, true, ++*built % kIceCreamEvery == 0); });
  spawner->coinBagPrefab = MakePrefab("CoinBag", BuildCoinBag);
  spawner->highScoreLine = MakePrefab("HighScoreLine", BuildHighScoreLine);
  BuildChallengeTemplates(*spawner, [](GameObject& root) { BuildBlock(root, false); });
  controller.spawner = spawner;
  return spawner;
}

void BuildCapybara() {
  GameObject* root = Create("Capybara", nullptr, {0.0f, kTowerTop, 0.0f});
  auto* body = root->AddComponent<engine::Rigidbody2D>();
  body->SetGravityScale(kGravityScale);
  // Keeps the capybara upright when it lands on an edge or is pushed from the side.
  body->SetFreezeRotation(true);
  auto* feet = root->AddComponent<engine::BoxCollider2D>();
  feet->SetSize(kFeetSize);
  // Raising the box by half its height puts its bottom at the root's origin, so the root's
  // position is where the feet stand.
  feet->SetOffset({0.0f, kFeetSize.y * 0.5f});
  // A separate trigger next to the solid feet: it reports contacts without pushing anything. The
  // offset again adds half the height, so the area starts at kHitAreaBottom.
  GameObject* hitArea = Create("HitArea", root);
  auto* trigger = hitArea->AddComponent<engine::BoxCollider2D>();
  trigger->SetSize(kHitAreaSize);
  trigger->SetOffset({0.0f, kHitAreaBottom + kHitAreaSize.y * 0.5f});
  trigger->SetIsTrigger(true);

  // The body figure comes first: the capybara takes the first figure among its children.
  GameObject* bodyLayer = Create("Body", root);
  // The layers are told apart by sorting order, not by the order of creation: body 20, tool 21,
  // accessory 22, shield 23.
  AddWorldFigure(bodyLayer, "capybara", PlayerData::kStartingSkin, "main", 20);
  GameObject* accessoryLayer = Create("Accessory", root);
  auto* accessory = AddWorldFigure(accessoryLayer, "accessory", PlayerData::kStartingAccessory, "main", 22);
  GameObject* toolLayer = Create("Tool", root);
  auto* tool = AddWorldFigure(toolLayer, "tool", PlayerData::kStartingTool, "main", 21);
  GameObject* shieldObject = Create("Shield", root);
  auto* shield = AddWorldFigure(shieldObject, "shield", "default", "idle", 23);
  shieldObject->SetActive(false);
  GameObject* balloonObject = Create("Balloon", root, {0.0f, 0.8f, 0.0f});
  auto* balloon = AddWorldFigure(balloonObject, "balloon", "default", "idle", 20);
  balloonObject->SetActive(false);
  GameObject* comboVfx = Create("ComboVFX", root, {0.0f, 0.5f, 0.0f});
  auto* comboBurst = AddBurst(*comboVfx, {1.0f, 0.6f, 0.1f, 1.0f}, {1.0f, 1.0f, 0.4f, 1.0f}, 30);
  comboBurst->loop = true;
  comboVfx->SetActive(false);
  GameObject* unlockVfx = Create("UnlockSkinVfx", root, {0.0f, 0.5f, 0.0f});
  AddBurst(*unlockVfx, {0.6f, 1.0f, 0.6f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 30);

  // Added once the figures exist, so they are there when the component looks through its children.
  auto* character = root->AddComponent<Character>();
  character->jumpStrength = kJumpStrength;
  character->accessory = accessory;
  character->tool = tool;
  character->shieldFX = shield;
  character->balloonFX = balloon;
  character->comboVFX = comboVfx;
  character->unlockSkinVfx = unlockVfx;
}

void BuildWorldEffects(GameController& controller) {
  GameObject* comboBg = Create("ComboBGFX", nullptr, {0.0f, 0.0f, 0.0f});
  // Order -150 lies between the backgrounds and the blocks, as the snow's -100 does, so both drift
  // behind the tower. The record burst uses 450 and plays in front. The two that loop go on for as
  // long as their object is active.
  auto* sparkle = AddBurst(*comboBg, {1.0f, 0.9f, 0.4f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, -150);
  sparkle->preset = engine::ParticlePreset::Sparkle;
  sparkle->radius = 3.5f;
  sparkle->loop = true;
  comboBg->SetActive(false);
  controller.comboBGFX = comboBg;
  GameObject* record = Create("HighScoreFX", nullptr, {0.0f, kTowerTop + 1.5f, 0.0f});
  auto* burst = AddBurst(*record, {1.0f, 0.3f, 0.5f, 1.0f}, {1.0f, 0.9f, 0.2f, 1.0f}, 450);
  burst->count = 60;
  burst->speed = 5.0f;
  record->SetActive(false);
  controller.highScoreFX = record;
  GameObject* snow = Create("SnowVFX", nullptr, {0.0f, 2.0f, 0.0f});
  auto* flakes = AddBurst(*snow, Color::White(), {0.85f, 0.9f, 1.0f, 1.0f}, -100);
  flakes->preset = engine::ParticlePreset::Sparkle;
  flakes->radius = 6.0f;
  flakes->loop = true;
  snow->SetActive(false);
  controller.snowVFX = snow;
}

// ---------------------------------------------------------------- canvas

void BuildCanvas(GameController& controller) {
  GameObject* canvas = ui::CreateCanvas("Canvas");
  GameObject* score = ui::CreateUIObject("ScoreText", canvas, ui::kTop, ui::kTop, {0.0f, -260.0f}, {800.0f, 220.0f});
  controller.scoreText = kit::AddLabel(score, "0", 170.0f, Color::White());
  score->SetActive(false);

  GameObject* comboObject =
      ui::CreateUIObject("Combo", canvas, ui::kCenter, ui::kCenter, {260.0f, 200.0f}, {300.0f, 140.0f});
  auto* combo = comboObject->AddComponent<Combo>();
  combo->comboText = kit::AddLabel(comboObject, "+1", 110.0f, {1.0f, 0.85f, 0.2f, 1.0f});
  combo->showSeconds = kComboPopupSeconds;
  comboObject->SetActive(false);
  controller.comboFX = combo;

  GameObject* coins =
      ui::CreateUIObject("CoinCollectFX", canvas, ui::kCenter, ui::kCenter, {0.0f, 420.0f}, {160.0f, 160.0f});
  // No animation of its own: CoinFX plays the pick-up whenever the effect is shown.
  coins->AddComponent<CoinFX>()->anim = kit::AddFigure(coins, "coin", "default", "");
  coins->SetActive(false);
  controller.coinCollectFX = coins;

  // Has to be added before BuildGameplayInterface runs, which looks for this controller and would
  // otherwise make a second one.
  auto* ui = canvas->AddComponent<UIController>();
  GameObject* startIcon =
      ui::CreateUIObject("StartIcon", canvas, ui::kCenter, ui::kCenter, {0.0f, 500.0f}, {900.0f, 160.0f});
  kit::AddLabel(startIcon, "TAP TO JUMP!", 96.0f, {1.0f, 0.95f, 0.6f, 1.0f});
  startIcon->SetActive(false);
  ui->startIcon = startIcon;
  GameObject* warning =
      ui::CreateUIObject("WarningAd", canvas, ui::kCenter, ui::kCenter, {0.0f, 300.0f}, {900.0f, 160.0f});
  kit::AddLabel(warning, "An ad is coming up", 72.0f, Color::White());
  warning->SetActive(false);
  ui->warningAd = warning;

  // Comes last, so the end-of-run screens draw above the score, the combo and the notices on this
  // canvas.
  BuildRunEndInterface(canvas, *ui);
}

// ---------------------------------------------------------------- theme effects

// A theme's moving effect: a repeating picture ("ThemeEffects/<theme>") slid by a
// PatternMoving over the whole view or a band along its bottom. The pictures are drawn at
// half the canvas scale, so a 540 x 960 window shows them pixel for pixel.
struct ThemeEffect {
  const char* theme;
  float bandHeight;  // canvas units; 0: the whole view
  // In the table below, a negative x goes with a picture moving right and a negative y with one
  // moving up: the picture travels against the sign.
  Vec2 axis;         // repeats per fixed step
  // A zero marks the direction in which the picture does not repeat. BuildThemeEffect also reads x
  // to choose where the pattern is anchored.
  Vec2 tileSize;     // canvas units of one repeat
};

// In the order the run switches them on: effect i belongs to theme "50" followed by i + 4.
constexpr ThemeEffect kThemeEffects[] = {
    {"504", 0.0f, {0.0f, -0.05f}, {0.0f, 960.0f}},    // city lights rising
    {"505", 720.0f, {-0.12f, 0.0f}, {540.0f, 0.0f}},  // sand blowing to the right
    {"506", 600.0f, {0.02f, 0.0f}, {1080.0f, 0.0f}},  // fog drifting to the left
    {"507", 0.0f, {0.0f, -0.06f}, {0.0f, 960.0f}},    // candy bubbles rising
};
// At this scale a picture 540 pixels wide covers 1080 canvas units, so the tile sizes in the table
// are twice the pixel sizes of one repeat.
constexpr float kEffectPictureScale = 2.0f;

GameObject* BuildThemeEffect(GameObject* canvas, const ThemeEffect& effect) {
  // For a band, both anchors lie on the bottom edge and the height is the band's own, such as 720.
  // With a height of 0 the upper anchor moves to the top instead, and the frame fills the view at
  // any window size.
  GameObject* frame = ui::CreateUIObject(std::string("ThemeEffect ") + effect.theme, canvas, ui::kBottomLeft,
                                         {1.0f, effect.bandHeight > 0.0f ? 0.0f : 1.0f}, {}, {0.0f, effect.bandHeight});
  // With the pivot at the foot, a band grows upwards from the bottom edge. A pivot in the middle
  // would push half of it below the screen.
  frame->transform().rect.pivot = ui::kBottom;
  engine::Sprite sprite = engine::Sprite::Load(std::string("ThemeEffects/") + effect.theme);
  GameObject* picture = ui::CreateUIObject("Pattern", frame);
  engine::RectTransform& placement = picture->transform().rect;
  // A pattern sliding across starts at the frame's left edge; one rising or falling is
  // centred, so a wider window keeps it in the middle.
  float anchorX = effect.tileSize.x > 0.0f ? 0.0f : 0.5f;
  placement.anchorMin = placement.anchorMax = placement.pivot = {anchorX, 0.0f};
  placement.sizeDelta = {static_cast<float>(sprite.width()) * kEffectPictureScale,
                         static_cast<float>(sprite.height()) * kEffectPictureScale};
  auto* image = picture->AddComponent<engine::Image>();
  image->sprite = sprite;
  // Without its picture the effect shows nothing rather than a plain sheet.
  if (sprite.empty()) image->color = Color::Clear();
  auto* mover = frame->AddComponent<PatternMoving>();
  mover->bg = image;
  mover->axis = effect.axis;
  mover->tileSize = effect.tileSize;
  // The effects start hidden. They are told apart by their place in the controller's list, so the
  // table's order must be kept.
  frame->SetActive(false);
  return frame;
}

// Under every menu and label, over the world: the effects lie over the whole scene.
void BuildThemeEffects(GameController& controller) {
  GameObject* canvas = ui::CreateCanvas("ThemeEffects", -1);
  for (const ThemeEffect& effect : kThemeEffects)
    controller.challengeEffects.emplace_back(BuildThemeEffect(canvas, effect));
}

}  // namespace

void BuildGameplayScene(engine::Scene&) {
  // Comes first, so the services are there for whatever is built below.
  EnsureLongLivedServices();
  engine::Engine::Current().physics().SetGravity(kWorldGravity);
  BuildCamera();
  // Made before the other builders because they write straight into its fields. The camera needs
  // nothing from it.
  GameObject* controllerObject = Create("GameController");
  auto* controller = controllerObject->AddComponent<GameController>();
  SetPace(*controller);
  SetColours(*controller);
  BuildBackgrounds(*controller);
  BuildTower(*controller);
  BuildSpawner(*controller);
  BuildCapybara();
  BuildWorldEffects(*controller);
  BuildThemeEffects(*controller);
  BuildCanvas(*controller);
  BuildGameplayInterface();
  UIController* screens = UIController::Existing();
  // Stops here if no controller was registered, since the next line dereferences the pointer.
  ENGINE_ASSERT(screens != nullptr);
  ConnectScreensToRun(*screens);
}
