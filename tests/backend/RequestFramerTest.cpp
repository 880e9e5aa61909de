/*
 * Checks where the framer puts the end of an HTTP request in a stream of bytes, and with which
 * status it refuses a bad one. A table of byte strings is scanned twice, once whole and once
 * growing byte by byte, and both ways must give the same verdict. Scan takes the bytes from the
 * start of the request each time, not just the new ones, and answers NeedMore, Complete or
 * Refused. The remaining tests cover custom limits, the Expect header and reuse after Reset.
 */
#include "backend/RequestFramer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using backend::FramingLimits;
using backend::RequestFramer;
using Progress = RequestFramer::Progress;

struct Framed {
  Progress progress;
  std::size_t length = 0;  // of the request, when complete
  int status = 0;          // when refused
};

// The length is read only after Complete; otherwise it is reported as 0.
Framed FrameAtOnce(const std::string& bytes, FramingLimits limits = {}) {
  RequestFramer framer(limits);
  const Progress progress = framer.Scan(bytes);
  return {progress, progress == Progress::Complete ? framer.RequestLength() : 0, framer.RefusalStatus()};
}

// The same bytes arriving one at a time.
Framed FrameByteByByte(const std::string& bytes, FramingLimits limits = {}) {
  RequestFramer framer(limits);
  Progress progress = Progress::NeedMore;
  // Each step passes the whole prefix up to end, and the loop stops at the first verdict. With a
  // second request behind the first, Complete therefore comes before the second one's bytes are
  // seen, and the length must still match the scan of everything at once.
  for (std::size_t end = 1; end <= bytes.size() && progress == Progress::NeedMore; ++end) {
    progress = framer.Scan(std::string_view(bytes).substr(0, end));
  }
  return {progress, progress == Progress::Complete ? framer.RequestLength() : 0, framer.RefusalStatus()};
}

// One number serves two purposes, chosen by progress: Complete with 41 means 41 bytes, Refused
// with 413 means that status. For NeedMore it is not checked.
struct Case {
  const char* name;
  std::string bytes;
  Progress progress;
  std::size_t length;  // complete: request length; refused: status
};

std::vector<Case> Cases() {
  const std::string get = "GET / HTTP/1.1\r\nHost: a\r\n\r\n";
  const std::string put = "PUT /d HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello";
  // The capital C checks that the coding's name is matched without regard to case. The request
  // ends after the empty line that follows the zero chunk.
  const std::string chunked = "POST /e HTTP/1.1\r\nTransfer-Encoding: Chunked\r\n\r\n5;ext=1\r\nhello\r\n0\r\n\r\n";
  // Stray line ends count towards the length, hence the + 4. Twenty hex digits need 80 bits, so
  // that chunk size overflows a 64-bit number. The chunks 0x8000 and 0x8001 add up to 65,537, one
  // byte over 64 KiB, and the refusal comes from the second size line, before its data. The NUL
  // case passes its length, 28, because a plain C string would end at the NUL; its literal is
  // split because "\02" would be read as one octal escape.
  return {
      {"a request without a body", get, Progress::Complete, get.size()},
      {"a body by length, with the next request behind it", put + get, Progress::Complete, put.size()},
      {"a chunked body with an extension", chunked + get, Progress::Complete, chunked.size()},
      {"stray line ends before the request", "\r\n\r\n" + get, Progress::Complete, get.size() + 4},
      {"headers not yet ended", "GET / HTTP/1.1\r\nHost: a\r\n", Progress::NeedMore, 0},
      {"a body not yet whole", "PUT /d HTTP/1.1\r\nContent-Length: 5\r\n\r\nhel", Progress::NeedMore, 0},
      {"a chunk size beyond any limit",
       "POST /e HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffffff\r\n", Progress::Refused, 413},
      {"chunks adding up past the body limit",
       "POST /e HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n8000\r\n" + std::string(0x8000, 'a') + "\r\n8001\r\n",
       Progress::Refused, 413},
      {"tiny chunks with long extensions",
       "POST /e HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" +
           [] {
             std::string chunks;
             // Each pass adds one byte of data but 1,007 bytes on the wire. All 200 chunks hold
             // just 200 bytes of body in 201,400 bytes, so a limit on the decoded body alone would
             // not refuse them.
             for (int i = 0; i < 200; ++i) {
               chunks += "1;" + std::string(1000, 'x') + "\r\na\r\n";
             }
             return chunks;
           }(),
       Progress::Refused, 413},
      {"chunk data without its line end", "POST /e HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n",
       Progress::Refused, 400},
      {"a header name with a space", "GET / HTTP/1.1\r\nContent-Length : 5\r\n\r\n", Progress::Refused, 400},
      {"a folded header line", "GET / HTTP/1.1\r\nX-A: 1\r\n  2\r\n\r\n", Progress::Refused, 400},
      {"a NUL in a header",
       std::string("GET / HTTP/1.1\r\nX-A: 1\0"
                   "2\r\n\r\n",
                   28),
       Progress::Refused, 400},
      {"a signed Content-Length", "PUT /d HTTP/1.1\r\nContent-Length: +5\r\n\r\nhello", Progress::Refused, 400},
      {"an Expect other than 100-continue", "PUT /d HTTP/1.1\r\nExpect: magic\r\n\r\n", Progress::Refused, 417},
      {"a header block that never ends", "GET / HTTP/1.1\r\n" + std::string(20000, 'h'), Progress::Refused, 431},
  };
}

