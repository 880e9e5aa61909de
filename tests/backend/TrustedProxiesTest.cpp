/*
 * Checks which address counts as the player's when requests may arrive through a balancer, first
 * on TrustedProxies alone and then on a running server. The unit tests add entries, ask which
 * addresses they cover, and pass a peer with its headers to PlayerAddress. The server tests set
 * the trusted proxies before the start, then tell from outside which address was chosen: by
 * sign-in limits, by the country returned, by the request log and by the number of connections
 * admitted. The test client connects over loopback, so whether its headers count depends on
 * whether loopback is listed.
 */
#include "BackendFixture.h"

#include "backend/TrustedProxies.h"

#include <chrono>
#include <thread>

namespace backend_test {
namespace {

backend::TrustedProxies Balancers() {
  backend::TrustedProxies proxies;
  for (const char* entry : {"127.0.0.1", "10.0.0.0/8", "fd00::/8", "192.0.2.64/26"}) {
    EXPECT_TRUE(proxies.Add(entry)) << entry;
  }
  return proxies;
}

TEST(TrustedProxiesTest, EntriesAreAddressesOrRanges) {
  backend::TrustedProxies proxies;
  for (const char* good : {"127.0.0.1", "10.0.0.0/8", "0.0.0.0/0", "::1", "2001:db8::/32", "::/0", "1.2.3.4/32"}) {
    EXPECT_TRUE(proxies.Add(good)) << good;
  }
  // Rejected are host names, prefixes longer than the address (33 for IPv4, 129 for IPv6), missing
  // or trailing characters, ports and surrounding spaces. Add reports this by its result, so a
  // caller has to check it.
  for (const char* bad : {"", "localhost", "10.0.0.0/33", "10.0.0.0/", "10.0.0.0/-1", "10.0.0.0/8x", "::1/129", "1.2.3",
                          "1.2.3.4:80", "10.0.0.0/8/8", " 127.0.0.1"}) {
    EXPECT_FALSE(proxies.Add(bad)) << bad;
  }
}

TEST(TrustedProxiesTest, RangesCoverTheirAddressesOnly) {
  const backend::TrustedProxies proxies = Balancers();
  const std::vector<std::pair<const char*, bool>> cases = {
      {"127.0.0.1", true},       {"127.0.0.2", false},   {"10.255.1.2", true},  {"11.0.0.1", false},
      {"::ffff:10.1.1.1", true}, {"fd12:3456::1", true}, {"fe00::1", false},    {"192.0.2.64", true},
      {"192.0.2.127", true},     {"192.0.2.128", false}, {"192.0.2.63", false}, {"", false},
      {"not an address", false},
  };
  for (const auto& [address, covered] : cases) {
    EXPECT_EQ(proxies.Contains(address), covered) << address;
  }
}

TEST(TrustedProxiesTest, PlayerAddressComesFromATrustedPeersHeadersOnly) {
  const backend::TrustedProxies proxies = Balancers();
  struct Case {
    const char* peer;
    const char* forwardedFor;
    const char* realIp;
    const char* player;
  };
  const std::vector<Case> cases = {
      // A player straight at the server cannot name another address.
      {"203.0.113.9", "198.51.100.7", "198.51.100.8", "203.0.113.9"},
      {"203.0.113.9", "", "", "203.0.113.9"},
      // Behind the balancer: the address it appended.
      {"127.0.0.1", "198.51.100.7", "", "198.51.100.7"},
      {"127.0.0.1", "198.51.100.7", "198.51.100.8", "198.51.100.7"},
      // What the player put in front of it is not believed: the right-most untrusted hop.
      {"127.0.0.1", "6.6.6.6, 198.51.100.7", "", "198.51.100.7"},
      {"127.0.0.1", "6.6.6.6,198.51.100.7 , 10.1.1.1", "", "198.51.100.7"},
      {"127.0.0.1", "\t198.51.100.7,\t10.1.1.1\t", "", "198.51.100.7"},
      // Every hop trusted: the furthest one.
      {"127.0.0.1", "10.2.2.2, 10.1.1.1", "", "10.2.2.2"},
      {"fd00::5", "2001:db8::7, fd00::9", "", "2001:db8::7"},
      {"127.0.0.1", "::FFFF:198.51.100.7", "", "198.51.100.7"},
      // X-Real-IP when there is no X-Forwarded-For.
      {"127.0.0.1", "", "198.51.100.8", "198.51.100.8"},
      {"127.0.0.1", "  ", " 198.51.100.8 ", "198.51.100.8"},
      // Malformed headers are ignored: the balancer's own address.
      {"127.0.0.1", "198.51.100.7, garbage", "", "127.0.0.1"},
      {"127.0.0.1", "198.51.100.7,", "198.51.100.8", "127.0.0.1"},
      {"127.0.0.1", "198.51.100.7:4711", "", "127.0.0.1"},
      {"127.0.0.1", "[2001:db8::7]", "", "127.0.0.1"},
      {"127.0.0.1", ",", "", "127.0.0.1"},
      {"127.0.0.1", "", "unknown", "127.0.0.1"},
      // A malformed hop left of the first untrusted one does not matter.
      {"127.0.0.1", "garbage, 198.51.100.7", "", "198.51.100.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.peer) + " | " + c.forwardedFor + " | " + c.realIp);
    EXPECT_EQ(proxies.PlayerAddress(c.peer, c.forwardedFor, c.realIp), c.player);
  }
}

TEST(TrustedProxiesTest, WithoutProxiesEveryHeaderIsIgnored) {
  const backend::TrustedProxies none;
  // Loopback gets no special trust: it has to be listed like any other address.
  EXPECT_EQ(none.PlayerAddress("127.0.0.1", "198.51.100.7", "198.51.100.8"), "127.0.0.1");
}

TEST(TrustedProxiesTest, LongHeadersAreReadWithoutTrouble) {
  const backend::TrustedProxies proxies = Balancers();
  std::string manyHops = "198.51.100.7";
  // All 2000 added hops are trusted, so the search has to go the whole way back to the first one.
  for (int i = 0; i < 2000; ++i) {
    manyHops += ", 10.0.0.1";
  }
  EXPECT_EQ(proxies.PlayerAddress("127.0.0.1", manyHops, ""), "198.51.100.7");
  // One hop of 16,000 digits without a comma is no address, so the peer's own is used.
  EXPECT_EQ(proxies.PlayerAddress("127.0.0.1", std::string(16000, '1'), ""), "127.0.0.1");
}

// The server applies it: per player limits and countries behind a balancer on loopback.
class PlayerAddressTest : public BackendTest {
 protected:
  void StartWith(std::vector<std::string> proxies) {
    // A burst of 2 with one more a minute means that the third quick sign-in from one address is
    // refused. The two country ranges do not include loopback, so "US" shows that the peer's own
    // address was used.
    WriteConfig(R"({"values": {},
        "limits": {"signInBurst": 2, "signInsPerMinute": 1},
        "geo": {"default": {"geoplugin_countryCode": "US"},
                "ranges": [{"from": "198.51.100.0", "to": "198.51.100.255", "geoplugin_countryCode": "DE"},
                           {"from": "203.0.113.0", "to": "203.0.113.255", "geoplugin_countryCode": "JP"}]}})");
    trustedProxies = std::move(proxies);
    StartServer();
  }

  int SignInStatus(const std::string& forwardedFor) {
    auto result = client->Post("/v1/auth/anonymous", {{"X-Forwarded-For", forwardedFor}}, "", "application/json");
    // No answer gives -1, which cannot be mistaken for an HTTP status.
    return result ? result->status : -1;
  }

  std::string CountryOf(const httplib::Headers& headers) {
    auto result = client->Get("/json.gp", headers);
    // "?" stands for an answer without a country and "no answer" for a failed request, so a
    // failing check tells the two apart.
    return result ? nlohmann::json::parse(result->body).value("geoplugin_countryCode", "?") : "no answer";
  }
};

TEST_F(PlayerAddressTest, PlayersBehindATrustedBalancerHaveTheirOwnLimitsAndCountries) {
  StartWith({"127.0.0.0/8"});
  EXPECT_EQ(SignInStatus("198.51.100.7"), 200);
  EXPECT_EQ(SignInStatus("198.51.100.7"), 200);
  EXPECT_EQ(SignInStatus("198.51.100.7"), 429);
  EXPECT_EQ(SignInStatus("203.0.113.9"), 200);
  EXPECT_EQ(SignInStatus("6.6.6.6, 198.51.100.7"), 429) << "a forged hop in front must not give a fresh bucket";

  EXPECT_EQ(CountryOf({{"X-Forwarded-For", "198.51.100.7"}}), "DE");
  EXPECT_EQ(CountryOf({{"X-Real-IP", "203.0.113.9"}}), "JP");
  // Repeated headers count as one list in the order sent, so the second one holds the right-most
  // hop. Taking the first header alone would give "JP".
  EXPECT_EQ(CountryOf({{"X-Forwarded-For", "203.0.113.9"}, {"X-Forwarded-For", "198.51.100.7"}}), "DE");
  EXPECT_EQ(CountryOf({{"X-Forwarded-For", "not an address"}}), "US");
  EXPECT_EQ(CountryOf({}), "US");
}

TEST_F(PlayerAddressTest, TheRequestLogNamesThePlayerAndTheBalancer) {
  StartWith({"127.0.0.0/8"});
  CapturedLog log;
  // The logger is shared by the whole process, so its level is put back below for the tests that
  // follow.
  const spdlog::level::level_enum before = backend::Log()->level();
  backend::Log()->set_level(spdlog::level::debug);  // as --verbose does
  CountryOf({{"X-Forwarded-For", "198.51.100.7"}});
  CountryOf({});
  // A request is logged once its answer is on its way, so maybe after the client has it.
  for (int wait = 0; wait < 200 && log.Count("GET /json.gp") < 2; ++wait) {
    // Waits up to 200 times 10 ms, so two seconds, and a missing line then fails the checks below
    // instead of hanging the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  backend::Log()->set_level(before);
  EXPECT_TRUE(log.Contains("GET /json.gp 200 from 198.51.100.7 via 127.0.0.1"));
  EXPECT_TRUE(log.Contains("GET /json.gp 200 from 127.0.0.1"));
  // The direct request must not name a balancer, so "via" appears for the forwarded one alone.
  EXPECT_EQ(log.Count("via"), 1u);
}

TEST_F(PlayerAddressTest, HeadersFromAnUntrustedPeerChangeNothing) {
  StartWith({"192.0.2.1"});
  EXPECT_EQ(SignInStatus("198.51.100.7"), 200);
  EXPECT_EQ(SignInStatus("203.0.113.9"), 200);
  EXPECT_EQ(SignInStatus("203.0.113.10"), 429) << "every sign-in counts against the real peer";
  EXPECT_EQ(CountryOf({{"X-Forwarded-For", "198.51.100.7"}, {"X-Real-IP", "203.0.113.9"}}), "US");
}

TEST_F(PlayerAddressTest, TheBalancerMayHoldMoreConnectionsThanOnePlayer) {
  WriteConfig(R"({"values": {}, "limits": {"maxConnectionsPerAddress": 2}})");
  trustedProxies = {"127.0.0.5"};
  StartServer();
  const std::string probe = "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  for (const auto& [from, servedAtOnce] :
       std::vector<std::pair<const char*, int>>{{"127.0.0.5", 5}, {"127.0.0.6", 2}}) {
    SCOPED_TRACE(from);
    // Keeps all five connections of a round open until it ends; closing one early would free a
    // place and raise the count. They are released before the next address has its turn.
    std::vector<std::unique_ptr<RawConnection>> held;
    int served = 0;
    for (int i = 0; i < 5; ++i) {
      held.push_back(std::make_unique<RawConnection>(server->Port(), from));
      ASSERT_TRUE(held.back()->connected);
      held.back()->Send(probe);
      served += StatusOf(held.back()->ReadAnswer()) == 200;
    }
    EXPECT_EQ(served, servedAtOnce);
  }
}

TEST_F(PlayerAddressTest, AProxyThatIsNoAddressStopsTheStart) {
  CapturedLog log;
  backend::ServerOptions options;
  options.databasePath = (folder.path / "backend.db").string();
  // One bad entry is enough to refuse the start, even beside a good one. A host name is not looked
  // up, and the log has to quote the entry at fault.
  options.trustedProxies = {"127.0.0.1", "balancer.example"};
  backend::Server refused(options);
  EXPECT_FALSE(refused.Start());
  EXPECT_TRUE(log.Contains("trusted proxy \"balancer.example\""));
}

}  // namespace
}  // namespace backend_test
