/*
 * Checks sign-in and the reading and writing of player documents over HTTP, once for each kind of
 * store. Each test signs in to get a uid and a token, sends documents with that token as a bearer
 * header, and reads them back through the public GET. Refused writes are kept in a table of body
 * and header builders, which one test runs against a document already stored. The last test looks
 * past the HTTP interface into the stored data itself.
 */
#include "StoreFixture.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace backend_test {
namespace {

class DocumentStoreTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Returning from the base SetUp does not end this one, so the missing store has to be checked
    // again before a server is started on it.
    if (!NoStore()) {
      StartServer();
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Stores, DocumentStoreTest, EveryStore(), StoreName);

TEST_P(DocumentStoreTest, SignInGivesDistinctUsersWithLongHexTokens) {
  const Credentials first = SignIn();
  const Credentials second = SignIn();
  EXPECT_NE(first.uid, second.uid);
  EXPECT_NE(first.token, second.token);
  // A hex digit carries 4 bits, so 32 digits make 128.
  EXPECT_GE(first.token.size(), 32u);  // at least 128 bits
  EXPECT_EQ(first.token.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(first.uid.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// Some HTTP clients send a POST without a body and without a Content-Length header.
TEST_P(DocumentStoreTest, SignInWithoutContentLengthReadsAnEmptyBody) {
  // The requests are written to a raw socket so that their exact headers are known; an HTTP client
  // library might add a Content-Length of its own.
  for (const char* head :
       {"POST /v1/auth/anonymous HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
        "POST /v1/auth/anonymous HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n\r\n",
        "POST /v1/auth/anonymous HTTP/1.0\r\n\r\n"}) {
    RawConnection connection(server->Port());
    ASSERT_TRUE(connection.connected);
    ASSERT_TRUE(connection.Send(head));
    const std::string answer = connection.ReadAnswer();
    // rfind with position 0 can match at the start alone, so this tests for a prefix.
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << head << answer;
    // The body begins 4 characters after the start of the blank line's "\r\n\r\n". Text that is
    // not JSON gives a discarded value, for which contains() is false.
    const nlohmann::json body = nlohmann::json::parse(answer.substr(answer.find("\r\n\r\n") + 4), nullptr, false);
    EXPECT_TRUE(body.contains("uid") && body.contains("token")) << answer;
  }
}

TEST_P(DocumentStoreTest, OwnDocumentIsWrittenWholeAndReadBack) {
  const Credentials user = SignIn();
  // A user who has signed in but written nothing has no document yet, and Get gives null for that.
  EXPECT_EQ(Get(user.uid), nullptr);

  ASSERT_EQ(Put(user.uid, DocumentFor(user.uid, 10, "First").dump(), Bearer(user.token)), 200);
  // Both score and name differ from the first write, so anything left over from it would show in
  // the comparison.
  const nlohmann::json replaced = DocumentFor(user.uid, 25, "Second");
  ASSERT_EQ(Put(user.uid, replaced.dump(), Bearer(user.token)), 200);

  EXPECT_EQ(Get(user.uid), replaced);
}

TEST_P(DocumentStoreTest, UnknownDocumentIs404) {
  auto result = client->Get("/v1/documents/data/nobody");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 404);
  EXPECT_TRUE(nlohmann::json::parse(result->body).contains("error"));
}

// One write that must be refused, with the status expected. Body and headers are functions because
// uids and tokens exist only after sign-in, when the test runs.
struct RefusedWrite {
  const char* name;
  int status;
  // Builds the body and headers from the writer and the victim whose document is hit.
  std::function<std::string(const Credentials& victim)> body;
  std::function<httplib::Headers(const Credentials& victim, const Credentials& other)> headers;
};

// The document is taken by value, so the caller's copy keeps the field.
nlohmann::json Without(nlohmann::json document, const char* field) {
  document.erase(field);
  return document;
}

nlohmann::json With(nlohmann::json document, const char* field, nlohmann::json value) {
  document[field] = std::move(value);
  return document;
}

std::vector<RefusedWrite> RefusedWrites() {
  // Each row is meant to have one fault: the token rows send this acceptable body, and the body
  // rows send the victim's own token, so the status points at the fault named.
  auto valid = [](const Credentials& victim) { return DocumentFor(victim.uid, 99, "Intruder").dump(); };
  auto own = [](const Credentials& victim, const Credentials&) { return Bearer(victim.token); };
  // Wraps a change to a valid document into a body builder. The change is captured by copy because
  // the returned function outlives this call.
  auto body = [](std::function<nlohmann::json(nlohmann::json)> change) {
    return [change](const Credentials& victim) { return change(DocumentFor(victim.uid, 99, "Intruder")).dump(); };
  };
  return {
      {"another user's token", 403, valid,
       [](const Credentials&, const Credentials& other) { return Bearer(other.token); }},
      {"no token", 401, valid, [](const Credentials&, const Credentials&) { return httplib::Headers{}; }},
      {"forged token", 401, valid, [](const Credentials&, const Credentials&) { return Bearer(std::string(64, 'a')); }},
      {"token of another scheme", 401, valid,
       [](const Credentials& victim, const Credentials&) {
         // The token itself is right; the scheme alone makes the header unacceptable.
         return httplib::Headers{{"Authorization", "Basic " + victim.token}};
       }},
      {"body over 64 KiB", 413,
       body([](nlohmann::json d) { return With(d, "displayName", std::string(70 * 1024, 'x')); }), own},
      {"not JSON", 400, [](const Credentials&) { return std::string("{\"uid\": "); }, own},
      {"not an object", 400, [](const Credentials&) { return std::string("[1, 2]"); }, own},
      {"extra field", 400, body([](nlohmann::json d) { return With(d, "rank", 1); }), own},
      {"missing field", 400, body([](nlohmann::json d) { return Without(d, "country"); }), own},
      {"score as text", 400, body([](nlohmann::json d) { return With(d, "score", "99"); }), own},
      {"score as a fraction", 400, body([](nlohmann::json d) { return With(d, "score", 9.5); }), own},
      {"score beyond 32 bits", 400, body([](nlohmann::json d) { return With(d, "score", 4294967296LL); }), own},
      {"name as a number", 400, body([](nlohmann::json d) { return With(d, "displayName", 7); }), own},
      {"country as null", 400, body([](nlohmann::json d) { return With(d, "country", nullptr); }), own},
      {"uid of someone else in the body", 400, body([](nlohmann::json d) { return With(d, "uid", "someone"); }), own},
      {"score given twice", 400,
       [](const Credentials& victim) {
         // A JSON object in memory cannot hold one key twice, so the text is spliced: the closing
         // brace is cut off and a second score of 99 is appended after the first score of 1.
         std::string text = DocumentFor(victim.uid, 1).dump();
         return text.substr(0, text.size() - 1) + R"(,"score":99})";
       },
       own},
      {"NUL in the name", 400,
       [](const Credentials& victim) {
         return R"({"uid":")" + victim.uid +
                R"(","displayName":"Capy\u0000bara","avatarId":3,"accId":300,"toolId":1000,"score":99,"country":"vn"})";
       },
       own},
      {"line feed in the name", 400, body([](nlohmann::json d) { return With(d, "displayName", "Capy\nbara"); }), own},
      {"escape character in the country", 400, body([](nlohmann::json d) { return With(d, "country", "v\x1bn"); }),
       own},
      {"C1 control character in the name", 400,
       body([](nlohmann::json d) { return With(d, "displayName", "Capy\u0085bara"); }), own},
  };
}

