/*
 * Drives the skin shop the way a player does and checks three things after each tap: what the
 * cells show, what the player's record holds and what the run was told to wear. Most tests pass a
 * small catalogue and collection to the fixture, open the shop, tap cells by name and read the
 * results. An item's state comes from its entry in the collection, while the worn item comes from
 * one record field per type. The last test loads the real "Gameplay" scene instead, so that the
 * capybara, the blocks, the background and the home screen react themselves.
 */
#include "SkinShopFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonGraphic.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "run/Block.h"
#include "run/Character.h"
#include "run/GameController.h"
#include "scenes/Scenes.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/PageSwiper.h"
#include "ui/TopbarPanel.h"

namespace {

using Status = SaveDataItem::ItemStatus;

// Counts direct children only, and by their state in the hierarchy, so the result is 0 whenever
// the parent itself is hidden.
int ActiveChildren(const engine::GameObject* parent) {
  int count = 0;
  for (const auto& child : parent->children()) count += child->activeInHierarchy() ? 1 : 0;
  return count;
}

// ---------------------------------------------------------------- pages

class SkinShopPagesTest : public SkinShopTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SkinShopPagesTest, SixteenItemsMakeAPageAndTheDotsFollowThePages) {
  auto [items, pages] = GetParam();
  // The single theme gives the second tab a page count of 1, which differs from the skins' count
  // in the 17 and 33 cases and so shows that the tab switch rebuilt the pages.
  std::vector<ItemData> catalogue = Skins(items);
  catalogue.push_back(Item(500, "500", ItemType::Theme));
  BuildShop(catalogue, {});
  Open();
  PageSwiper* swiper = shop->pageItem.get();
  ASSERT_NE(swiper, nullptr);
  EXPECT_EQ(swiper->pageCount(), pages) << items << " skins";
  EXPECT_EQ(ActiveChildren(shop->tabPointsTrf.get()), pages);
  EXPECT_EQ(swiper->listPoint.size(), static_cast<std::size_t>(pages));
  EXPECT_EQ(shop->itemsUI[0].size(), static_cast<std::size_t>(items));
  EXPECT_EQ(Shown(swiper->nextBtn->gameObject()), pages > 1);
  EXPECT_FALSE(Shown(swiper->prevBtn->gameObject()));
  swiper->Next();
  // With a single page Next has nowhere to go and the index stays at 0; with two or three it moves
  // to 1.
  EXPECT_EQ(swiper->possisi, pages > 1 ? 1 : 0);
  EXPECT_EQ(swiper->listPoint[static_cast<std::size_t>(swiper->possisi)]->sprite, swiper->selectedPoint)
      << "the dots follow the arrows";

  // The theme tab has one page of its own; the skins' pages and dots go away.
  SelectTab(ItemType::Theme);
  EXPECT_EQ(swiper->pageCount(), 1);
  EXPECT_EQ(swiper->possisi, 0);
  EXPECT_EQ(ActiveChildren(shop->tabPointsTrf.get()), 1);
  EXPECT_FALSE(Shown(swiper->nextBtn->gameObject()));
}

// The counts sit on the edges of a 16-cell page: 16 fills one exactly, 17 needs a second for its
// last item, and 33 is two full pages and one item more.
INSTANTIATE_TEST_SUITE_P(Counts, SkinShopPagesTest,
                         ::testing::Values(std::pair{1, 1}, std::pair{16, 1}, std::pair{17, 2}, std::pair{33, 3}));

TEST_F(SkinShopTest, ATypeWithoutItemsMakesNoPagesAndItsTabShowsNothing) {
  BuildShop(Skins(3), {});
  Open();
  // An empty type has no key in the map at all. The check uses count, since operator[] would add
  // the missing key.
  EXPECT_EQ(shop->itemsUI.count(SkinPanel::TypeIndex(ItemType::Theme)), 0u);
  SelectTab(ItemType::Theme);
  EXPECT_EQ(shop->pageItem->pageCount(), 0);
  EXPECT_FALSE(Shown(shop->pageItem->nextBtn->gameObject()));
  shop->OnBtnRdClicked();
  EXPECT_TRUE(worn.empty());
}

// ---------------------------------------------------------------- cells

