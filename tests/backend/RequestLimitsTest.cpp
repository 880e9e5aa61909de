/*
 * Sends hand-written HTTP over raw sockets to a running server, since an ordinary client would not
 * produce such broken or oversized requests. SetUp starts the server and signs one user in, and
 * the helpers build requests for that user's document. One table lists requests that must be
 * refused with a given status and leave the stored document alone. The other tests check that
 * chunked bodies, Expect: 100-continue and pipelining work within the limits.
 */
#include "BackendFixture.h"

#include <sys/socket.h>

#include <functional>
#include <thread>
#include <vector>

namespace backend_test {
namespace {

using namespace std::chrono_literals;

// The user's token and uid exist only after SetUp, so the helpers that use them must not be called
// earlier.
class RequestLimitsTest : public BackendTest {
 protected:
  void SetUp() override {
    StartServer();
    user = SignIn();
  }

  // Sends `request` on a fresh connection and reads one answer.
  std::string Exchange(const std::string& request) {
    RawConnection connection(server->Port());
    // This is EXPECT and not ASSERT because GoogleTest's ASSERT macros need a function that
    // returns void.
    EXPECT_TRUE(connection.connected);
    connection.Send(request);
    return connection.ReadAnswer();
  }

  std::string DocumentPath() const { return "/v1/documents/data/" + user.uid; }

  // The head of a PUT of the user's document, without its final empty line.
  std::string PutHead() const {
    // The text stops after a complete header line, so a caller can add framing headers of its own
    // and must then add the empty line.
    return "PUT " + DocumentPath() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + user.token +
           "\r\nContent-Type: application/json\r\n";
  }

  std::string DocumentBody(int score) const { return DocumentFor(user.uid, score).dump(); }