TEST_P(DocumentStoreTest, RefusedWritesLeaveTheStoredDocumentUnchanged) {
  const Credentials victim = SignIn();
  const Credentials other = SignIn();
  const nlohmann::json original = DocumentFor(victim.uid, 42, "Owner");
  ASSERT_EQ(Put(victim.uid, original.dump(), Bearer(victim.token)), 200);

  for (const RefusedWrite& write : RefusedWrites()) {
    SCOPED_TRACE(write.name);
    EXPECT_EQ(Put(victim.uid, write.body(victim), write.headers(victim, other)), write.status);
    // Reading back after each row, not once at the end, ties a changed document to the row that
    // changed it. The refused documents differ from the original in name and score.
    EXPECT_EQ(Get(victim.uid), original);
  }
}

TEST_P(DocumentStoreTest, NamesInAnyScriptAreKeptAsSent) {
  const Credentials user = SignIn();
  // Accented Latin, Chinese, an emoji and right-to-left Arabic: the control character checks must
  // not catch bytes of valid multi-byte text.
  const nlohmann::json document = DocumentFor(user.uid, 12, "Cápy 水豚 ✨ كابي");
  ASSERT_EQ(Put(user.uid, document.dump(), Bearer(user.token)), 200);
  EXPECT_EQ(Get(user.uid), document);
}

TEST_P(DocumentStoreTest, RefusalsCarryAnErrorText) {
  const Credentials user = SignIn();
  // An empty object is valid JSON but lacks the required fields, so it is refused with 400.
  auto result = client->Put(("/v1/documents/data/" + user.uid).c_str(), Bearer(user.token), "{}", "application/json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 400);
  EXPECT_FALSE(nlohmann::json::parse(result->body).at("error").get<std::string>().empty());
}

TEST_P(DocumentStoreTest, TokensAreStoredOnlyAsHashes) {
  const Credentials user = SignIn();
  // The server is stopped first, so the store is inspected with no request still at work on it.
  server->Stop();
  std::string bytes;
  if (schema) {
    // Casting the whole row to text covers every column of users, whatever its name.
    bytes = QueryStore("SELECT string_agg(u::text, ' ') FROM users u");
  } else {
    std::ifstream database(folder.path / "backend.db", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(database), std::istreambuf_iterator<char>());
  }
  // Finding the uid proves that the bytes do hold this user; without it, the token's absence below
  // would prove nothing.
  ASSERT_NE(bytes.find(user.uid), std::string::npos);
  EXPECT_EQ(bytes.find(user.token), std::string::npos);
}

}  // namespace
}  // namespace backend_test
