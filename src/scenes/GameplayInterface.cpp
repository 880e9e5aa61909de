/*
 * Builds the menus around the run and wires them into a single UIController.
 * BuildGameplayInterface finds or makes that controller, then creates the main, house, popup and
 * transition canvases, each with its own drawing order. The Build helpers create objects under the
 * layer they are given and write pointers into the panel or controller fields; they decide
 * placement and starting state, while behaviour stays with the panel components. Order matters
 * twice: within a canvas a later child draws above an earlier one, and the age panel and the
 * transition need the main and house layers to exist first.
 */
#include "scenes/GameplayInterface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "data/PlayerData.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/Prefab.h"
#include "engine/ScrollRect.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "scenes/ChallengeInterface.h"
#include "scenes/DailyInterface.h"
#include "scenes/EventInterface.h"
#include "scenes/HouseInterface.h"
#include "scenes/InterfaceKit.h"
#include "scenes/RankingInterface.h"
#include "scenes/RewardInterface.h"
#include "scenes/SettingsInterface.h"
#include "scenes/ShopInterface.h"
#include "scenes/StoreInterface.h"
#include "ui/AgePanel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/RankingBoard.h"
#include "ui/RateUsPopup.h"
#include "ui/SafeArea.h"
#include "ui/SettingPopup.h"
#include "ui/SharePopup.h"
#include "ui/TopbarPanel.h"
#include "ui/TransitionPanel.h"
#include "ui/TutPanel.h"
#include "ui/UIController.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::AddFigure;
using kit::BadgeButton;
using kit::CapybaraFigures;
using kit::Circle;
using kit::Icon;
using kit::kGold;
using kit::kInk;
using kit::Label;
using kit::MenuButton;
using kit::RoundBox;

// A higher order draws on top: the house (6) covers the main screen (5), popups (10) lie over
// both, and the transition (30) hides all of them while screens are swapped. A new canvas has to
// fit into this ladder.
constexpr int kMainOrder = 5;
constexpr int kHouseOrder = 6;
constexpr int kPopupOrder = 10;
constexpr int kTransitionOrder = 30;

// Where the world capybara stands on the canvas: the home screen's figure covers it exactly
// (150 canvas units per world unit, feet 2.2 units below the middle, 1.2 × 1 units). The
// world does not move with the banner, so the figure is placed on the whole canvas, not in
// the safe area.
constexpr Vec2 kHeroCentre{0.0f, -255.0f};
// Worked out from the scale above: the feet are at -2.2 × 150 = -330, and half the figure's height
// is 75, which gives the centre at -255. The width is 1.2 × 150 = 180. If the camera's view or the
// world capybara's place changes, both constants must follow.
constexpr Vec2 kHeroSize{180.0f, 150.0f};

// The home screen holds with and without the banner (which takes 180 of the 1920 canvas
// units at the foot): the menus hang from the top of the safe area and the play controls
// stand on its bottom, with the world capybara's place between them kept clear.
constexpr float kSideColumnTop = -420.0f;
constexpr float kSideColumnStep = 210.0f;
// The start button is 180 high and centred 140 above the bottom, so it spans 50 to 230. The boost
// buttons, also 180 high and centred at 340, span 250 to 430, which leaves 20 units between the
// two.
constexpr float kStartHeight = 140.0f;
constexpr float kBoostRowHeight = 340.0f;

GameObject* Canvas(const std::string& name, int order) { return ui::CreateCanvas(name, order); }

// Hangs an object from an anchor point of its parent (the top or bottom middle, a corner).
void Pin(GameObject* object, Vec2 anchor, Vec2 position) {
  // Setting both anchors to one point makes the position a plain offset from it. The size and
  // pivot are left alone, so this suits objects of fixed size; on a stretched one the stored size
  // would suddenly mean something else.
  engine::Transform& t = object->transform();
  t.rect.anchorMin = t.rect.anchorMax = anchor;
  t.rect.anchoredPosition = position;
}

