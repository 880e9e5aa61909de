/*
 * Builds the two challenge screens, the mode selector and the level path, and connects their
 * widgets to the panels that run them. The build functions only create objects and fill in the
 * panels' fields; choosing a mode and filling the path are left to the panels. Much of the wiring
 * goes by position: the lists for modes are indexed by type - 1 and those for rewards by
 * milestone, so their orders must agree.
 */
#include "scenes/ChallengeInterface.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Prefab.h"
#include "engine/RectMask2D.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "modes/ChallengeModes.h"
#include "modes/ChallengePanel.h"
#include "modes/SelectChallengePanel.h"
#include "run/ChallengeRules.h"
#include "scenes/InterfaceKit.h"
#include "ui/SafeArea.h"
#include "ui/UIController.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::kInk;
using kit::Label;
using kit::RoundBox;

constexpr Vec2 kSelectorSize{880.0f, 1320.0f};
constexpr Vec2 kModeButtonSize{680.0f, 190.0f};
// The first button's centre is at 360 and each next one 210 lower, so five stand at 360, 150, -60,
// -270 and -480. At a height of 190 they leave gaps of 20, and the lowest edge, -575, stays inside
// the selector's half height of 660.
constexpr float kModeButtonTop = 360.0f;
constexpr float kModeButtonPitch = 210.0f;

// The path's card, from the bottom of the screen area: it slides up to ChallengePanel::kShownY.
constexpr Vec2 kCardSize{1000.0f, 1000.0f};
constexpr Vec2 kStepSize{300.0f, 220.0f};
// The rows are placed from the centre of the card, which reaches from 500 to -500. The preview
// spans 355 to 125, the path window 140 to -100, the rewards -125 to -325 and the start button
// -355 to -495. Little room is left, so a taller row means moving its neighbours.
constexpr float kPathY = 20.0f;
constexpr float kPreviewY = 240.0f;
constexpr Vec2 kPreviewSize{280.0f, 230.0f};
constexpr float kRewardsY = -225.0f;
constexpr float kRewardPitch = 220.0f;
constexpr Vec2 kRewardSize{130.0f, 130.0f};
constexpr float kStartY = -425.0f;

// Each mode's look on the menus, index type - 1.
constexpr Color kModeColours[] = {
    {0.45f, 0.45f, 0.85f, 1.0f},  // space
    {0.95f, 0.55f, 0.7f, 1.0f},   // crows over candy land
    {0.6f, 0.4f, 0.75f, 1.0f},    // ghosts
    {0.55f, 0.8f, 0.95f, 1.0f},   // spikes of ice
    {0.3f, 0.65f, 0.8f, 1.0f},    // ocean
};

// Gives the second colour of a mode button's box: each channel at three quarters, so 0.8 becomes
// 0.6, with alpha unchanged.
Color Darker(Color colour) { return {colour.r * 0.75f, colour.g * 0.75f, colour.b * 0.75f, colour.a}; }

// The mode's own picture, or the default theme's while it is not generated.
engine::Sprite ModePicture(const std::string& folder, int type) {
  engine::Sprite picture = engine::Sprite::Load(folder + "/challenge_" + std::to_string(type));
  return picture.empty() ? engine::Sprite::Load(folder + "/506") : picture;
}

// ---------------------------------------------------------------- mode selector

// A mode button is wide and low: its block sits on the left and its name beside it, where
// stacked they would push the name onto the button's rim.
void PutIconBesideCaption(engine::Button& button, Vec2 size) {
  // Both parts are found by name and skipped if absent. On a button of 680 by 190 the icon spans
  // -299 to -27 and the caption -34 to 320, counted from the middle, so both stay inside the half
  // width of 340.
  GameObject* object = button.gameObject();
  if (GameObject* icon = object->Find("Icon")) {
    icon->transform().rect.anchoredPosition = {-size.x * 0.24f, 0.0f};
    icon->transform().rect.sizeDelta = {size.x * 0.4f, size.y * 0.72f};
  }
  if (GameObject* caption = object->Find("Caption")) {
    caption->transform().rect.anchoredPosition = {size.x * 0.21f, 0.0f};
    caption->transform().rect.sizeDelta = {size.x * 0.52f, size.y * 0.6f};
  }
}