TEST_F(SkinShopTest, CellsShowLockedUnlockedClaimedAndWornApart) {
  // cat_5 has no entry, which is what makes it locked. cat_1 and cat_2 are both HasUsed, yet only
  // cat_1 is expected to be selected: selection follows the worn skin in the record, not the
  // status.
  BuildShop(Skins(5), {Entry(1, "cat_1", Status::HasUsed), Entry(2, "cat_2", Status::HasUsed),
                       Entry(3, "cat_3", Status::HasClaim), Entry(4, "cat_4", Status::HasUnlocked)});
  Open();
  struct Look {
    const char* name;
    // The badge marks anything that waits for the player, so both the claimed and the unlocked
    // item have it. The ad mark is for the unlocked item alone, and the selection frame for the
    // worn one.
    bool locked, adMark, badge, selected;
  };
  for (Look look : {Look{"cat_1", false, false, false, true}, Look{"cat_2", false, false, false, false},
                    Look{"cat_3", false, false, true, false}, Look{"cat_4", false, true, true, false},
                    Look{"cat_5", true, false, false, false}}) {
    ItemUI* cell = Cell(look.name);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->gameObject()->name(), look.name);
    EXPECT_EQ(Shown(cell->lockIcon.get()), look.locked) << look.name;
    EXPECT_EQ(Shown(cell->adsIcon.get()), look.adMark) << look.name;
    EXPECT_EQ(Shown(cell->notifiIcon.get()), look.badge) << look.name;
    EXPECT_EQ(cell->ShowsSelected(), look.selected) << look.name;
    EXPECT_TRUE(Shown(cell->icon->gameObject())) << look.name;
  }
  EXPECT_TRUE(TabBadge(ItemType::PlayerSkin));
}

TEST_F(SkinShopTest, TappingAnOwnedItemPutsItOnAndClearsItsBadgeThenTheTabsBadge) {
  // Two claimed skins are needed to see the tab's badge outlive the first tap and go out with the
  // second. The claimed tofu skin shows that this leaves the other tab's badge on.
  BuildShop({Item(1, "cat_1", ItemType::PlayerSkin), Item(2, "cat_2", ItemType::PlayerSkin),
             Item(3, "cat_3", ItemType::PlayerSkin), Item(101, "tofu_1", ItemType::TofuSkin)},
            {Entry(1, "cat_1", Status::HasUsed), Entry(2, "cat_2", Status::HasClaim),
             Entry(3, "cat_3", Status::HasClaim), Entry(101, "tofu_1", Status::HasClaim, ItemType::TofuSkin)});
  Open();
  ASSERT_TRUE(TabBadge(ItemType::PlayerSkin));

  Tap("cat_2");
  EXPECT_EQ(data->playerData.PLAYER_SKIN, "cat_2");
  ASSERT_EQ(worn.size(), 1u);
  EXPECT_EQ(worn[0], std::pair(ItemType::PlayerSkin, std::string("cat_2")));
  // The first wearing turns HasClaim into HasUsed, and that status change is what takes the badge
  // off the cell.
  EXPECT_EQ(RecordStatus(2), Status::HasUsed);
  EXPECT_FALSE(Shown(Cell("cat_2")->notifiIcon.get()));
  EXPECT_TRUE(Cell("cat_2")->ShowsSelected());
  EXPECT_FALSE(Cell("cat_1")->ShowsSelected());
  EXPECT_EQ(shop->curItemClicked.get(), Cell("cat_2"));
  EXPECT_TRUE(TabBadge(ItemType::PlayerSkin)) << "cat_3 is still waiting";

  Tap("cat_3");
  EXPECT_EQ(data->playerData.PLAYER_SKIN, "cat_3");
  EXPECT_FALSE(TabBadge(ItemType::PlayerSkin));
  EXPECT_TRUE(TabBadge(ItemType::TofuSkin)) << "other tabs keep their badges";
  EXPECT_FALSE(Cell("cat_2")->ShowsSelected());

  // The worn, selected cell again: nothing happens.
  Tap("cat_3");
  // Two entries, for cat_2 and cat_3: the repeated tap on cat_3 must not reach the run a third
  // time.
  EXPECT_EQ(worn.size(), 2u);
  // A worn item tapped again after another: it is put on again, without a status change.
  Tap("cat_1");
  EXPECT_EQ(data->playerData.PLAYER_SKIN, "cat_1");
  EXPECT_EQ(RecordStatus(1), Status::HasUsed);
}

