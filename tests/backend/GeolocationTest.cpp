/*
 * Checks the lookup from IPv4 address to country fields, first on the table alone and then through
 * the server's /json.gp answer. The table is built from a JSON object with a default and a list of
 * ranges; an address outside the accepted ranges gets the default. The server tests must write the
 * config before they start the server.
 */
#include "BackendFixture.h"

#include "backend/GeoTable.h"

namespace backend_test {
namespace {

// The last three ranges are there to be dropped: one overlaps the first range, one has an
// unreadable start, and one ends before it begins.
const char* const kGeo = R"({
    "default": {"geoplugin_countryCode": "US", "geoplugin_countryName": "United States"},
    "ranges": [
        {"from": "10.0.0.0", "to": "10.0.0.255", "geoplugin_countryCode": "VN",
         "geoplugin_countryName": "Vietnam", "geoplugin_city": "Hanoi"},
        {"from": "203.0.113.0", "to": "203.0.113.127", "geoplugin_countryCode": "JP",
         "geoplugin_countryName": "Japan"},
        {"from": "10.0.0.128", "to": "10.0.1.5", "geoplugin_countryCode": "XX"},
        {"from": "not an address", "to": "1.2.3.4"},
        {"from": "9.9.9.9", "to": "9.9.9.1"}
    ]
})";

TEST(GeoTableTest, AddressesInARangeGetItsFieldsOthersTheDefault) {
  const backend::GeoTable table = backend::GeoTable::FromJson(nlohmann::json::parse(kGeo));
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"10.0.0.0", "VN"}, {"10.0.0.200", "VN"},    {"10.0.0.255", "VN"},
      {"10.0.1.0", "US"}, {"203.0.113.127", "JP"}, {"203.0.113.128", "US"},
      {"9.9.9.5", "US"},  {"127.0.0.1", "US"},     {"::ffff:10.0.0.7", "VN"},
      {"::1", "US"},      {"10.0.0", "US"},        {"10.0.0.256", "US"},
      {"", "US"},
  };
  for (const auto& [address, country] : cases) {
    SCOPED_TRACE(address);
    EXPECT_EQ(table.Lookup(address).at("geoplugin_countryCode"), country);
  }
}

// The region name is given neither in the range nor in the default, and still comes back, as empty
// text.
TEST(GeoTableTest, AnswerHasEveryFieldAsTextAndEchoesTheCaller) {
  const backend::GeoTable table = backend::GeoTable::FromJson(nlohmann::json::parse(kGeo));
  const nlohmann::json answer = table.Lookup("10.0.0.9");
  for (const std::string& field : backend::GeoTable::FieldNames()) {
    EXPECT_TRUE(answer.at(field).is_string()) << field;
  }
  EXPECT_EQ(answer.at("geoplugin_city"), "Hanoi");
  EXPECT_EQ(answer.at("geoplugin_regionName"), "");
  EXPECT_EQ(answer.at("geoplugin_request"), "10.0.0.9");
}

// Each text is valid JSON with a wrong type somewhere: the whole, the default, the ranges or a
// field's value. FromJson must accept them without throwing.
TEST(GeoTableTest, MalformedGeoObjectsGiveAnEmptyDefault) {
  for (const char* text :
       {"[]", R"({"default": 5})", R"({"ranges": {}})", R"({"default": {"geoplugin_countryCode": 7}})"}) {
    SCOPED_TRACE(text);
    const auto table = backend::GeoTable::FromJson(nlohmann::json::parse(text));
    EXPECT_EQ(table.Lookup("10.0.0.1").at("geoplugin_countryCode"), "");
  }
}

using GeolocationTest = BackendTest;

TEST_F(GeolocationTest, LoopbackCallerGetsTheConfiguredDefault) {
  WriteConfig(std::string(R"({"values": {}, "geo": )") + kGeo + "}");
  StartServer();
  auto result = client->Get("/json.gp");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  const auto answer = nlohmann::json::parse(result->body);
  EXPECT_EQ(answer.at("geoplugin_countryCode"), "US");
  EXPECT_EQ(answer.at("geoplugin_countryName"), "United States");
  EXPECT_EQ(answer.at("geoplugin_request"), "127.0.0.1");
}

TEST_F(GeolocationTest, ProbePageIsNotEmpty) {
  StartServer();
  auto result = client->Get("/probe");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_FALSE(result->body.empty());
}

}  // namespace
}  // namespace backend_test