// The full-screen layer that keeps its children out of the banner and the phone's cut-outs.
GameObject* SafeLayer(const std::string& name, GameObject* parent) {
  GameObject* layer = ui::CreateStretched(name, parent);
  layer->AddComponent<SafeArea>();
  return layer;
}

// ---------------------------------------------------------------- popups

// A screen that is not built yet: its frame, a "Coming soon" body and the close button.
template <typename T>
T* AddPlaceholderPopup(GameObject* layer, const std::string& name, const std::string& title) {
  kit::PopupFrame frame = kit::Popup(layer, name, title);
  engine::Vec2 size = frame.panel->transform().rect.sizeDelta;
  Label(frame.panel, "Body", {0.0f, 0.0f}, {size.x - 120.0f, size.y - 300.0f}, "Coming soon", 48.0f,
        {kInk.r, kInk.g, kInk.b, 0.55f});
  T* panel = frame.panel->AddComponent<T>();
  panel->closeBtn = frame.close;
  panel->backButton = frame.close;
  return panel;
}

// Later holders draw above earlier ones: a screen comes before the popups it opens (the
// shop before the reward panel, the reward panel before the unlock popup).
void BuildPopups(UIController& controller, GameObject* layer) {
  BuildSkinShop(controller, layer);
  BuildStore(controller, layer);
  BuildEventPanel(controller, layer);
  BuildRankingPanel(controller, layer);
  BuildChallengeScreens(controller, layer);
  // This builder returns its panel instead of filling the controller. The field must be set before
  // BuildPopups ends, because BuildGameplayInterface then gives the panel its two canvases without
  // a null check.
  controller.agePanel = BuildAgePanel(layer);
  BuildDailyPopups(controller, layer);
  BuildRewardPopups(controller, layer);
  controller.settingPopup = BuildSettingPopup(layer);
  controller.rateUsPopup = BuildRateUsPopup(layer);
  BuildProfilePopup(controller, layer);
  controller.sharePopup = BuildSharePopup(layer);
}

void BuildTutorial(UIController& controller, GameObject* layer) {
  GameObject* holder = ui::CreateStretched("TutPanelHolder", layer);
  // The dim comes first, so it lies under the hand and the hint. It is a sibling of the panel, not
  // a child, so the two are switched on and off separately.
  ui::CreateDim(holder, 0.5f)->gameObject()->SetActive(false);
  GameObject* panel = ui::CreateStretched("TutPanel", holder);
  GameObject* hand = ui::CreateUIObject("Hand", panel, ui::kCenter, ui::kCenter, {0.0f, -200.0f}, {250.0f, 300.0f});
  AddFigure(hand, "hand");
  Label(panel, "Hint", {0.0f, 150.0f}, {900.0f, 120.0f}, "Tap to jump!", 80.0f, Color::White());
  // Switched off before TutPanel is added, so the component starts on an inactive object. The home
  // screen and the transition cover follow the same order.
  panel->SetActive(false);
  controller.tutPanel = panel->AddComponent<TutPanel>();
}

// ---------------------------------------------------------------- top bar

void BuildTopbar(UIController& controller, GameObject* layer) {
  // The anchors span the parent's whole top edge, so a width of 0 means no more and no less than
  // the parent's width. The centre lies 80 below the edge and the height is 160, which puts the
  // bar flush with the top.
  GameObject* bar =
      ui::CreateUIObject("TopbarPanel", layer, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -80.0f}, {0.0f, 160.0f});
  auto* topbar = bar->AddComponent<TopbarPanel>();
  topbar->showAnim = false;
  topbar->ignoresBackKey = true;
  engine::Button* gold =
      MenuButton("goldBtn", bar, {0.0f, 0.0f}, {330.0f, 100.0f},
                 RoundBox("gold pill", {0.36f, 0.24f, 0.15f, 0.85f}, {0.25f, 0.16f, 0.1f, 0.85f}, 330, 110, 50.0f), "");
  ui::SetRect(gold->gameObject(), {-200.0f, 0.0f}, {330.0f, 100.0f});
  engine::Transform& t = gold->transform();
  // Moves the pill from the bar's middle to its right edge. Its centre is then 200 in from that
  // edge and half its width is 165, leaving a margin of 35.
  t.rect.anchorMin = t.rect.anchorMax = {1.0f, 0.5f};
  GameObject* coin =
      ui::CreateUIObject("Coin", gold->gameObject(), ui::kCenter, ui::kCenter, {-125.0f, 0.0f}, {96.0f, 96.0f});
  AddFigure(coin, "coin");
  topbar->goldTxt = Label(gold->gameObject(), "goldTxt", {30.0f, 0.0f}, {220.0f, 90.0f}, "0", 58.0f, kGold);
  topbar->goldBtn = gold;
  controller.topbarPanel = topbar;
}