TEST_F(SkinShopTest, EachTypeIsWornThroughItsOwnRecordField) {
  // One claimed item per type, so that each tap can change only its own field, and a type written
  // to the wrong field shows up below as a wrong name.
  BuildShop(
      {Item(1, "cat_2", ItemType::PlayerSkin), Item(101, "tofu_4", ItemType::TofuSkin),
       Item(301, "301", ItemType::AccessorySkin), Item(502, "502", ItemType::Theme),
       Item(1003, "1003", ItemType::Item)},
      {Entry(1, "cat_2", Status::HasClaim), Entry(101, "tofu_4", Status::HasClaim, ItemType::TofuSkin),
       Entry(301, "301", Status::HasClaim, ItemType::AccessorySkin),
       Entry(502, "502", Status::HasClaim, ItemType::Theme), Entry(1003, "1003", Status::HasClaim, ItemType::Item)});
  Open();
  for (auto [type, name] : {std::pair{ItemType::PlayerSkin, "cat_2"}, std::pair{ItemType::TofuSkin, "tofu_4"},
                            std::pair{ItemType::AccessorySkin, "301"}, std::pair{ItemType::Theme, "502"},
                            std::pair{ItemType::Item, "1003"}}) {
    SelectTab(type);
    Tap(name);
  }
  const PlayerData& record = data->playerData;
  EXPECT_EQ(record.PLAYER_SKIN, "cat_2");
  EXPECT_EQ(record.TOFU_SKIN, "tofu_4");
  EXPECT_EQ(record.ACCESSORY_SKIN, "301");
  EXPECT_EQ(record.THEME, "502");
  EXPECT_EQ(record.TOOL, "1003");
  ASSERT_EQ(worn.size(), 5u);
  // The taps are recorded in order, so index 4 is the fifth and last one, the item of type Item.
  EXPECT_EQ(worn[4], std::pair(ItemType::Item, std::string("1003")));
  // Cell searches the cells of all tabs, so the selection is also checked in the tabs that are
  // hidden by now.
  for (const char* name : {"cat_2", "tofu_4", "301", "502", "1003"}) {
    EXPECT_TRUE(Cell(name)->ShowsSelected()) << name << " is worn";
  }
}

TEST_F(SkinShopTest, AThemeWithId506ShowsWornWhenThemeIs506) {
  // Both themes have the same status, which leaves the record's THEME field as the only thing that
  // can tell the worn one apart.
  BuildShop({Item(500, "500", ItemType::Theme), Item(506, "506", ItemType::Theme)},
            {Entry(500, "500", Status::HasUsed, ItemType::Theme), Entry(506, "506", Status::HasUsed, ItemType::Theme)});
  data->playerData.THEME = "506";
  Open();
  EXPECT_TRUE(Cell("506")->ShowsSelected());
  EXPECT_FALSE(Cell("500")->ShowsSelected());
  // Reopening refreshes every cell from the record.
  shop->Hide();
  // Changed while the shop is closed and without a tap, so only the refresh on opening can move
  // the selection from 506 to 500.
  data->playerData.THEME = "500";
  Open();
  EXPECT_TRUE(Cell("500")->ShowsSelected());
  EXPECT_FALSE(Cell("506")->ShowsSelected());
}

TEST_F(SkinShopTest, AnUnlockedItemTakenElsewhereIsPutOnByTheCellsOwnTap) {
  BuildShop(Skins(2), {Entry(1, "cat_1", Status::HasUsed), Entry(2, "cat_2", Status::HasUnlocked)});
  Open();
  Tap("cat_2");
  EXPECT_TRUE(worn.empty()) << "an unlocked item is offered, not worn";
  EXPECT_EQ(RecordStatus(2), Status::HasUnlocked);
  // The unlock popup raises the entry in place, then taps the cell.
  data->playerData.collections[1].status = Status::HasClaim;
  // The handler is called directly and no frame runs afterwards, so the item must be put on within
  // the call. The cell also has to read the status from the record at that moment: the one it had
  // when the shop opened was still HasUnlocked.
  Cell("cat_2")->OnBtnItemClicked();
  EXPECT_EQ(data->playerData.PLAYER_SKIN, "cat_2");
  EXPECT_EQ(RecordStatus(2), Status::HasUsed);
}

// ---------------------------------------------------------------- random

TEST_F(SkinShopTest, RandomButtonWithNothingOwnedInTheTabDoesNothing) {
  // The theme tab holds one locked and one merely unlocked item, and neither counts as owned. The
  // owned cat_1 is in another tab and must not be picked from here.
  BuildShop(
      {Item(1, "cat_1", ItemType::PlayerSkin), Item(500, "500", ItemType::Theme), Item(501, "501", ItemType::Theme)},
      {Entry(1, "cat_1", Status::HasUsed), Entry(501, "501", Status::HasUnlocked, ItemType::Theme)});
  Open();
  SelectTab(ItemType::Theme);
  std::string theme = data->playerData.THEME;
  shop->rdBtn->Click();
  EXPECT_TRUE(worn.empty());
  EXPECT_EQ(data->playerData.THEME, theme);
}

