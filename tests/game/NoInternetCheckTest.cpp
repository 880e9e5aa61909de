/*
 * Runs NoInternetCheck against small local pages and checks when its notice shows and when it
 * reports a connection. MakeCheck points the probe at one of the pages, and the tests step frames
 * until the answer has had its effect. The last test leaves the address alone and uses the
 * embedded backend.
 */
#include <gtest/gtest.h>

#include <string>

#include "OnlineGameFixture.h"
#include "engine/GameObject.h"
#include "services/NoInternetCheck.h"

namespace {

class NoInternetCheckTest : public OnlineGameTest {
 protected:
  // The base set-up comes first, and the pages are registered before the server starts to answer.
  void SetUp() override {
    OnlineGameTest::SetUp();
    pages.server.Get("/probe", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html>up</html>", "text/html");
    });
    pages.server.Get(
        "/empty", [](const httplib::Request&, httplib::Response& response) { response.set_content("", "text/html"); });
    pages.Start();
  }

  NoInternetCheck* MakeCheck(const std::string& path = "/probe") {
    auto* check = engine::GameObject::Create("NoInternetCheck")->AddComponent<NoInternetCheck>();
    // Set before a frame is stepped, so that the first probe already goes to the test page.
    check->probeUrl = pages.Url(path);
    return check;
  }

  online_test::LocalServer pages;
};

TEST_F(NoInternetCheckTest, OnlineTheNoticeNeverShowsAndTheSequenceEnds) {
  NoInternetCheck* check = MakeCheck();
  bool everShown = false;
  ASSERT_TRUE(StepUntil([&] {
    // Looked at on every poll, so a notice that flashes up and goes again before the connection is
    // confirmed is still noticed.
    everShown = everShown || check->IsNoticeShowing();
    return check->haveInternet;
  }));
  EXPECT_FALSE(everShown);
  EXPECT_EQ(check->CStartCheckInternet, 0u);
  EXPECT_FALSE(check->lastPage.empty());
}

TEST_F(NoInternetCheckTest, OfflineTheNoticeShowsUntilTheNextProbeAfterTheConnectionReturns) {
  platform::Network::SetOnline(false);
  NoInternetCheck* check = MakeCheck();
  // Offline there is no answer to wait for, so ten frames are enough.
  ASSERT_TRUE(StepUntil([&] { return check->IsNoticeShowing(); }, 10));
  EXPECT_FALSE(check->haveInternet);
  engine::GameObject* notice = check->noInternetPopup.get();
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(notice->Find("Message"), nullptr);

  platform::Network::SetOnline(true);
  int frames = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        ++frames;
        return !check->IsNoticeShowing();
      },
      static_cast<int>((NoInternetCheck::kProbeIntervalSeconds + 2.0) / kFrame)));
  EXPECT_TRUE(check->haveInternet);
  // The half second of slack covers the time that passed before the connection returned.
  EXPECT_GT(frames * kFrame, NoInternetCheck::kProbeIntervalSeconds - 0.5) << "later probes are spaced";
}

TEST_F(NoInternetCheckTest, AnEmptyPageCountsAsOffline) {
  // The page is delivered successfully but has no content, so the body decides, not the status.
  NoInternetCheck* check = MakeCheck("/empty");
  ASSERT_TRUE(StepUntil([&] { return check->IsNoticeShowing(); }));
  EXPECT_FALSE(check->haveInternet);
}

TEST_F(NoInternetCheckTest, TheEmbeddedBackendServesTheDefaultProbe) {
  // The services must be up first, because probeUrl keeps its default here and the embedded
  // backend has to answer it.
  StartServices();
  auto* check = engine::GameObject::Create("NoInternetCheck")->AddComponent<NoInternetCheck>();
  ASSERT_TRUE(StepUntil([&] { return check->haveInternet; }));
  EXPECT_FALSE(check->IsNoticeShowing());
}

}  // namespace