// ---------------------------------------------------------------- home screen

// Child 0 is the locked look, child 1 the open one.
engine::Button* LockedButton(const std::string& name, GameObject* parent, Vec2 position, const std::string& caption,
                             const engine::Sprite& icon, const engine::Sprite& look) {
  constexpr Vec2 kSize{170.0f, 170.0f};
  GameObject* object = ui::CreateUIObject(name, parent, ui::kCenter, ui::kCenter, position, kSize);
  engine::Image* image = ui::AddImage(object, Color::White(), look);
  // The two looks must stay the first two children in this order, since they are told apart by
  // index; add new children after them. Both are left active here. The caption belongs to neither,
  // so it stays visible whichever look is shown.
  GameObject* locked = ui::CreateStretched("Locked", object);
  ui::CreateImage("Icon", locked, {0.0f, 16.0f}, {104.0f, 104.0f}, {0.35f, 0.35f, 0.35f, 0.8f}, icon);
  Label(locked, "Lock", {0.0f, 16.0f}, {120.0f, 80.0f}, "LOCK", 34.0f, Color::White());
  GameObject* open = ui::CreateStretched("Unlocked", object);
  ui::CreateImage("Icon", open, {0.0f, 16.0f}, {104.0f, 104.0f}, Color::White(), icon);
  Label(object, "Caption", {0.0f, -58.0f}, {220.0f, 50.0f}, caption, 32.0f);
  auto* button = object->AddComponent<engine::Button>();
  // The button is assembled by hand here, so the graphic that it tints or swaps has to be named
  // explicitly.
  button->targetGraphic = image;
  return button;
}

void BuildScoreBlock(HomeScreenPanel& home, GameObject* screen) {
  // The middle column is stacked tightly below the top edge: this card spans -215 to -445, the
  // country ranking -455 to -705, and the mode banners -710 to -830. Making one taller pushes it
  // into the next. Sideways, the widest of them reaches 310, short of the right-hand buttons,
  // which begin at 345.
  GameObject* card = ui::CreateUIObject("BestScore", screen, ui::kTop, ui::kTop, {0.0f, -330.0f}, {520.0f, 230.0f});
  ui::AddImage(card, Color::White(),
               RoundBox("score card", {1.0f, 1.0f, 1.0f, 0.8f}, {1.0f, 0.93f, 0.8f, 0.8f}, 260, 120, 50.0f));
  Label(card, "BestLabel", {0.0f, 65.0f}, {500.0f, 60.0f}, "BEST SCORE", 44.0f, {0.85f, 0.45f, 0.2f, 1.0f});
  home.highScoreTxt = Label(card, "highScoreTxt", {0.0f, -40.0f}, {500.0f, 130.0f}, "0", 120.0f, kInk);
}