TEST_F(SkinShopTest, RandomButtonWearsAnOwnedItemOfTheTabAndKeepsItsStatus) {
  BuildShop(Skins(6), {Entry(1, "cat_1", Status::HasUsed), Entry(4, "cat_4", Status::HasClaim),
                       Entry(5, "cat_5", Status::HasUnlocked)});
  Open();
  // The pick is random, so the click is repeated; each round has to land on one of the two owned
  // skins, never on the unlocked cat_5 or the locked ones.
  for (int round = 0; round < 12; ++round) {
    shop->rdBtn->Click();
    Step(1);
    ASSERT_FALSE(worn.empty());
    // This refers into the worn vector, which can move its contents when the next click adds to
    // it, so the name is fetched again in each round.
    const std::string& name = worn.back().second;
    EXPECT_TRUE(name == "cat_1" || name == "cat_4") << name;
    EXPECT_EQ(data->playerData.PLAYER_SKIN, name);
    // The grid follows: the worn cell is the selected one, so the other can be tapped.
    EXPECT_EQ(shop->curItemClicked.get(), Cell(name));
    EXPECT_FALSE(Cell(name == "cat_1" ? "cat_4" : "cat_1")->ShowsSelected());
  }
  // Unlike a tap, a random pick leaves a claimed item claimed, so its badge still waits for the
  // player.
  EXPECT_EQ(RecordStatus(4), Status::HasClaim);
  EXPECT_EQ(RecordStatus(5), Status::HasUnlocked);
}

// ---------------------------------------------------------------- the hint

TEST_F(SkinShopTest, TheHintOfEachUnlockTypeShowsItsTextBarOrStoreButton) {
  struct Case {
    ItemUnlockType unlock;
    int count;
    const char* text;
    bool bar;
    float fill;
    bool store;
  };
  // The fills follow from the record set below: 25 of 100 points is 0.25, 500 of 200 is capped at
  // 1.0, and 1 of 4 login days is 0.25. The Event case comes after one with a text, so a hint left
  // over from the item before would be noticed.
  const Case cases[] = {
      {ItemUnlockType::HighestScore, 100, "Reach 100 score to unlock", true, 0.25f, false},
      {ItemUnlockType::TotalScore, 200, "Reach 200 total score to unlock", true, 1.0f, false},
      {ItemUnlockType::DailyLogin, 4, " Login 4 day to unlock", true, 0.25f, false},
      {ItemUnlockType::Collect, 0, "Unlock randomly while playing", false, 0.0f, false},
      {ItemUnlockType::Shop, 0, "", false, 0.0f, true},
      {ItemUnlockType::Hotel, 0, "Coming soon...", false, 0.0f, false},
      {ItemUnlockType::Challenge, 3, "Complete challenges to unlock", false, 0.0f, false},
      // No hint at all, not the previous item's.
      {ItemUnlockType::Event, 0, "", false, 0.0f, false},
  };
  std::vector<ItemData> catalogue;
  for (const Case& c : cases) {
    // Numbers from 1 match the "cat_" names that have icons, and the loop below rebuilds the same
    // names from k + 1.
    int k = static_cast<int>(catalogue.size()) + 1;
    catalogue.push_back(Item(k, "cat_" + std::to_string(k), ItemType::PlayerSkin, c.unlock, c.count));
  }
  BuildShop(catalogue, {});
  data->playerData.highScore = 25;
  data->playerData.totalScore = 500;
  data->playerData.dayLoginCount = 1;
  Open();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    std::string name = "cat_" + std::to_string(k + 1);
    Tap(name);
    SCOPED_TRACE(name);
    ASSERT_TRUE(shop->IsInfoShowing());
    EXPECT_FALSE(Shown(shop->mainPanel.get()));
    EXPECT_EQ(shop->itemNameTxt->text, "Item " + name);
    EXPECT_TRUE(Shown(shop->icon->gameObject()));
    bool textShown = Shown(shop->descriptionTxt->gameObject());
    // An empty expected text means that the label itself is hidden, not that it is shown blank.
    EXPECT_EQ(textShown, std::string(c.text) != "");
    if (textShown) {
      EXPECT_EQ(shop->descriptionTxt->text, c.text);
    }
    EXPECT_EQ(Shown(shop->processImg->gameObject()), c.bar);
    if (c.bar) {
      EXPECT_FLOAT_EQ(shop->processImg->fillAmount, c.fill);
    }
    EXPECT_EQ(Shown(shop->buyFromShopBtn->gameObject()), c.store);
    // Closes just the hint, so the next case starts from the grid again.
    shop->closeBtn->Click();
    Step(1);
  }
  // None of the catalogue's items has an entry, so all eight are locked and no tap may reach the
  // run.
  EXPECT_TRUE(worn.empty());
}