  Credentials user;
};

// Frames body as HTTP chunks with sizes in hex. Ten bytes "abcdefghij" in chunks of 4 become sizes
// 4, 4 and 2, then the zero chunk; an empty body gives the zero chunk alone. chunkSize must be
// above zero, or the loop would not advance.
std::string Chunked(const std::string& body, std::size_t chunkSize) {
  std::string framed;
  for (std::size_t at = 0; at < body.size(); at += chunkSize) {
    const std::string chunk = body.substr(at, chunkSize);
    char size[32];
    std::snprintf(size, sizeof(size), "%zx\r\n", chunk.size());
    framed += size + chunk + "\r\n";
  }
  return framed + "0\r\n\r\n";
}

// Both the number and the size of the headers can be set, so a test can pass one limit and stay
// below the other. The index keeps the names distinct.
std::string ManyHeaders(int count, std::size_t valueBytes) {
  std::string headers;
  for (int i = 0; i < count; ++i) {
    headers += "X-Filler-" + std::to_string(i) + ": " + std::string(valueBytes, 'a') + "\r\n";
  }
  return headers;
}

// 20,000 headers of 1 KB: the answer comes once the header cap is passed, and the server
// does not read (nor keep) the rest.
TEST_F(RequestLimitsTest, AFloodOfHeadersIsRefusedWith431) {
  RawConnection connection(server->Port());
  ASSERT_TRUE(connection.connected);
  const std::string flood = "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n" + ManyHeaders(20000, 1000) + "\r\n";
  // The flood is about 20 MB. When the server stops reading, the socket buffers fill and Send
  // blocks, so it runs on its own thread while this one reads the answer.
  std::thread sender([&] { connection.Send(flood); });
  const std::string answer = connection.ReadAnswer(30s);
  ::shutdown(connection.fd, SHUT_RDWR);
  // The shutdown must come first: it ends a Send that is still blocked, and without it the join
  // could wait forever.
  sender.join();

  EXPECT_EQ(StatusOf(answer), 431) << answer.substr(0, 200);
  EXPECT_NE(answer.find("\"error\""), std::string::npos);
  // A new request shows that the flood did not take the server down.
  auto after = client->Get("/probe");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

// The request is a function, not a string, because its text depends on the fixture it is run with.
struct RefusedRequest {
  const char* name;
  int status;
  std::function<std::string(const RequestLimitsTest&)> request;
};

class RefusedRequests : public RequestLimitsTest {
 public:
  std::vector<RefusedRequest> Cases() const {
    auto get = [](std::string headers) {
      return [headers](const RequestLimitsTest&) {
        return "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
      };
    };
    auto put = [](std::string headers, std::function<std::string(const std::string&)> body) {
      return [headers, body](const RequestLimitsTest& test) {
        // The cast holds because the test below passes *this, which is a RefusedRequests. It is
        // also needed for access: C++ lets a derived class reach protected members such as PutHead
        // through its own type, not through a plain base reference.
        const RefusedRequests& self = static_cast<const RefusedRequests&>(test);
        return self.PutHead() + headers + "\r\n" + body(self.DocumentBody(5));
      };
    };
    // The padding alone is 204,800 bytes, well above the 64 KiB allowed for a body.
    const std::string bigDocument = DocumentFor(user.uid, 5, std::string(200 * 1024, 'x')).dump();
    // Each case is meant to pass one limit. The 65 headers have 4-byte values and come to little
    // over 1 KB, so their count decides; the 5 headers of 4,000 bytes make about 20 KB, so their
    // size decides. The Content-Length of 70000 comes with no body at all, so the refusal must
    // rest on the header. The two equal Content-Length headers are refused although they agree.
    return {
        {"65 headers", 431, get(ManyHeaders(65, 4))},
        {"a header block over 16 KiB", 431, get(ManyHeaders(5, 4000))},
        {"a request line over 8 KiB", 414,
         [](const RequestLimitsTest&) { return "GET /probe?" + std::string(9000, 'q') + " HTTP/1.1\r\n\r\n"; }},
        {"a chunked body of 200 KiB", 413,
         put("Transfer-Encoding: chunked\r\n",
             [bigDocument](const std::string&) { return Chunked(bigDocument, 8192); })},
        {"a Content-Length over 64 KiB", 413,
         put("Content-Length: 70000\r\n", [](const std::string&) { return std::string(); })},
        {"a compressed body", 415,
         put("Content-Encoding: gzip\r\nContent-Length: 4\r\n",
             [](const std::string&) { return std::string("abcd"); })},
        {"both Content-Length and chunked", 400,
         put("Content-Length: 10\r\nTransfer-Encoding: chunked\r\n",
             [](const std::string& body) { return Chunked(body, 16); })},
        {"two Content-Length headers", 400,
         put("Content-Length: 3\r\nContent-Length: 3\r\n", [](const std::string&) { return std::string("{}x"); })},
        {"an unknown transfer coding", 501,
         put("Transfer-Encoding: gzip, chunked\r\n", [](const std::string& body) { return Chunked(body, 16); })},
        {"a bare line feed inside a header", 400, get("X-A: 1\nContent-Length: 5\r\n")},
        {"chunked trailers", 400,
         put("Transfer-Encoding: chunked\r\n",
             [](const std::string& body) {
               // Chunked ends in the zero chunk and an empty line. Cutting the last two bytes
               // removes that empty line, so the trailer stands where trailers belong, and a new
               // empty line ends the request.
               std::string framed = Chunked(body, 64);
               return framed.substr(0, framed.size() - 2) + "X-Trailer: 1\r\n\r\n";
             })},
        {"a chunk size that is no number", 400,
         put("Transfer-Encoding: chunked\r\n",
             [](const std::string&) { return std::string("zz\r\nabc\r\n0\r\n\r\n"); })},
    };
  }
};

TEST_F(RefusedRequests, RequestsBeyondTheFramingLimitsAreRefusedAndStoreNothing) {
  // The stored score is 1 while the table's ordinary bodies carry 5, so a refused request that was
  // stored anyway would change the score read back below.
  ASSERT_EQ(Put(user.uid, DocumentBody(1), Bearer(user.token)), 200);
  for (const RefusedRequest& refused : Cases()) {
    SCOPED_TRACE(refused.name);
    const std::string answer = Exchange(refused.request(*this));
    EXPECT_EQ(StatusOf(answer), refused.status) << answer.substr(0, 300);
    EXPECT_EQ(HeaderOf(answer, "Content-Type"), "application/json");
    EXPECT_EQ(Get(user.uid).at("score"), 1);
  }
}

TEST_F(RequestLimitsTest, AChunkedDocumentWithinTheLimitIsStored) {
  // Chunks of 7 bytes cut through names and values of the JSON, so the body has to be joined
  // before it is parsed.
  const std::string answer = Exchange(PutHead() + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(DocumentBody(33), 7));
  EXPECT_EQ(StatusOf(answer), 200) << answer;
  EXPECT_EQ(Get(user.uid), DocumentFor(user.uid, 33));
}

TEST_F(RequestLimitsTest, ExpectContinueIsAnsweredOnceBeforeTheBody) {
  RawConnection connection(server->Port());
  const std::string body = DocumentBody(44);
  connection.Send(PutHead() + "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
  // The body is held back until the interim answer has arrived, as a client that sends Expect
  // does.
  EXPECT_EQ(StatusOf(connection.ReadAnswer()), 100);
  connection.Send(body);
  EXPECT_EQ(StatusOf(connection.ReadAnswer()), 200);
  // A repeated 100 ahead of the final answer would already fail the check for 200; this wait
  // catches one that comes after it.
  EXPECT_EQ(connection.ReadAnswer(300ms), "") << "a second interim answer";
  EXPECT_EQ(Get(user.uid), DocumentFor(user.uid, 44));
}

TEST_F(RequestLimitsTest, PipelinedRequestsAreAnsweredInOrderOnOneConnection) {
  RawConnection connection(server->Port());
  const std::string body = DocumentBody(55);
  // All three requests go out in one Send, so the server may find the later ones behind the first
  // body. The GET must see score 55, which shows that the PUT was finished first. Connection:
  // close on the last request lets the test expect the server to close the connection.
  connection.Send(PutHead() + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body + "GET " +
                  DocumentPath() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" +
                  "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(StatusOf(connection.ReadAnswer()), 200);
  const std::string read = connection.ReadAnswer();
  EXPECT_EQ(StatusOf(read), 200);
  EXPECT_NE(read.find("\"score\":55"), std::string::npos) << read;
  EXPECT_EQ(StatusOf(connection.ReadAnswer()), 200);
  EXPECT_TRUE(connection.ClosedWithin(2s));
}

}  // namespace
}  // namespace backend_test
