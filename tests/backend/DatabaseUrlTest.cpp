/*
 * Checks how database URLs are recognised as PostgreSQL ones and how passwords are kept out of
 * printed text. Masked() hides the password within the URL itself, while Scrub() hides it in other
 * text, together with secrets added later through AddSecret().
 */
#include "backend/DatabaseUrl.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace backend_test {
namespace {

// The scheme must stand at the very start and be followed by two slashes; anything else, such as a
// relative path containing the scheme, is not a PostgreSQL URL.
TEST(DatabaseUrlTest, OnlyPostgresUrlsNameThePostgresStore) {
  EXPECT_TRUE(backend::DatabaseUrl::IsPostgres("postgresql://capy@127.0.0.1/capy"));
  EXPECT_TRUE(backend::DatabaseUrl::IsPostgres("postgres://capy@db"));
  EXPECT_FALSE(backend::DatabaseUrl::IsPostgres("postgresql:/capy"));
  EXPECT_FALSE(backend::DatabaseUrl::IsPostgres("./postgresql://x"));
  EXPECT_FALSE(backend::DatabaseUrl::IsPostgres("capybara-backend.db"));
}

// The password runs from the first colon of the user part, so "Sec:ret9" is masked whole. An empty
// password gets no mask.
TEST(DatabaseUrlTest, EveryFormOfThePasswordIsMasked) {
  const std::vector<std::tuple<const char*, std::string, std::string>> cases = {
      {"none", "postgresql://capy@db:5432/capy", "postgresql://capy@db:5432/capy"},
      {"userinfo", "postgresql://capy:Secret9@db:5432/capy", "postgresql://capy:***@db:5432/capy"},
      {"percent-encoded", "postgresql://capy:S%40cret9@db/capy", "postgresql://capy:***@db/capy"},
      {"with a colon", "postgresql://capy:Sec:ret9@db/capy", "postgresql://capy:***@db/capy"},
      {"parameter", "postgres://capy@db/capy?sslmode=require&password=Secret9",
       "postgres://capy@db/capy?sslmode=require&password=***"},
      {"empty", "postgresql://capy:@db/capy", "postgresql://capy:@db/capy"},
  };
  for (const auto& [name, text, masked] : cases) {
    SCOPED_TRACE(name);
    const backend::DatabaseUrl url(text);
    EXPECT_EQ(url.Masked(), masked);
  }
}

// %40 decodes to @, so the one password must be found both as "S%40cret9" and as "S@cret9". The
// inner line feed and tab each become a space, which gives the two spaces expected, and the final
// line feed is dropped.
TEST(DatabaseUrlTest, MessagesComeOnOneLineWithoutAnyPassword) {
  backend::DatabaseUrl url("postgresql://capy:S%40cret9@db/capy");
  url.AddSecret("FromFile7");
  EXPECT_EQ(url.Scrub("bad token \"S@cret9\"\n\tand \"S%40cret9\" or FromFile7\n"),
            "bad token \"***\"  and \"***\" or ***");
}

}  // namespace
}  // namespace backend_test
