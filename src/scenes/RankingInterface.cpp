/*
 * Builds the leaderboard and the profile popup as hidden kit popups, adds the component that runs
 * each one, and stores that component on the UIController. FillRow is shared by the fixed
 * first-place row, the player's own row and the template for list rows, so a change there alters
 * all three. The builders only create controls and fill in references; names, scores and figures
 * start as placeholders for the panels to replace.
 */
#include "scenes/RankingInterface.h"

#include <memory>
#include <string>

#include "data/PlayerData.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Prefab.h"
#include "engine/ScrollRect.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "engine/VerticalLayoutGroup.h"
#include "scenes/InterfaceKit.h"
#include "ui/ProfilePopup.h"
#include "ui/RankingItem.h"
#include "ui/RankingPanel.h"
#include "ui/UIController.h"

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::kInk;
using kit::Label;
using kit::RoundBox;

// Centred and at most 1560 tall, the leaderboard stays clear of the banner at the foot.
constexpr Vec2 kPanelSize{980.0f, 1540.0f};
// Leaves 40 free on each side of the 980 wide panel. The offsets inside FillRow are fixed numbers
// chosen for this width, so changing it means placing them again.
constexpr float kRowWidth = 900.0f;
constexpr float kRowHeight = 150.0f;
// Heights are centred on their y, and the bands must not overlap. The top row covers 465 to 655,
// the list -440 to 440, the own row -600 to -450 and the share button -707 to -623, with the panel
// ending at -770. Making one taller means moving its neighbours.
constexpr float kTopRowY = 560.0f;
constexpr float kTopRowHeight = 190.0f;
constexpr float kListY = 0.0f;
constexpr float kListHeight = 880.0f;
constexpr float kSelfRowY = -525.0f;
constexpr float kSelfRowHeight = 150.0f;
constexpr float kShareY = -665.0f;

// Names come from other players: shown as typed, never read as tags.
engine::Text* PlainLabel(GameObject* parent, const std::string& name, Vec2 position, Vec2 size, float fontSize) {
  engine::Text* text = Label(parent, name, position, size, "", fontSize, kInk);
  text->richText = false;
  return text;
}

// The order is gold, silver, bronze, starting at index 0; keep it when replacing a picture.
std::vector<engine::Sprite> Medals() {
  return {kit::Circle("medal gold", {1.0f, 0.8f, 0.2f, 1.0f}, 96),
          kit::Circle("medal silver", {0.8f, 0.82f, 0.86f, 1.0f}, 96),
          kit::Circle("medal bronze", {0.85f, 0.55f, 0.3f, 1.0f}, 96)};
}

// One row's controls on root, laid out across its width: place (over the medal), capybara,
// flag, nickname and score.
RankingItem* FillRow(GameObject& root, float height, const engine::Sprite& look, bool withMedal) {
  ui::AddImage(&root, Color::White(), look);
  auto* item = root.AddComponent<RankingItem>();
  // A row without a medal leaves both medal fields as the component set them, and shows its place
  // as text only.
  if (withMedal) {
    item->medal = ui::CreateImage("Medal", &root, {-380.0f, 0.0f}, {96.0f, 96.0f});
    item->medalSprites = Medals();
  }
  // Created after the medal so that the number is the later sibling and lies on top of it.
  item->rankTxt = Label(&root, "Rank", {-378.0f, 0.0f}, {140.0f, 80.0f}, "", 32.0f, kInk);
  // The figure spans -305 to -165, the flag -155 to -75, the name -65 to 245 and the score 250 to
  // 440. With gaps of 5 to 10 between them, widening one pushes into the next.
  GameObject* figure =
      ui::CreateUIObject("Capybara", &root, ui::kCenter, ui::kCenter, {-235.0f, 0.0f}, {140.0f, height - 30.0f});
  item->capybara = kit::AddFigure(ui::CreateStretched("Body", figure), "capybara", PlayerData::kStartingSkin, "main");
  item->accessory =
      kit::AddFigure(ui::CreateStretched("Accessory", figure), "accessory", PlayerData::kStartingAccessory, "main");
  item->tool = kit::AddFigure(ui::CreateStretched("Tool", figure), "tool", PlayerData::kStartingTool, "main");
  item->flag = ui::CreateImage("Flag", &root, {-115.0f, 0.0f}, {80.0f, 60.0f});
  item->nameTxt = PlainLabel(&root, "Name", {90.0f, 0.0f}, {310.0f, height - 20.0f}, 38.0f);
  item->scoreTxt = Label(&root, "Score", {345.0f, 0.0f}, {190.0f, 80.0f}, "", 44.0f, {0.85f, 0.45f, 0.2f, 1.0f});
  return item;
}