void BuildProfile(HomeScreenPanel& home, GameObject* screen, const engine::Sprite& look) {
  engine::Button* profile = MenuButton("profileBtn", screen, {0.0f, 0.0f}, {150.0f, 150.0f}, look, "");
  Pin(profile->gameObject(), ui::kTopLeft, {110.0f, -90.0f});
  // The three figure fields of the home screen are passed by reference and filled in by this call,
  // so the avatar can be dressed later through them.
  CapybaraFigures(profile->gameObject(), "Avatar", {0.0f, -10.0f}, {140.0f, 116.0f}, home.skeAvatar, home.acc,
                  home.tool);
  home.profileBtn = profile;
  // Once pinned it spans -190 to -310 below the top: the gold bar ends at -160 and the first
  // button of the right column begins at -335.
  engine::Button* setting = MenuButton("settingBtn", screen, {0.0f, 0.0f}, {120.0f, 120.0f}, look, "",
                                       Circle("gear", {0.55f, 0.45f, 0.4f, 1.0f}, 96));
  // Under the gold counter, above the right-hand column.
  Pin(setting->gameObject(), ui::kTopRight, {-90.0f, -250.0f});
  Label(setting->gameObject(), "Gear", {0.0f, 12.0f}, {120.0f, 80.0f}, "=", 64.0f, Color::White());
  home.settingBtn = setting;
}

void BuildSideButtons(HomeScreenPanel& home, GameObject* screen) {
  engine::Sprite warm = RoundBox("side warm", {1.0f, 0.96f, 0.86f, 1.0f}, {0.99f, 0.84f, 0.6f, 1.0f});
  engine::Sprite cool = RoundBox("side cool", {0.92f, 0.97f, 1.0f, 1.0f}, {0.7f, 0.85f, 0.98f, 1.0f});
  constexpr float kLeft = -430.0f;
  constexpr float kRight = 430.0f;
  // Gives -420, -630, -840 and -1050 for rows 0 to 3. Buttons 170 high on a step of 210 leave 40
  // units between them.
  auto row = [](int index) { return kSideColumnTop - kSideColumnStep * static_cast<float>(index); };
  // Generic so that the pointer keeps its own type and can go straight into its field, whichever
  // helper made the button. The makers are given an empty position because Pin overwrites it.
  auto hang = [](auto* button, float x, float y) {
    Pin(button->gameObject(), ui::kTop, {x, y});
    return button;
  };
  home.dailyRewardBtn = hang(BadgeButton("dailyRewardBtn", screen, {}, warm, "Daily", Icon("cat_10")), kLeft, row(0));
  home.collectionBtn = hang(BadgeButton("collectionBtn", screen, {}, warm, "Skins", Icon("cat_2")), kLeft, row(1));
  home.shopBtn = hang(BadgeButton("shopBtn", screen, {}, warm, "Store", Icon("tofu_5")), kLeft, row(2));
  home.eventBtn = hang(BadgeButton("eventBtn", screen, {}, warm, "Event", Icon("501")), kLeft, row(3));
  home.cdEventTxt = Label(screen, "cdEventTxt", {}, {340.0f, 50.0f}, "", 30.0f, {0.85f, 0.3f, 0.1f, 1.0f});
  // Ends up at x = -380 and y = -1160, just under the event button. The text is much wider than
  // the button, so it is shifted 50 towards the middle of the screen.
  Pin(home.cdEventTxt->gameObject(), ui::kTop, {kLeft + 50.0f, row(3) - 110.0f});
  home.rankingBtn =
      hang(MenuButton("rankingBtn", screen, {}, {170.0f, 170.0f}, cool, "Ranks", Icon("cat_31")), kRight, row(0));
  home.shareBtn =
      hang(MenuButton("shareBtn", screen, {}, {170.0f, 170.0f}, cool, "Share", Icon("301")), kRight, row(1));
  home.challengeButton =
      hang(LockedButton("challengeButton", screen, {}, "Levels", Icon("tofu_7"), cool), kRight, row(2));
  home.capyHouseButton = hang(LockedButton("capyHouseButton", screen, {}, "House", Icon("502"), cool), kRight, row(3));
}