TEST(RequestFramerTest, FindsTheEndOfARequestOrRefusesItTheSameWayHoweverTheBytesArrive) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The first entry is the whole scan, the second the byte-by-byte one.
    for (const Framed& framed : {FrameAtOnce(c.bytes), FrameByteByByte(c.bytes)}) {
      EXPECT_EQ(framed.progress, c.progress);
      if (c.progress == Progress::Complete) {
        EXPECT_EQ(framed.length, c.length);
      } else if (c.progress == Progress::Refused) {
        EXPECT_EQ(framed.status, static_cast<int>(c.length));
      }
    }
  }
}

TEST(RequestFramerTest, HeaderCountAndSizeFollowTheLimitsGiven) {
  FramingLimits limits;
  limits.maxHeaderCount = 2;
  // The first two requests stay well below 64 bytes, so the header count alone decides them: two
  // pass, three do not. In the last request a single header line takes 65 bytes with its line end,
  // so there the size decides.
  limits.maxHeaderBytes = 64;
  EXPECT_EQ(FrameAtOnce("GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\n\r\n", limits).progress, Progress::Complete);
  EXPECT_EQ(FrameAtOnce("GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\nC: 3\r\n\r\n", limits).status, 431);
  EXPECT_EQ(FrameAtOnce("GET / HTTP/1.1\r\nA: " + std::string(60, 'a') + "\r\n\r\n", limits).status, 431);
}

TEST(RequestFramerTest, TheAnsweredExpectHeaderIsLeftOutOfTheRequestHandedOn) {
  RequestFramer framer({});
  const std::string head = "PUT /d HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n";
  // The headers are whole but the two body bytes are missing. In this state the caller can see
  // that an interim answer is due.
  EXPECT_EQ(framer.Scan(head), Progress::NeedMore);
  EXPECT_TRUE(framer.HeadersComplete());
  EXPECT_TRUE(framer.WantsContinue());
  ASSERT_EQ(framer.Scan(head + "{}"), Progress::Complete);
  // Once the body is there, an interim answer has no more use.
  EXPECT_FALSE(framer.WantsContinue());
  // The Expect line is gone and the other bytes are unchanged, so what reads this text next does
  // not answer it again.
  EXPECT_EQ(framer.RequestText(head + "{}"), "PUT /d HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}");

  // After Reset the framer takes the next bytes as the start of a new request and forgets the old
  // headers.
  framer.Reset();
  EXPECT_FALSE(framer.HeadersComplete());
  EXPECT_EQ(framer.Scan("GET / HTTP/1.1\r\n\r\n"), Progress::Complete);
}

}  // namespace