SelectChallengePanel* BuildSelector(GameObject* layer) {
  kit::PopupFrame frame = kit::Popup(layer, "SelectChallengePanel", "Challenges", kSelectorSize);
  auto* selector = frame.panel->AddComponent<SelectChallengePanel>();
  // The popup has one close button, and it serves as the back button too.
  selector->closeButton = frame.close;
  selector->backButton = frame.close;
  // Pointers to the selector's own fields, so the loop can fill them by index. Their order, the
  // names and kModeColours must all follow the mode types.
  engine::Ref<engine::Button>* modes[] = {&selector->spaceMode, &selector->crowMode, &selector->ghostMode,
                                          &selector->spikeMode, &selector->oceanMode};
  const char* names[] = {"spaceMode", "crowMode", "ghostMode", "spikeMode", "oceanMode"};
  // Types count from 1 while the arrays count from 0. A larger kModeCount needs a further entry in
  // each of the three arrays, or the loop reads past their ends.
  for (int type = 1; type <= challenge_modes::kModeCount; ++type) {
    Color colour = kModeColours[type - 1];
    float y = kModeButtonTop - kModeButtonPitch * static_cast<float>(type - 1);
    *modes[type - 1] =
        kit::MenuButton(names[type - 1], frame.panel, {0.0f, y}, kModeButtonSize,
                        RoundBox(std::string("mode ") + names[type - 1], colour, Darker(colour)),
                        challenge_modes::TitleOf(type), kit::Icon(challenge_rules::BlockSkinOf(type)), 54.0f);
    PutIconBesideCaption(**modes[type - 1], kModeButtonSize);
    // Pushed once per type, so both lists hold the picture of a type at index type - 1.
    selector->bgs.push_back(ModePicture("Themes", type));
    selector->fountains.push_back(ModePicture("Fountains", type));
  }
  return selector;
}

// ---------------------------------------------------------------- level path

// A level step: a rounded tile in the mode's colour with its level number; the path tints
// and numbers each one.
void BuildStep(GameObject& root) {
  // The prefab's root comes in as a plain object and is made a rectangle before its size is set.
  root.transform().isRect = true;
  ui::SetRect(&root, {}, kStepSize);
  // White leaves the tile free to take any tint unchanged.
  ui::AddImage(&root, Color::White(),
               RoundBox("level step", Color::White(), {0.85f, 0.85f, 0.85f, 1.0f}, 300, 220, 50.0f));
  Label(&root, "Label", {0.0f, 0.0f}, kStepSize, "Lv. 1", 64.0f, Color::White());
  // Each step starts at the small size.
  root.transform().SetLocalScale({ChallengePanel::kSmallStepScale, ChallengePanel::kSmallStepScale, 1.0f});
}

void BuildPath(ChallengePanel& path, GameObject* card) {
  // The window clips the row of steps. It is 960 wide, so at full scale it has room for just over
  // three steps of 300.
  GameObject* window = ui::CreateUIObject("PathWindow", card, ui::kCenter, ui::kCenter, {0.0f, kPathY},
                                          {kCardSize.x - 40.0f, kStepSize.y + 20.0f});
  window->AddComponent<engine::RectMask2D>();
  path.holder = ui::CreateUIObject("Holder", window, ui::kCenter, ui::kCenter, {}, {kStepSize.x, kStepSize.y});
  // The prefab holds the build function, not a finished object, so BuildStep makes the content of
  // each step.
  path.step = std::make_shared<engine::Prefab>(engine::Prefab{"Step", BuildStep});
  // The panel gets the same width the steps are built with; the two must stay equal for the steps
  // to line up.
  path.stepSize = kStepSize.x;
  for (Color colour : kModeColours) path.stepColors.push_back(colour);
  kit::CapybaraFigures(card, "Preview", {0.0f, kPreviewY}, kPreviewSize, path.capy, path.acc, path.tool);
}

void BuildRewards(ChallengePanel& path, GameObject* card) {
  path.rewardHolder = ui::CreateUIObject("Rewards", card, ui::kCenter, ui::kCenter, {0.0f, kRewardsY},
                                         {kCardSize.x - 60.0f, kRewardSize.y + 70.0f});
  engine::Sprite taken = engine::Sprite::Load("UI/taken_mark");
  for (std::size_t k = 0; k < std::size(challenge_modes::kMilestoneLevels); ++k) {
    // Taking off 1.5 centres four slots: they stand at -330, -110, 110 and 330. Another number of
    // milestones needs another offset, half of one less than the count.
    float x = kRewardPitch * (static_cast<float>(k) - 1.5f);
    GameObject* slot = ui::CreateUIObject("Reward " + std::to_string(k), path.rewardHolder.get(), ui::kCenter,
                                          ui::kCenter, {x, 20.0f}, kRewardSize);
    ui::AddImage(slot, Color::White(),
                 RoundBox("reward slot", {1.0f, 1.0f, 1.0f, 1.0f}, {0.9f, 0.86f, 0.8f, 1.0f}, 130, 130, 30.0f));
    // Icons and collected marks are pushed once per slot, so index k means the same milestone in
    // both lists. The icon is created without a picture.
    path.rewardIcons.emplace_back(ui::CreateImage("Icon", slot, {}, {100.0f, 100.0f}));
    // A drawn green circle stands in when the mark's picture cannot be loaded.
    GameObject* mark = ui::CreateImage("Collected", slot, {40.0f, -40.0f}, {70.0f, 70.0f}, Color::White(),
                                       taken.empty() ? kit::Circle("collected", {0.3f, 0.75f, 0.35f, 1.0f}) : taken)
                           ->gameObject();
    // Hidden at first, so a reward does not look collected before the panel says so.
    mark->SetActive(false);
    path.collectedRewards.emplace_back(mark);
    Label(slot, "Level", {0.0f, -95.0f}, {200.0f, 56.0f}, "Lv. " + std::to_string(challenge_modes::kMilestoneLevels[k]),
          40.0f);
  }
}