TEST_F(SkinShopTest, CloseLeavesTheHintFirstThenTheShop) {
  BuildShop(Skins(2), {Entry(1, "cat_1", Status::HasUsed)});
  Open();
  // The second round taps the cell that was clicked last. The rule that a repeated tap does
  // nothing holds for a worn item and must not swallow the hint of a locked one.
  for (int time = 0; time < 2; ++time) {
    Tap("cat_2");
    ASSERT_TRUE(shop->IsInfoShowing()) << "a locked item shows its hint every time";
    shop->closeBtn->Click();
    Step(1);
    EXPECT_FALSE(shop->IsInfoShowing());
    EXPECT_TRUE(Shown(shop->mainPanel.get()));
    EXPECT_TRUE(shop->IsShowing());
  }
  // The back key takes the same way.
  Tap("cat_2");
  // PressBack returns true when something took the key: the first press is used up by the hint,
  // the second closes the shop.
  EXPECT_TRUE(ui->PressBack());
  Step(1);
  EXPECT_TRUE(shop->IsShowing());
  EXPECT_FALSE(shop->IsInfoShowing());
  EXPECT_TRUE(ui->PressBack());
  Step(1);
  EXPECT_FALSE(shop->IsShowing());
}

TEST_F(SkinShopTest, TheStoreButtonLeavesForTheStoreAndTheShopReopensOnItsGrid) {
  BuildShop({Item(1, "cat_1", ItemType::PlayerSkin, ItemUnlockType::Shop, 0)}, {});
  Open();
  Tap("cat_1");
  ASSERT_TRUE(Shown(shop->buyFromShopBtn->gameObject()));
  shop->buyFromShopBtn->Click();
  Step(1);
  // Counts calls of the shop's showStore callback, which the fixture replaces, as there is no
  // store on this canvas.
  EXPECT_EQ(storeOpened, 1);
  EXPECT_FALSE(shop->IsShowing());
  Open();
  EXPECT_FALSE(shop->IsInfoShowing());
  EXPECT_TRUE(Shown(shop->mainPanel.get()));
}

// ---------------------------------------------------------------- outside input

TEST_F(SkinShopTest, RecordEntriesTheCatalogueLacksAndMissingIconsBreakNothing) {
  std::vector<std::string> errors;
  // Keeps error lines only, so that the missing picture's report can be counted below without
  // other log output.
  engine::Log::SetObserver([&](engine::Log::Level level, std::string_view line) {
    if (level == engine::Log::Level::Error) errors.emplace_back(line);
  });
  BuildShop({Item(1, "cat_1", ItemType::PlayerSkin), Item(2, "no_such_picture", ItemType::PlayerSkin)},
            {Entry(1, "cat_1", Status::HasUsed), Entry(9999, "cat_9999", Status::HasClaim),
             Entry(2, "no_such_picture", Status::HasClaim)});
  data->playerData.PLAYER_SKIN = "cat_1";
  Open();
  ItemUI* bare = Cell("no_such_picture");
  ASSERT_NE(bare, nullptr);
  EXPECT_FALSE(Shown(bare->icon->gameObject())) << "no picture, not a blank box";
  // Opening again refreshes the same cell, which would log the missing picture a second time if
  // the failure were not remembered.
  shop->Hide();
  Open();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "dont exist item no_such_picture"), 1)
      << "reported once, not on every refresh";

  // The random button only ever wears what the catalogue knows.
  for (int round = 0; round < 10; ++round) shop->rdBtn->Click();
  for (const auto& [type, name] : worn) EXPECT_NE(name, "cat_9999");
  Tap("no_such_picture");
  // A missing picture affects only the icon; the item can still be worn.
  EXPECT_EQ(data->playerData.PLAYER_SKIN, "no_such_picture");

  // The unknown entry stays in the record and in what is saved.
  data->Save();
  // With exceptions turned off, broken JSON gives a discarded value that is not an object, so the
  // next line fails the test instead of a throw ending it.
  auto saved = nlohmann::json::parse(engine::KeyValueStore::GetString(DataManager::kPlayerDataKey), nullptr, false);
  ASSERT_TRUE(saved.is_object());
  // Searching the whole text keeps the check independent of where in the saved record the entry is
  // placed.
  std::string text = saved.dump();
  EXPECT_NE(text.find("cat_9999"), std::string::npos);
  EXPECT_EQ(data->playerData.collections.size(), 3u);
}

