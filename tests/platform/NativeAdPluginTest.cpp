/*
 * Drives the native ad plugin through its text-named Call interface and checks the messages it
 * sends back to a recording component. Answers arrive on later frames, so the tests make a call,
 * let frames or simulated seconds pass, and then compare the recorded messages in order. Most
 * tests first initialise the plugin and load one ad, whose id they pass to the show and remove
 * calls. The recorded messages are cleared between steps, so each comparison covers a single step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "AdTestFixture.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectLayout.h"
#include "platform/AdTypes.h"
#include "platform/DeviceIdentifiers.h"
#include "platform/NativeAdPlugin.h"

using platform::NativeAdPlugin;

namespace {

// The ads controller's side of the protocol: keeps every message it is sent.
class MessageSink : public engine::Component {
  ENGINE_COMPONENT(MessageSink, engine::Component)

 public:
  // Method name and text of each message, in order of arrival.
  std::vector<std::pair<std::string, std::string>> messages;
  // Returns true for every method name, so no message counts as unhandled here.
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    messages.emplace_back(std::string(method), text);
    return true;
  }
  std::vector<std::string> methods() const {
    std::vector<std::string> names;
    for (const auto& message : messages) names.push_back(message.first);
    return names;
  }
};

class NativeAdPluginTest : public AdTestFixture {
 protected:
  void SetUp() override {
    AdTestFixture::SetUp();
    sink = engine::GameObject::Create("AdsController")->AddComponent<MessageSink>();
    plugin = NativeAdPlugin::Create();
    Frame();
  }

  // Clears the messages that initialisation caused, so the tests start from an empty record.
  void Initialized() {
    ASSERT_TRUE(plugin->Call("initializePlugin", std::string("native-unit"), 1920));
    Frame();
    sink->messages.clear();
  }

  // Loads one ad and returns its id.
  int LoadOne() {
    // An ad arrives between 0.9 and 1.1 s after the call, as the load test below checks, so 1.1 s
    // is enough.
    plugin->Call("loadNativeAd");
    Seconds(1.1);
    for (const auto& [method, text] : sink->messages) {
      if (method == "OnGetNativeAd") {
        int id = nlohmann::json::parse(text)["id"].get<int>();
        // The id has been copied out by now. Clearing ends the life of the text and of the loop's
        // iterators, so the function has to return straight away.
        sink->messages.clear();
        return id;
      }
    }
    ADD_FAILURE() << "no ad arrived";
    return -1;
  }

  MessageSink* sink = nullptr;
  NativeAdPlugin* plugin = nullptr;
};

TEST_F(NativeAdPluginTest, AnswersTheAdvertisingIdentifierStablyAcrossInstances) {
  ASSERT_TRUE(plugin->Call("onSetGAID"));
  EXPECT_TRUE(sink->messages.empty()) << "answers arrive on a later frame";
  Frame();
  ASSERT_EQ(sink->methods(), (std::vector<std::string>{"OnGetGAID", "OnGetIDFV"}));
  std::string gaid = sink->messages[0].second;
  EXPECT_TRUE(platform::DeviceIdentifiers::IsUuid(gaid)) << gaid;
  EXPECT_TRUE(platform::DeviceIdentifiers::IsUuid(sink->messages[1].second));
  EXPECT_NE(gaid, sink->messages[1].second);

  // A second plugin must give the same identifier, so the value cannot belong to a single
  // instance.
  NativeAdPlugin* second = NativeAdPlugin::Create();
  sink->messages.clear();
  second->Call("onSetGAID");
  Frame();
  ASSERT_FALSE(sink->messages.empty());
  EXPECT_EQ(sink->messages[0].second, gaid);
}

TEST_F(NativeAdPluginTest, ALoadAnswersOnceWithTheAdBeforeItsCompletion) {
  Initialized();
  plugin->Call("loadNativeAd");
  // The answer is due at about one second: nothing may have come at 0.9 s, and both messages must
  // be there at 1.1 s.
  Seconds(0.9);
  EXPECT_TRUE(sink->messages.empty());
  Seconds(0.2);
  ASSERT_EQ(sink->methods(), (std::vector<std::string>{"OnGetNativeAd", "OnCompleLoadNativeAd"}));
  nlohmann::json ad = nlohmann::json::parse(sink->messages[0].second);
  for (const char* key : {"id", "title", "advertiser", "body", "cta", "rating", "icon", "img"})
    EXPECT_TRUE(ad.contains(key)) << key;
  EXPECT_TRUE(ad["id"].is_number_integer());
  EXPECT_TRUE(ad["rating"].is_number());
  EXPECT_EQ(sink->messages[1].second, "true");

  sink->messages.clear();
  // With a fill of 0 percent no ad is found. The completion still comes, with "false", and no
  // OnGetNativeAd goes before it.
  platform::AdSimulationSettings::SetFillPercent(0.0);
  plugin->Call("loadNativeAd");
  Seconds(1.1);
  EXPECT_EQ(sink->messages, (std::vector<std::pair<std::string, std::string>>{{"OnCompleLoadNativeAd", "false"}}));
}

TEST_F(NativeAdPluginTest, ALoadBeforeInitialisationFailsButStillAnswers) {
  LogLines logged;
  plugin->Call("loadNativeAd");
  Seconds(1.1);
  // The caller gets the same failed completion as for a load without an ad; the single error line
  // is what tells the two apart.
  EXPECT_EQ(sink->messages, (std::vector<std::pair<std::string, std::string>>{{"OnCompleLoadNativeAd", "false"}}));
  EXPECT_EQ(logged.errors().size(), 1u);
}

TEST_F(NativeAdPluginTest, ShowsANativeAdAtItsSlotAndReportsItsRevenue) {
  Initialized();
  int id = LoadOne();
  ASSERT_TRUE(plugin->Call("showNativeAd", id, 270.0f, 600.0f, std::string("w56")));
  ASSERT_TRUE(plugin->IsOnScreen(id));
  // ScreenCentreOf gives an optional, which may be dereferenced here because the ad was just found
  // on screen.
  engine::Vec2 centre = *plugin->ScreenCentreOf(id);
  EXPECT_NEAR(centre.x, 270.0f, 0.5f);
  EXPECT_NEAR(centre.y, 600.0f, 0.5f);
  Frame();
  ASSERT_EQ(sink->methods(), std::vector<std::string>{"OnNativeAdRevenue"});
  std::optional<platform::AdInfo> info = platform::AdInfo::FromJsonText(sink->messages[0].second);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->adUnitIdentifier, "native-unit");
  EXPECT_EQ(info->format, "NATIVE");
  EXPECT_EQ(info->networkName, "SimNetwork");
  // The last argument of showNativeAd comes back as the placement of the revenue message.
  EXPECT_EQ(info->placement, "w56");
  EXPECT_GT(info->revenue, 0.0);

  ASSERT_TRUE(plugin->Call("removeUsedNativeAd", id));
  EXPECT_FALSE(plugin->IsOnScreen(id));
  // Removal takes the ad off the screen and also out of the set of loaded ads, so its id is used
  // up.
  EXPECT_EQ(plugin->loadedCount(), 0);
}

TEST_F(NativeAdPluginTest, TheCollapsibleAdClosesByItsButtonOrByRemoval) {
  Initialized();
  // Both ways of closing must end in the same single OnCollapseAdClose. Each pass loads its own
  // ad.
  for (bool byButton : {true, false}) {
    SCOPED_TRACE(byButton);
    int id = LoadOne();
    ASSERT_TRUE(plugin->Call("showCollapseAd", id, false));
    EXPECT_EQ(plugin->collapseId(), id);
    Frame();
    EXPECT_EQ(sink->methods(), std::vector<std::string>{"OnNativeAdRevenue"});
    sink->messages.clear();
    if (byButton) {
      engine::GameObject* close = engine.FindObjectByName(NativeAdPlugin::kCollapseCloseName);
      ASSERT_NE(close, nullptr);
      engine::Vec2 point = engine::RectLayout::ScreenRect(*close).center();
      // Press and release are queued in separate frames at the middle of the button, so the engine
      // sees a complete click.
      engine::Input::QueuePointerDown(point);
      Frame();
      engine::Input::QueuePointerUp(point);
      Frame();
    } else {
      plugin->Call("removeUsedCollapseAd");
    }
    // The ad is already gone at this point, while the message about it needs one more frame.
    EXPECT_FALSE(plugin->collapseShowing());
    Frame();
    EXPECT_EQ(sink->methods(), std::vector<std::string>{"OnCollapseAdClose"});
    sink->messages.clear();
  }
}

TEST_F(NativeAdPluginTest, MalformedCallsAreLoggedAndChangeNothing) {
  Initialized();
  int id = LoadOne();
  struct Case {
    const char* what;
    std::function<bool()> call;
  };
  // Argument types must match exactly: the text "1" is no id and the number 1 is no bool. Wrong
  // counts, a screen height of 0 and a coordinate that is not a number are refused as well.
  std::vector<Case> cases = {
      {"unknown method", [&] { return plugin->Call("showEverything"); }},
      {"missing arguments", [&] { return plugin->Call("showNativeAd", id); }},
      {"text for an id", [&] { return plugin->Call("removeUsedNativeAd", std::string("1")); }},
      {"number for the bait", [&] { return plugin->Call("showCollapseAd", id, 1); }},
      {"extra argument", [&] { return plugin->Call("loadNativeAd", 3); }},
      {"no screen height", [&] { return plugin->Call("initializePlugin", std::string("other"), 0); }},
      {"not a number", [&] { return plugin->Call("showNativeAd", id, std::nanf(""), 1.0f, std::string("w56")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new recorder for each case, so the one expected error line belongs to that case.
    LogLines logged;
    EXPECT_FALSE(c.call());
    EXPECT_EQ(logged.errors().size(), 1u);
    // Long enough for a load to answer, so a wrongly accepted loadNativeAd would show up as a
    // message or a second loaded ad.
    Seconds(1.1);
    EXPECT_TRUE(sink->messages.empty());
    EXPECT_FALSE(plugin->IsOnScreen(id));
    EXPECT_FALSE(plugin->collapseShowing());
    EXPECT_EQ(plugin->loadedCount(), 1);
  }
  LogLines logged;
  // The call is well formed, so it returns true, unlike the cases above. The unknown id is refused
  // with an error line, and neither a revenue message nor another one follows.
  EXPECT_TRUE(plugin->Call("showNativeAd", id + 100, 1.0f, 1.0f, std::string("w56")));
  EXPECT_EQ(logged.errors().size(), 1u) << "an ad it does not hold is refused";
  Frame();
  EXPECT_TRUE(sink->messages.empty());
}

}  // namespace