void BuildPathButtons(ChallengePanel& path, GameObject* card, GameObject* area) {
  path.startButton =
      kit::MenuButton("startButton", card, {0.0f, kStartY}, {420.0f, 140.0f},
                      RoundBox("start", {0.45f, 0.85f, 0.4f, 1.0f}, {0.25f, 0.65f, 0.25f, 1.0f}), "Play", {}, 64.0f);
  path.closeBtn = kit::MenuButton("closeBtn", area, {0.0f, 0.0f}, {220.0f, 120.0f},
                                  RoundBox("back", {1.0f, 0.62f, 0.35f, 1.0f}, {0.9f, 0.42f, 0.2f, 1.0f}), "Back");
  // The button is created at the centre of the area and then anchored to its top left corner, so
  // it keeps its distance from that corner on any screen shape.
  engine::RectTransform& back = path.closeBtn->transform().rect;
  back.anchorMin = back.anchorMax = ui::kTopLeft;
  back.anchoredPosition = {150.0f, -150.0f};
  // Closing and going back share one button here as well.
  path.backButton = path.closeBtn;
  // The row is 700 wide. The input spans -320 to 60 and the button 110 to 330 from its middle,
  // which leaves a gap of 50 between them.
  GameObject* custom =
      ui::CreateUIObject("CustomStart", area, ui::kBottom, ui::kBottom, {0.0f, 200.0f}, {700.0f, 130.0f});
  path.input = ui::CreateInputField("input", custom, {-130.0f, 0.0f}, {380.0f, 120.0f}, "Level", 48.0f);
  path.customStartButton =
      kit::MenuButton("customStartButton", custom, {220.0f, 0.0f}, {220.0f, 120.0f},
                      RoundBox("go", {0.55f, 0.75f, 1.0f, 1.0f}, {0.35f, 0.55f, 0.9f, 1.0f}), "Go", {}, 52.0f);
}

ChallengePanel* BuildLevelPath(GameObject* layer) {
  GameObject* holder = ui::CreateStretched("ChallengePanelHolder", layer);
  // The dim sits beside the screen under the holder, not inside it, so switching the screen on
  // does not switch the dim on.
  ui::CreateDim(holder, 0.25f)->gameObject()->SetActive(false);
  GameObject* screen = ui::CreateStretched("ChallengePanel", holder);
  auto* path = screen->AddComponent<ChallengePanel>();
  // The card and the buttons go into the safe area, while the screen itself stays stretched over
  // the whole holder.
  GameObject* area = ui::CreateStretched("PathArea", screen);
  area->AddComponent<SafeArea>();
  GameObject* card =
      ui::CreateUIObject("panelHolder", area, ui::kBottom, ui::kBottom, {0.0f, ChallengePanel::kShownY}, kCardSize);
  // With the pivot at the bottom, the card's y is the height of its lower edge, which is what
  // kShownY sets.
  card->transform().rect.pivot = ui::kBottom;
  ui::AddImage(card, Color::White(), RoundBox("path card", kit::kCream, {0.98f, 0.88f, 0.72f, 1.0f}, 250, 250, 50.0f));
  path->panelHolder = card;
  GameObject* ribbon = ui::CreateUIObject("Ribbon", card, ui::kTop, ui::kTop, {0.0f, -10.0f}, {800.0f, 130.0f});
  ui::AddImage(ribbon, Color::White(), RoundBox("ribbon", {1.0f, 0.62f, 0.35f, 1.0f}, {0.9f, 0.42f, 0.2f, 1.0f}));
  path->title = Label(ribbon, "Title", {0.0f, 4.0f}, {800.0f, 120.0f}, "Challenge", 60.0f, Color::White());
  BuildPath(*path, card);
  BuildRewards(*path, card);
  BuildPathButtons(*path, card, area);
  // A child of the screen and not of the safe area, so it spans the full screen. It is fully
  // transparent and starts switched off.
  GameObject* cover = ui::CreateStretched("cover", screen);
  ui::AddImage(cover, Color::Clear());
  cover->SetActive(false);
  path->cover = cover;
  // Switched off last, once the whole tree is built and the panel's fields are set.
  screen->SetActive(false);
  return path;
}

}  // namespace

void BuildChallengeScreens(UIController& controller, GameObject* popupLayer) {
  // The path comes first because the selector keeps a reference to it.
  ChallengePanel* path = BuildLevelPath(popupLayer);
  SelectChallengePanel* selector = BuildSelector(popupLayer);
  selector->challengePanel = path;
  controller.selectChallengePanel = selector;
  controller.challengePanel = path;
}