engine::Button* BoostButton(const std::string& name, GameObject* screen, Vec2 position, const std::string& caption,
                            const std::string& figure, engine::Ref<GameObject>& adsIcon) {
  engine::Sprite look = RoundBox("boost", {0.85f, 1.0f, 0.85f, 1.0f}, {0.45f, 0.8f, 0.5f, 1.0f});
  engine::Button* button = MenuButton(name, screen, position, {180.0f, 180.0f}, look, "");
  GameObject* picture =
      ui::CreateUIObject("Figure", button->gameObject(), ui::kCenter, ui::kCenter, {0.0f, 10.0f}, {140.0f, 140.0f});
  AddFigure(picture, figure);
  Label(button->gameObject(), "Caption", {0.0f, -70.0f}, {240.0f, 50.0f}, caption, 34.0f, kInk);
  GameObject* ad =
      ui::CreateUIObject("AdsIcon", button->gameObject(), ui::kCenter, ui::kCenter, {62.0f, 62.0f}, {80.0f, 56.0f});
  ui::AddImage(ad, Color::White(),
               RoundBox("ad mark", {1.0f, 0.85f, 0.3f, 1.0f}, {0.95f, 0.6f, 0.1f, 1.0f}, 80, 56, 20.0f));
  Label(ad, "Ad", {0.0f, 2.0f}, {80.0f, 56.0f}, "AD", 30.0f, Color::White());
  // An output parameter: it writes the mark into the home screen's own field, so that the mark can
  // be shown or hidden apart from the button.
  adsIcon = ad;
  return button;
}

void BuildPlayArea(UIController& controller, HomeScreenPanel& home, GameObject* screen) {
  // Both looks are kept on the home screen so that the start button can change with the mode. They
  // have to be made first, because the button is created with the classic one.
  home.classicStart = RoundBox("classic start", {0.55f, 0.9f, 0.35f, 1.0f}, {0.2f, 0.65f, 0.2f, 1.0f}, 520, 180, 80.0f);
  home.gravityStart =
      RoundBox("gravity start", {0.75f, 0.55f, 1.0f, 1.0f}, {0.45f, 0.25f, 0.8f, 1.0f}, 520, 180, 80.0f);
  home.startBtn = MenuButton("startBtn", screen, {}, {520.0f, 180.0f}, home.classicStart, "PLAY", {}, 90.0f);
  Pin(home.startBtn->gameObject(), ui::kBottom, {0.0f, kStartHeight});
  home.preShieldButton = BoostButton("preShieldButton", screen, {}, "Shield", "shield", home.preShieldAdsIcon);
  Pin(home.preShieldButton->gameObject(), ui::kBottom, {-330.0f, kBoostRowHeight});
  home.preRocketButton = BoostButton("preRocketButton", screen, {}, "Balloon", "balloon", home.preRocketAdsIcon);
  Pin(home.preRocketButton->gameObject(), ui::kBottom, {330.0f, kBoostRowHeight});
  engine::Button* swap = MenuButton(
      "swapModeButton", screen, {}, {300.0f, 100.0f},
      RoundBox("swap", {0.45f, 0.7f, 1.0f, 1.0f}, {0.2f, 0.45f, 0.85f, 1.0f}, 300, 110, 50.0f), "MODE", {}, 44.0f);
  Pin(swap->gameObject(), ui::kBottom, {0.0f, kBoostRowHeight});
  controller.swapModeButton = swap;
  // Each entry pairs a controller field, by address, with its text and colours, so one body builds
  // both banners and the last line of the loop fills the right field. The two take the same place
  // on the screen, and neither is hidden here: which one shows is for the code that handles the
  // mode.
  for (auto [banner, text, top, bottom] :
       {std::tuple{&controller.classicBanner, "CLASSIC MODE", Color{1.0f, 0.75f, 0.35f, 1.0f},
                   Color{0.95f, 0.5f, 0.15f, 1.0f}},
        std::tuple{&controller.gravityBanner, "GRAVITY MODE", Color{0.75f, 0.55f, 1.0f, 1.0f},
                   Color{0.45f, 0.25f, 0.8f, 1.0f}}}) {
    // The name comes from comparing addresses, so a third entry would be called gravityBanner
    // unless this line changes too.
    std::string name = banner == &controller.classicBanner ? "classicBanner" : "gravityBanner";
    // Between the country ranking and the capybara's place.
    GameObject* object = ui::CreateUIObject(name, screen, ui::kTop, ui::kTop, {0.0f, -770.0f}, {560.0f, 120.0f});
    ui::AddImage(object, Color::White(), RoundBox(name, top, bottom, 280, 70, 30.0f));
    Label(object, "Text", {0.0f, 2.0f}, {560.0f, 110.0f}, text, 60.0f, Color::White());
    *banner = object;
  }
}