// The function inside captures nothing, so it can run long after the builder has returned. It sets
// the root's size itself because the root is handed in, not made by CreateUIObject as in FixedRow.
engine::PrefabPtr RowTemplate() {
  return std::make_shared<engine::Prefab>(engine::Prefab{
      "RankingRow", [](GameObject& root) {
        root.transform().isRect = true;
        root.transform().rect.sizeDelta = {kRowWidth, kRowHeight};
        FillRow(root, kRowHeight,
                RoundBox("ranking row", {1.0f, 1.0f, 1.0f, 0.95f}, {0.97f, 0.93f, 0.86f, 0.95f}, 300, 60, 24.0f), true);
      }});
}

RankingItem* FixedRow(GameObject* panel, const std::string& name, float y, float height, const engine::Sprite& look,
                      bool withMedal) {
  GameObject* row = ui::CreateUIObject(name, panel, ui::kCenter, ui::kCenter, {0.0f, y}, {kRowWidth, height});
  return FillRow(*row, height, look, withMedal);
}

// Returns the scroll view's content, not the view, because rows must be added there to be stacked
// and scrolled. A row of 150 plus the spacing of 12 takes 162, so about five whole rows fit into
// the height of 880.
GameObject* BuildList(GameObject* panel) {
  ui::ScrollView view = ui::CreateScrollView("RankingList", panel, {0.0f, kListY}, {kRowWidth, kListHeight});
  auto* column = view.content->AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = 12.0f;
  return view.content;
}

}  // namespace

void BuildRankingPanel(UIController& controller, GameObject* popupLayer) {
  kit::PopupFrame frame = kit::Popup(popupLayer, "RankingPanel", "Leaderboard", kPanelSize);
  GameObject* panel = frame.panel;
  // Popup has already hidden the panel, so the component is added and its fields are filled while
  // the panel is inactive.
  auto* ranking = panel->AddComponent<RankingPanel>();
  ranking->closeBtn = frame.close;
  // The same button serves as close and back, so both ways out lead to one control.
  ranking->backButton = frame.close;
  ranking->top1 =
      FixedRow(panel, "Top1", kTopRowY, kTopRowHeight,
               RoundBox("ranking top", {1.0f, 0.9f, 0.5f, 1.0f}, {0.98f, 0.75f, 0.3f, 1.0f}, 300, 64, 24.0f), true);
  ranking->topOtherContainer = BuildList(panel);
  // Shares the list's centre and is made after it, so the hint lies over the list area.
  ranking->emptyHint = Label(panel, "EmptyHint", {0.0f, kListY}, {kRowWidth, 200.0f}, RankingPanel::kEmptyText, 44.0f,
                             {kInk.r, kInk.g, kInk.b, 0.6f});
  ranking->rowTemplate = RowTemplate();
  ranking->self =
      FixedRow(panel, "Self", kSelfRowY, kSelfRowHeight,
               RoundBox("ranking self", {0.85f, 0.95f, 1.0f, 1.0f}, {0.6f, 0.8f, 0.98f, 1.0f}, 300, 54, 24.0f), false);
  ranking->shareBtn =
      kit::MenuButton("shareBtn", panel, {0.0f, kShareY}, {300.0f, 84.0f},
                      RoundBox("ranking share", {0.55f, 0.9f, 0.35f, 1.0f}, {0.2f, 0.65f, 0.2f, 1.0f}, 320, 100, 45.0f),
                      "SHARE", {}, 44.0f);
  controller.rankingPanel = ranking;
}

void BuildProfilePopup(UIController& controller, GameObject* popupLayer) {
  kit::PopupFrame frame = kit::Popup(popupLayer, "ProfilePopup", "Profile");
  GameObject* panel = frame.panel;
  auto* profile = panel->AddComponent<ProfilePopup>();
  profile->closeBtn = frame.close;
  profile->backButton = frame.close;
  // Fills the three figure fields of the popup directly through the references.
  kit::CapybaraFigures(panel, "Capybara", {0.0f, 180.0f}, {320.0f, 270.0f}, profile->skeChar, profile->skeAcc,
                       profile->skeTool);
  Label(panel, "NicknameLabel", {0.0f, -20.0f}, {700.0f, 70.0f}, "Nickname", 46.0f, kInk);
  engine::InputField* field =
      ui::CreateInputField("nicknameField", panel, {0.0f, -120.0f}, {680.0f, 110.0f}, "Your nickname", 40.0f);
  // A nickname is plain text here too, so tags typed into it show as characters, as they do in the
  // leaderboard rows.
  field->textComponent->richText = false;
  profile->nicknameField = field;
  // A fixed text that is not tied to any constant; if the accepted length changes, it has to be
  // edited by hand.
  Label(panel, "Rule", {0.0f, -220.0f}, {700.0f, 60.0f}, "3 to 18 characters", 36.0f, {kInk.r, kInk.g, kInk.b, 0.6f});
  profile->okBtn = kit::MenuButton(
      "okBtn", panel, {0.0f, -360.0f}, {340.0f, 130.0f},
      RoundBox("profile ok", {0.55f, 0.9f, 0.35f, 1.0f}, {0.2f, 0.65f, 0.2f, 1.0f}, 340, 140, 60.0f), "OK", {}, 64.0f);
  controller.profilePopup = profile;
}
