/*
 * Drives the settings, rating, age and share popups through a headless scene and checks what each
 * one leaves in the player record, the key-value store, the audio sources and the share and review
 * services. The fixture opens the process-wide services in SetUp, and a test then calls Build to
 * assemble and wire the scene before it touches a panel. From there a test clicks buttons, steps
 * frames or seconds, and reads the outcome back from the scene objects and the services' counters.
 * Those counters outlive a single test, so they are reset on both sides of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OnlineGameFixture.h"
#include "backend/Server.h"
#include "backend/Storage.h"
#include "common/GameAssets.h"
#include "data/DataManager.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/CacheFolder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/Presentation.h"
#include "engine/RectLayout.h"
#include "engine/Resources.h"
#include "engine/SkeletonGraphic.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/UIBuild.h"
#include "foundation/SoundController.h"
#include "foundation/Vibration.h"
#include "platform/ReviewFlow.h"
#include "platform/ShareSheet.h"
#include "scenes/SettingsInterface.h"
#include "services/AdsController.h"
#include "services/FirebaseController.h"
#include "ui/AgePanel.h"
#include "ui/HomeScreenPanel.h"
#include "ui/RateUsPopup.h"
#include "ui/SettingPopup.h"
#include "ui/SharePopup.h"
#include "ui/ToggleBtn.h"
#include "ui/UIController.h"

namespace {

namespace ui = engine::ui;

// The part of the remote configuration a test chooses. With the default the age gate stays closed
// and the home screen opens, so only tests about the gate need to pass anything.
struct Policy {
  bool ageRestricted = false;
};

// The four popups as the game builds them, over a bare home screen on the main layer and a
// hidden house layer, with the record in a fresh data folder, the picture cache in a
// folder of its own and a share sheet that answers in a fifth of a second.
class SettingsPanelsTest : public OnlineGameTest {
 protected:
  void SetUp() override {
    OnlineGameTest::SetUp();
    // Open before any scene is built, because the player record is kept in this store under the
    // key PlayerData.
    engine::KeyValueStore::Open(folder.path() / "prefs.sqlite3");
    UseGameAssets();
    engine::Audio::OpenSilent();
    engine::RectLayout::SetScaler({});
    presentation = engine::Presentation::CreateHeadless(540, 960);
    // The cache lies inside the test's own folder, so a search of that folder finds pictures
    // written in the cache as well as any written beside it.
    engine::CacheFolder::Set(cacheFolder());
    // Tests compare the request and store page counts with absolute numbers such as 1 and 2, which
    // holds only if each test starts from zero.
    platform::ShareSheet::Reset();
    platform::ShareSheet::SetAnswerSeconds(kSheetSeconds);
    platform::ReviewFlow::Reset();
    Vibration::ResetPulses();
  }

  void TearDown() override {
    presentation.reset();
    platform::ShareSheet::Reset();
    platform::ReviewFlow::Reset();
    Vibration::ResetPulses();
    // One test stops the game clock; putting the scale back here keeps that from reaching the next
    // test.
    engine::Time::SetTimeScale(1.0f);
    engine::CacheFolder::Reset();
    // Audio and the store are closed only after the base teardown, so whatever runs during it can
    // still reach them.
    OnlineGameTest::TearDown();
    engine::Audio::Close();
    engine::KeyValueStore::Close();
    engine::Resources::RemoveRoot(CAPY_BINARY_DIR "/generated/assets");
  }

  std::filesystem::path cacheFolder() const { return folder.path() / "cache"; }

  // Builds the scene; arrange runs once the record is read, before the first panel opens.
  void Build(Policy policy = {}, const std::function<void(PlayerData&)>& arrange = nullptr) {
    // Between BeginBuild and EndBuild the objects are only created and wired. The record has been
    // read once EndBuild returns, which is why arrange comes right after it, and the two frames at
    // the end let the controller open the first panel from the arranged values.
    engine::Engine::Current().BeginBuild();
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    sound = engine::GameObject::Create("SoundController")->AddComponent<SoundController>();
    firebase = engine::GameObject::Create("FirebaseController")->AddComponent<FirebaseController>();
    // The text becomes {"ageRestricted":true} or {"ageRestricted":false}. Handing it over as a
    // default parameter lets a test pick the policy without a server having to answer.
    std::string policyText = std::string(R"({"ageRestricted":)") + (policy.ageRestricted ? "true" : "false") + "}";
    firebase->defaultParams = {{"AdConfigParam", policyText}, {"TestDevices", "[]"}};
    mainCanvas = ui::CreateCanvas("MainCanvas", 5);
    controller = mainCanvas->AddComponent<UIController>();
    engine::GameObject* screen = ui::CreateStretched("HomeScreenPanel", mainCanvas);
    // Left inactive, so that a showing home screen means something opened it during the test.
    screen->SetActive(false);
    home = screen->AddComponent<HomeScreenPanel>();
    home->showAnim = false;
    controller->homeScreenPanel = home;
    house = ui::CreateCanvas("CapyHouseCanvas", 6);
    house->SetActive(false);
    // The popups need a canvas apart from the main and house ones: the gate switches those two off
    // while it is itself on screen.
    engine::GameObject* popups = ui::CreateCanvas("PopupCanvas", 10);
    controller->agePanel = gate = BuildAgePanel(popups);
    gate->mainCanvas = mainCanvas;
    gate->capyHouseCanvas = house;
    controller->settingPopup = settings = BuildSettingPopup(popups);
    controller->rateUsPopup = rate = BuildRateUsPopup(popups);
    controller->sharePopup = share = BuildSharePopup(popups);
    engine::Engine::Current().EndBuild();
    if (arrange) arrange(data->playerData);
    StepFrames(2);
  }

  AdsController* Ads() { return AdsController::Instance(); }

  // The sharing tests step this long plus 0.3, half a second in all, which covers both the sheet's
  // answer and the closing of the popup.
  static constexpr float kSheetSeconds = 0.2f;

  std::unique_ptr<engine::Presentation> presentation;
  // These pointers are null until Build fills them, so a test must call it first. They only refer
  // to objects of the scene; the fixture never deletes them.
  DataManager* data = nullptr;
  SoundController* sound = nullptr;
  FirebaseController* firebase = nullptr;
  UIController* controller = nullptr;
  HomeScreenPanel* home = nullptr;
  engine::GameObject* mainCanvas = nullptr;
  engine::GameObject* house = nullptr;
  AgePanel* gate = nullptr;
  SettingPopup* settings = nullptr;
  RateUsPopup* rate = nullptr;
  SharePopup* share = nullptr;
};

// ---------------------------------------------------------------- settings

TEST_F(SettingsPanelsTest, EachSwitchIsStoredAndTakesEffectAtOnce) {
  Build();
  // The music check asks whether a track is playing, so one has to be running before the switch is
  // first touched.
  sound->PlayBgMusicByName(SoundController::MENU, true);
  settings->Show();
  StepSeconds(0.5);
  // Ties a toggle to its record field, through a member pointer, and to a probe of the real
  // effect. The probe runs three times per switch, so it must give a fresh answer on each call.
  struct Switch {
    const char* name;
    ToggleBtn* toggle;
    bool PlayerData::*field;
    std::function<bool()> takesEffect;
  };
  const std::vector<Switch> switches = {
      {"music", settings->toggleBgm.get(), &PlayerData::music, [&] { return sound->sourceBGM->isPlaying(); }},
      {"sound", settings->toggleSfx.get(), &PlayerData::sound,
       [&] {
         // Sounds from an earlier probe may still be playing, as no frame is stepped in between,
         // so only a rise in the count shows that this clip started.
         int before = sound->sourceSFX->activeOneShots();
         sound->PlayOneShotClipByName(SoundController::BTN_TAP);
         return sound->sourceSFX->activeOneShots() > before;
       }},
      {"vibrations", settings->toggleVib.get(), &PlayerData::vibrations,
       [] {
         int before = Vibration::pulseCount();
         Vibration::Vibrate(50);
         return Vibration::pulseCount() > before;
       }},
  };
  // Each switch is clicked twice and ends as it began, so the rows do not depend on their order.
  // No frame passes between a click and its checks, which is what proves the effect is immediate.
  for (const Switch& which : switches) {
    ASSERT_TRUE(which.toggle) << which.name;
    ASSERT_TRUE(which.takesEffect()) << which.name << " works before it is switched off";
    which.toggle->btn->Click();
    EXPECT_FALSE(data->playerData.*which.field) << which.name;
    EXPECT_FALSE(which.takesEffect()) << which.name << " off";
    which.toggle->btn->Click();
    EXPECT_TRUE(data->playerData.*which.field) << which.name;
    EXPECT_TRUE(which.takesEffect()) << which.name << " back on";
  }
  // Stored with the rest of the record when it is next written.
  data->playerData.vibrations = false;
  data->Save();
  // Looks for the exact JSON text, without a space after the colon. The loop left vibrations on,
  // so false can only come from the assignment above.
  EXPECT_NE(engine::KeyValueStore::GetString("PlayerData").find(R"("vibrations":false)"), std::string::npos);
}

TEST_F(SettingsPanelsTest, MusicSwitchedOnAfterALaunchWithoutMusicStartsTheMenuMusic) {
  Build({}, [](PlayerData& record) { record.music = false; });
  // Nothing sounds while music is off, yet the request has to be remembered: the later click alone
  // must start this track.
  sound->PlayBgMusicByName(SoundController::MENU, true);
  ASSERT_FALSE(sound->sourceBGM->isPlaying());
  settings->Show();
  settings->toggleBgm->btn->Click();
  EXPECT_TRUE(data->playerData.music);
  EXPECT_TRUE(sound->sourceBGM->isPlaying());
  ASSERT_TRUE(sound->sourceBGM->clip);
  EXPECT_EQ(sound->sourceBGM->clip->name(), SoundController::MENU);
}

TEST_F(SettingsPanelsTest, TheSwitchesShowTheStoredValues) {
  // Music keeps its default of on while the other two are off, so one showing covers both states
  // of a switch.
  Build({}, [](PlayerData& record) {
    record.sound = false;
    record.vibrations = false;
  });
  settings->Show();
  for (auto [toggle, on] : {std::pair{settings->toggleBgm.get(), true}, std::pair{settings->toggleSfx.get(), false},
                            std::pair{settings->toggleVib.get(), false}}) {
    EXPECT_EQ(toggle->IsEnable(), on);
    EXPECT_EQ(toggle->ons.front()->activeSelf(), on);
    EXPECT_EQ(toggle->offs.front()->activeSelf(), !on);
  }
  EXPECT_EQ(settings->popup->transform().rect.sizeDelta.x, SettingPopup::kPopupSize.x);
  EXPECT_EQ(settings->popup->transform().rect.sizeDelta.y, SettingPopup::kPopupSize.y);
}

// ---------------------------------------------------------------- rating

TEST_F(SettingsPanelsTest, TheDeclineButtonComesAfterOneSecondOfRealTime) {
  Build();
  // Raised first so that the check after Show proves the popup used the permission up, not that it
  // was never given.
  data->canShowRatePopup = true;
  rate->Show();
  EXPECT_FALSE(data->canShowRatePopup);
  // The game's clock stands still: the wait is in real time.
  engine::Time::SetTimeScale(0.0f);
  // The waits of 0.9 and then 1.1 seconds in total bracket the one second mark, with a tenth on
  // either side for frame steps.
  StepSeconds(0.9);
  EXPECT_FALSE(rate->noThanksBtn->gameObject()->activeInHierarchy());
  EXPECT_FALSE(rate->backButton) << "nor can the back key decline yet";
  StepSeconds(0.2);
  EXPECT_TRUE(rate->noThanksBtn->gameObject()->activeInHierarchy());
  engine::Time::SetTimeScale(1.0f);
  rate->noThanksBtn->Click();
  StepSeconds(0.5);
  EXPECT_FALSE(rate->IsShowing());
  EXPECT_FALSE(data->playerData.hasRated);
  EXPECT_EQ(platform::ReviewFlow::storePagesOpened(), 0);
}

TEST_F(SettingsPanelsTest, RatingOpensTheStorePageAndIsRecorded) {
  Build();
  rate->Show();
  StepSeconds(0.5);
  rate->rateUsBtn->Click();
  // The record and the store page are checked before any frame is stepped, so both must happen
  // within the click; only the closing may take time.
  EXPECT_TRUE(data->playerData.hasRated);
  EXPECT_EQ(platform::ReviewFlow::storePagesOpened(), 1);
  EXPECT_EQ(platform::ReviewFlow::lastStorePage(), "market://details?id=com.velmoran.capybaratofu");
  StepSeconds(0.5);
  EXPECT_FALSE(rate->IsShowing());
}

// ---------------------------------------------------------------- age gate

TEST_F(SettingsPanelsTest, TheAgeStaysWithinItsBounds) {
  Build({.ageRestricted = true});
  struct Step {
    int from;
    bool increase;
    int expected;
  };
  // Covers a step each way from the middle, then a step onto each bound and one against it: 10
  // goes down to 9 and 9 stays, 99 goes up to 100 and 100 stays.
  for (Step step : {Step{18, true, 19}, Step{18, false, 17}, Step{10, false, 9}, Step{9, false, 9}, Step{99, true, 100},
                    Step{100, true, 100}}) {
    // Written straight to the field, so a row does not depend on where the last click ended. The
    // label is compared only after the click.
    gate->age = step.from;
    (step.increase ? gate->increaseBtn : gate->decreaseBtn)->Click();
    EXPECT_EQ(gate->age, step.expected) << step.from << (step.increase ? " up" : " down");
    EXPECT_EQ(gate->ageText->text, std::to_string(step.expected));
  }
}

TEST_F(SettingsPanelsTest, TheGateHidesTheLayersAndTheCapybaraWalksIn) {
  Build({.ageRestricted = true});
  ASSERT_TRUE(gate->IsShowing());
  EXPECT_EQ(gate->age, 18);
  EXPECT_EQ(gate->ageText->text, "18");
  EXPECT_FALSE(mainCanvas->activeSelf());
  EXPECT_FALSE(house->activeSelf());
  float start = gate->capy->transform().rect.anchoredPosition.x;
  // Build has already stepped two frames, so the walk may have begun; the five per cent of slack
  // allows for that.
  EXPECT_LE(start, -engine::RectLayout::canvasSize().x * 0.95f) << "from one screen width to the left";
  // Half of a walk of about three seconds. From a start of -1000 the position would have to lie
  // within 30 of -500. The next 1.6 seconds pass the end, where it must rest at exactly zero.
  StepSeconds(1.5);
  EXPECT_NEAR(gate->capy->transform().rect.anchoredPosition.x, start * 0.5f, 30.0f) << "at an even pace";
  StepSeconds(1.6);
  EXPECT_FLOAT_EQ(gate->capy->transform().rect.anchoredPosition.x, 0.0f);
  EXPECT_EQ(gate->capy->currentAnimation(0), "idle");
}

TEST_F(SettingsPanelsTest, ConfirmingRecordsTheAnswerAtOnceAndOpensTheHomeScreen) {
  Build({.ageRestricted = true});
  ASSERT_TRUE(gate->IsShowing());
  ASSERT_FALSE(home->IsShowing());
  gate->confirmBtn->Click();
  StepFrames(1);
  EXPECT_TRUE(data->playerData.choseAge);
  EXPECT_NE(engine::KeyValueStore::GetString("PlayerData").find(R"("choseAge":true)"), std::string::npos)
      << "written without waiting for the app to pause";
  EXPECT_FALSE(gate->IsShowing());
  EXPECT_TRUE(home->IsShowing());
  EXPECT_TRUE(mainCanvas->activeSelf());
  EXPECT_FALSE(house->activeSelf()) << "the house layer stays as the gate found it";
  // The next interstitial may come at once.
  EXPECT_FLOAT_EQ(Ads()->interstitial.timeShow, -static_cast<float>(Ads()->GetAdConfigParam().interGap));
  // A last showing set to minus the gap means the whole gap has passed even at time zero: with a
  // gap of 30, 0 - (-30) is 30.
  EXPECT_FLOAT_EQ(Ads()->appOpen.timeShow, -static_cast<float>(Ads()->GetAdConfigParam().appOpenGap));
}

// One row of the start-up table; the gate is expected exactly when ageRestricted is true and
// choseAge is false.
struct FirstPanelCase {
  bool ageRestricted;
  bool choseAge;
  bool gateShown;
};

class AgeGateAtStart : public SettingsPanelsTest, public ::testing::WithParamInterface<FirstPanelCase> {};

TEST_P(AgeGateAtStart, ShowsOnlyWhenThePolicyAsksAndThePlayerHasNotAnswered) {
  FirstPanelCase which = GetParam();
  // The earlier answer is put in through arrange because the choice of first panel falls in the
  // frames that end Build; setting it afterwards would be too late.
  Build({.ageRestricted = which.ageRestricted}, [&](PlayerData& record) { record.choseAge = which.choseAge; });
  EXPECT_EQ(gate->IsShowing(), which.gateShown);
  EXPECT_EQ(home->IsShowing(), !which.gateShown);
  EXPECT_EQ(mainCanvas->activeSelf(), !which.gateShown);
}

// The four rows are all the combinations of the two flags, and only the first expects the gate.
INSTANTIATE_TEST_SUITE_P(PolicyAndAnswer, AgeGateAtStart,
                         ::testing::Values(FirstPanelCase{true, false, true}, FirstPanelCase{true, true, false},
                                           FirstPanelCase{false, false, false}, FirstPanelCase{false, true, false}));

// ---------------------------------------------------------------- share card

TEST_F(SettingsPanelsTest, TheCardIsHiddenUntilSharedAndCarriesTheRecord) {
  Build({}, [](PlayerData& record) {
    record.highScore = 137;
    record.nickname = "Yuzu";
  });
  share->Show();
  EXPECT_FALSE(share->bgShare->gameObject()->parent()->activeSelf());
  EXPECT_EQ(share->txtHighScore->text, "137");
  // The card spells out a label and a line break before the number, while the popup itself shows
  // the bare 137.
  EXPECT_EQ(share->txtHighScoreShare->text, "High Score:\r\n137");
  EXPECT_EQ(share->txtNickname->text, "Yuzu");
  EXPECT_EQ(share->txtNicknameShare->text, "Yuzu");
}

TEST_F(SettingsPanelsTest, SharingWritesTheCardIntoTheCacheAndClosesWhenTheSheetAnswers) {
  StartServices();
  Build({}, [](PlayerData& record) { record.highScore = 42; });
  // Sign-in has to finish first, since the event is later looked up under this user's uid.
  ASSERT_TRUE(StepUntil([&] { return firebase->authed.load(); }));
  platform::ShareSheet::SetAnswer(platform::ShareResult::NotShared, "");
  share->Show();
  StepSeconds(0.5);
  share->btnShare->Click();
  EXPECT_TRUE(share->bgShare->gameObject()->parent()->activeSelf()) << "the card is up for the picture";
  StepFrames(1);

  std::filesystem::path picture = cacheFolder() / "shared img.png";
  EXPECT_TRUE(std::filesystem::is_regular_file(picture));
  ASSERT_EQ(platform::ShareSheet::requests(), 1);
  const platform::ShareRequest& request = platform::ShareSheet::lastRequest();
  EXPECT_EQ(request.file, picture);
  EXPECT_EQ(request.subject, "Subject goes here");
  EXPECT_EQ(request.text, "Can you beat me?");
  EXPECT_EQ(request.url, "https://play.google.com/store/apps/details?id=com.velmoran.capybaratofu");
  // Searches the whole test folder, not just the cache, so a copy left elsewhere would be caught.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    if (entry.path().extension() == ".png") {
      EXPECT_EQ(entry.path().parent_path(), cacheFolder()) << entry.path() << ": a picture outside the cache";
    }
  }

  EXPECT_TRUE(share->IsShowing()) << "open while the sheet is up";
  StepSeconds(kSheetSeconds + 0.3);
  EXPECT_FALSE(share->IsShowing()) << "closed after a share the player cancelled";
  // Sent for the cancelled share as well.
  std::vector<backend::StoredEvent> events;
  // The event reaches the server's storage some time after the share, so it is polled for, with
  // the list refilled on each try.
  EXPECT_TRUE(StepUntil([&] {
    events = services->embeddedServer()->GetStorage().EventsOf(firebase->uid());
    return !events.empty();
  }));
  // Must hold before front() is read, and also shows that one share sends one event.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.front().event.name, "player_share");
}

TEST_F(SettingsPanelsTest, ASecondShareReplacesThePictureAndATapWhileSharingIsIgnored) {
  Build();
  share->Show();
  StepSeconds(0.5);
  // Two clicks with no frame between them; the single request counted below shows that the second
  // was dropped.
  share->btnShare->Click();
  share->btnShare->Click();
  StepSeconds(kSheetSeconds + 0.3);
  EXPECT_EQ(platform::ShareSheet::requests(), 1);
  share->Show();
  StepSeconds(0.5);
  share->btnShare->Click();
  StepSeconds(kSheetSeconds + 0.3);
  EXPECT_EQ(platform::ShareSheet::requests(), 2);
  int pictures = 0;
  // Each regular file adds one. Both shares write under the same name, so two requests still leave
  // one picture.
  for (const auto& entry : std::filesystem::directory_iterator(cacheFolder())) pictures += entry.is_regular_file();
  EXPECT_EQ(pictures, 1);
}

}  // namespace