engine::PrefabPtr RankingFigurePrefab() {
  return std::make_shared<engine::Prefab>(engine::Prefab{"RankingCapybara", [](GameObject& root) {
                                                           engine::Transform& t = root.transform();
                                                           // A prefab's root is not a rectangle yet. It needs
                                                           // to be one, with a size, before it can stand in a
                                                           // board's slot.
                                                           t.isRect = true;
                                                           t.rect.sizeDelta = {76.0f, 64.0f};
                                                           AddFigure(&root, "capybara", PlayerData::kStartingSkin);
                                                         }});
}

// The board's first child is its body, which hides while it is off the screen; the capybaras
// stand in the slots along its foot.
engine::PrefabPtr RankingBoardPrefab() {
  // Made once and captured by the build function, so the boards share one figure prefab and it
  // stays alive as long as the board prefab does.
  engine::PrefabPtr figure = RankingFigurePrefab();
  return std::make_shared<engine::Prefab>(engine::Prefab{
      "RankingBoard", [figure](GameObject& root) {
        engine::Transform& t = root.transform();
        t.isRect = true;
        t.rect.sizeDelta = {260.0f, 240.0f};
        auto* board = root.AddComponent<RankingBoard>();
        GameObject* body = ui::CreateStretched("Body", &root);
        ui::AddImage(body, Color::White(), RoundBox("board", {1.0f, 1.0f, 1.0f, 0.92f}, {0.95f, 0.9f, 0.82f, 0.92f}));
        board->rankTxt = Label(body, "Rank", {0.0f, 90.0f}, {240.0f, 50.0f}, "", 36.0f, {0.85f, 0.45f, 0.2f, 1.0f});
        board->flag = ui::CreateImage("Flag", body, {-60.0f, 35.0f}, {80.0f, 60.0f});
        board->countryTxt = Label(body, "Country", {50.0f, 35.0f}, {130.0f, 60.0f}, "", 40.0f);
        board->scoreTxt = Label(body, "Score", {0.0f, -20.0f}, {240.0f, 50.0f}, "", 36.0f);
        // The slots are centred at x = -80, 0 and 80, and at 76 wide they leave 4 units between
        // neighbours. They hang from the root and not from the body, so hiding the body does not
        // hide the capybaras.
        for (int i = 0; i < 3; ++i) {
          board->slots.emplace_back(ui::CreateUIObject("Slot" + std::to_string(i), &root, ui::kCenter, ui::kCenter,
                                                       {-80.0f + 80.0f * static_cast<float>(i), -80.0f},
                                                       {76.0f, 64.0f}));
        }
        board->figurePrefab = figure;
      }});
}

void BuildCountryRanking(HomeScreenPanel& home, GameObject* screen) {
  // Below the best score.
  ui::ScrollView view = ui::CreateScrollView("RankingScroll", screen, {}, {620.0f, 250.0f}, false);
  Pin(view.scroll->gameObject(), ui::kTop, {0.0f, -580.0f});
  // Lays the boards out in a row. A board is 260 wide, so two with the gap take 540 of the view's
  // 620 units, and the edge of a third shows that the row can be scrolled.
  auto* row = view.content->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 20.0f;
  home.rankingScroll = view.scroll;
  home.rankingBoardHolder = view.content;
  home.rankingBoardPrefab = RankingBoardPrefab();
}