// ---------------------------------------------------------------- the whole scene

// The "Gameplay" scene as the game builds it: the shop opened from the home screen changes
// the capybara, the blocks, the theme and the home screen's figures at once.
class SkinShopSceneTest : public SkinShopTest {
 protected:
  // Used in place of BuildShop, so the shop keeps the scene's own callbacks and the worn list
  // stays empty. The data manager has to be kept alive before the load, or it would go away with
  // the old scene; the panels are looked up only after ten frames in the new one.
  void LoadGameplay() {
    engine::DontDestroyOnLoad(data->gameObject());
    RegisterScenes();
    ASSERT_TRUE(engine::Engine::Current().LoadSceneNow("Gameplay"));
    Step(10);
    ui = UIController::Instance();
    ASSERT_NE(ui, nullptr);
    shop = ui->skinPanel.get();
    home = ui->homeScreenPanel.get();
    run = GameController::Instance.get();
    ASSERT_TRUE(shop && home && run && run->character);
  }

  // A missing figure gives an empty name, so a comparison fails with a readable message instead of
  // a crash.
  static std::string SkinOf(const engine::Ref<engine::SkeletonGraphic>& figure) {
    return figure ? figure->skinName() : std::string();
  }

  // Both belong to the loaded scene and are null until LoadGameplay has run.
  HomeScreenPanel* home = nullptr;
  GameController* run = nullptr;
};

TEST_F(SkinShopSceneTest, PuttingOnChangesTheRunAndTheHomeScreenAtOnce) {
  LoadGameplay();
  ASSERT_TRUE(home->IsShowing());
  home->collectionBtn->Click();
  // Forty frames, about 0.67 seconds, leave time for the panels to change and the camera to move,
  // since the fixture's showAnim = false is not applied here.
  Step(40);
  ASSERT_TRUE(shop->IsShowing());
  EXPECT_FALSE(home->IsShowing());
  EXPECT_FALSE(ui->topbarPanel->IsShowing());
  Character* capybara = run->character.get();
  float capybaraY = capybara->transform().position().y;
  // The camera ends cameraDrop below the capybara, which makes the capybara appear higher on the
  // screen while the shop is open.
  EXPECT_NEAR(engine::Camera::main()->transform().position().y, capybaraY - shop->cameraDrop, 0.01f);

  // A fresh record owns these from the start.
  Tap("cat_37");
  EXPECT_EQ(capybara->anim->skinName(), "cat_37");
  EXPECT_EQ(SkinOf(home->skeMainChar), "cat_37");
  EXPECT_EQ(SkinOf(home->skeAvatar), "cat_37");
  SelectTab(ItemType::AccessorySkin);
  Tap("313");
  EXPECT_EQ(capybara->accessory->skinName(), "313");
  EXPECT_EQ(SkinOf(home->skeMainAcc), "313");
  SelectTab(ItemType::Item);
  Tap("1010");
  EXPECT_EQ(capybara->tool->skinName(), "1010");
  EXPECT_EQ(SkinOf(home->tool), "1010");
  SelectTab(ItemType::TofuSkin);
  Tap("tofu_17");
  EXPECT_EQ(data->playerData.TOFU_SKIN, "tofu_17");
  // The list may hold empty references or blocks without an animation, and these are passed over.
  for (const engine::Ref<Block>& block : run->blocks) {
    if (block && block->anim) {
      EXPECT_EQ(block->anim->skinName(), "tofu_17");
    }
  }
  SelectTab(ItemType::Theme);
  Tap("500");
  EXPECT_EQ(data->playerData.THEME, "500");
  EXPECT_EQ(run->slideBackground->sprite.name(), "Themes/500");

  shop->closeBtn->Click();
  Step(90);
  EXPECT_FALSE(shop->IsShowing());
  EXPECT_TRUE(home->IsShowing());
  EXPECT_TRUE(ui->topbarPanel->IsShowing());
  // Closing brings the camera back to height 0, undoing the drop.
  EXPECT_NEAR(engine::Camera::main()->transform().position().y, 0.0f, 0.01f);
}

}  // namespace