HomeScreenPanel* BuildHome(UIController& controller, GameObject* layer) {
  GameObject* panel = ui::CreateStretched("HomeScreenPanel", layer);
  panel->SetActive(false);
  auto* home = panel->AddComponent<HomeScreenPanel>();
  home->showAnim = false;
  // Created before the safe layer, so the menus draw over the figure.
  CapybaraFigures(panel, "MainCharacter", kHeroCentre, kHeroSize, home->skeMainChar, home->skeMainAcc,
                  home->skeMainItem);
  GameObject* screen = SafeLayer("SafeArea", panel);
  BuildScoreBlock(*home, screen);
  BuildProfile(*home, screen, RoundBox("profile", {1.0f, 0.96f, 0.86f, 1.0f}, {0.99f, 0.84f, 0.6f, 1.0f}));
  BuildSideButtons(*home, screen);
  BuildCountryRanking(*home, screen);
  BuildPlayArea(controller, *home, screen);
  controller.homeScreenPanel = home;
  return home;
}

// ---------------------------------------------------------------- house layer and cover

GameObject* BuildHouseLayer(UIController& controller) {
  GameObject* house = Canvas("CapyHouseCanvas", kHouseOrder);
  ui::AddImage(house, {0.98f, 0.9f, 0.78f, 1.0f});
  // Switched off before its contents are built, so the house comes up inside an inactive layer.
  // The image above sits on the canvas object itself and is the backdrop that covers the main
  // screen.
  house->SetActive(false);
  BuildHouse(controller, house);
  return house;
}

void BuildTransition(UIController& controller, GameObject* mainLayer, GameObject* house) {
  GameObject* layer = Canvas("TransitionCanvas", kTransitionOrder);
  GameObject* cover = ui::CreateStretched("TransitionPanel", layer);
  ui::AddImage(cover, {0.98f, 0.86f, 0.62f, 1.0f});
  GameObject* figure = ui::CreateUIObject("Capybara", cover, ui::kCenter, ui::kCenter, {0.0f, 60.0f}, {480.0f, 400.0f});
  // Runs on unscaled time, so the figure keeps moving while the game's time is slowed or stopped.
  AddFigure(figure, "capybara", PlayerData::kStartingSkin, "run")->unscaledTime = true;
  Label(cover, "Loading", {0.0f, -260.0f}, {800.0f, 120.0f}, "Loading...", 72.0f);
  cover->SetActive(false);
  auto* transition = cover->AddComponent<TransitionPanel>();
  transition->showAnim = false;
  transition->mainCanvas = mainLayer;
  transition->capyHouseCanvas = house;
  controller.transitionPanel = transition;
}

engine::PrefabPtr GoldPrefab() {
  return std::make_shared<engine::Prefab>(engine::Prefab{"FlyingGold", [](GameObject& root) {
                                                           engine::Transform& t = root.transform();
                                                           t.isRect = true;
                                                           t.rect.sizeDelta = {80.0f, 80.0f};
                                                           AddFigure(&root, "coin");
                                                         }});
}

UIController* TheController() {
  // A controller that already exists is reused, so the run's screens and these menus end up in the
  // same one. Only when none is found does a new canvas get its own; without the first step there
  // could be two controllers, each knowing half of the interface.
  if (auto* found = engine::Engine::Current().FindObjectOfType<UIController>(true)) return found;
  return Canvas("UIController", 0)->AddComponent<UIController>();
}

}  // namespace

void BuildGameplayInterface() {
  UIController& controller = *TheController();
  GameObject* mainLayer = Canvas("MainCanvas", kMainOrder);
  BuildHome(controller, mainLayer);
  // Built after the home screen on the same canvas, so the gold counter stays above it. It gets a
  // safe layer of its own, outside the home panel, and so remains visible when that panel is
  // switched off.
  BuildTopbar(controller, SafeLayer("TopbarSafeArea", mainLayer));
  GameObject* house = BuildHouseLayer(controller);
  controller.capyHouseCanvas = house;
  GameObject* popups = Canvas("PopupCanvas", kPopupOrder);
  BuildPopups(controller, popups);
  controller.agePanel->mainCanvas = mainLayer;
  controller.agePanel->capyHouseCanvas = house;
  // Shares the popups' canvas and comes after them, which puts the tutorial on top of any popup.
  BuildTutorial(controller, popups);
  BuildTransition(controller, mainLayer, house);
  controller.goldPrefab = GoldPrefab();
}
