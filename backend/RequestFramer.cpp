/*
 * Measures one HTTP request over a growing buffer, keeping only offsets, flags and a stage between
 * calls, not the bytes. Scan dispatches on the stage: once the blank line arrives the header block
 * is parsed, and its headers decide whether the request ends there, after a counted body, or after
 * a chunked body walked by a cursor. Done and Refused last until Reset. Offsets count from the
 * first received byte, so the caller must pass the same beginning on each call, and give
 * RequestText that buffer too.
 */
#include "backend/RequestFramer.h"

#include <algorithm>
#include <cctype>

namespace backend {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxRequestLine = 8192;    // what the HTTP library itself accepts
constexpr std::size_t kMaxLeadingLineEnds = 4;   // stray CRLFs some clients send after a body
constexpr std::size_t kMaxChunkSizeLine = 1024;  // size and extensions
constexpr std::size_t kMaxChunkFramingBytes = 4096;

// Tab counts as a control character here, so callers that accept it test for it first.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool IsTokenCharacter(unsigned char c) {
  if (c >= '0' && c <= '9') {
    return true;
  }
  // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61), so one range covers both cases.
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
    return true;
  }
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The casts matter: std::tolower is undefined for a negative char, which a byte from 0x80 up can
  // be.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
    return (c | 0x20) - 'a' + 10;
  }
  return -1;
}

}  // namespace

RequestFramer::RequestFramer(FramingLimits limits) : limits(limits) {}

// Assigning a fresh framer puts every field back to its initial value, including fields added
// later; only the limits carry over.
void RequestFramer::Reset() { *this = RequestFramer(limits); }

// Records the refusal in the stage as well as returning it, so the header readers can drop the
// result and just return false.
RequestFramer::Progress RequestFramer::Refuse(int status, std::string reason) {
  stage = Stage::Refused;
  refusalStatus = status;
  refusalReason = std::move(reason);
  return Progress::Refused;
}

RequestFramer::Progress RequestFramer::Finish(std::size_t end) {
  requestEnd = end;
  stage = Stage::Done;
  return Progress::Complete;
}

RequestFramer::Progress RequestFramer::Scan(std::string_view received) {
  switch (stage) {
    case Stage::Headers:
      return ScanHeaders(received);
    case Stage::LengthBody:
      // Bytes beyond the body are left alone; RequestLength tells the caller where they begin.
      return received.size() >= headerEnd + contentLength ? Finish(headerEnd + contentLength) : Progress::NeedMore;
    case Stage::ChunkSize:
    case Stage::ChunkData:
    case Stage::ChunkEnd:
      return ScanChunks(received);
    case Stage::Done:
      return Progress::Complete;
    case Stage::Refused:
      break;
  }
  return Progress::Refused;
}

RequestFramer::Progress RequestFramer::ScanHeaders(std::string_view received) {
  // `start` persists between calls, so the cap of 4 line ends (8 bytes) covers the whole request.
  // A fifth one is taken as an empty request line and refused.
  while (start < kMaxLeadingLineEnds * kLineEnd.size() && received.substr(start, 2) == kLineEnd) {
    start += kLineEnd.size();
  }
  // Steps back 3 bytes because the four-byte terminator may have been split between reads: after
  // 100 scanned bytes the search resumes at 97.
  const std::size_t from = std::max(start, scanned >= 3 ? scanned - 3 : 0);
  const std::size_t blankLine = received.find("\r\n\r\n", from);
  const bool firstLineSeen = received.find(kLineEnd, start) != std::string_view::npos;
  if (blankLine == std::string_view::npos) {
    scanned = received.size();
    // Covers a request line that has not ended yet; ReadHeaderBlock checks the length of a
    // finished one.
    if (!firstLineSeen && received.size() - start > kMaxRequestLine) {
      return Refuse(414, "request line too long");
    }
    if (received.size() > limits.maxHeaderBytes) {
      return Refuse(431, "request headers too large");
    }
    return Progress::NeedMore;
  }
  headerEnd = blankLine + 4;
  if (headerEnd > limits.maxHeaderBytes) {
    return Refuse(431, "request headers too large");
  }
  // The block keeps the last line's CRLF but not the blank line, so each line search in
  // ReadHeaderBlock finds an end.
  if (!ReadHeaderBlock(received.substr(start, blankLine + 2 - start))) {
    return Progress::Refused;
  }
  // Checked after the whole block is read, since the two headers may come in either order.
  if (chunked && hasContentLength) {
    return Refuse(400, "both Content-Length and Transfer-Encoding");
  }
  if (chunked) {
    stage = Stage::ChunkSize;
    cursor = headerEnd;
    return ScanChunks(received);
  }
  if (contentLength > 0) {
    stage = Stage::LengthBody;
    // Part or all of the body may have arrived with the headers, so it is checked at once.
    return Scan(received);
  }
  return Finish(headerEnd);
}

// `block` holds the request line and the header lines, each with its CRLF.
bool RequestFramer::ReadHeaderBlock(std::string_view block) {
  std::size_t lineStart = 0;
  std::size_t headerCount = 0;
  while (lineStart < block.size()) {
    const std::size_t lineEnd = block.find(kLineEnd, lineStart);
    const std::string_view line = block.substr(lineStart, lineEnd - lineStart);
    // Lines are split at CRLF only, so a lone CR or LF is still inside the line and is caught
    // here.
    if (std::any_of(line.begin(), line.end(),
                    [](char c) { return c != '\t' && IsControl(static_cast<unsigned char>(c)); })) {
      Refuse(400, "control characters in the request head");
      return false;
    }
    if (lineStart == 0) {
      if (line.size() + kLineEnd.size() > kMaxRequestLine) {
        Refuse(414, "request line too long");
        return false;
      }
      if (line.empty()) {
        Refuse(400, "no request line");
        return false;
      }
    } else {
      if (++headerCount > limits.maxHeaderCount) {
        Refuse(431, "too many request headers");
        return false;
      }
      // Adding `start` turns the offset within the block into one within the received bytes.
      if (!ReadHeader(line, start + lineStart)) {
        return false;
      }
    }
    lineStart = lineEnd + kLineEnd.size();
  }
  return true;
}

bool RequestFramer::ReadHeader(std::string_view line, std::size_t lineStart) {
  const std::size_t colon = line.find(':');
  const std::string_view name = line.substr(0, colon);
  // The token test also refuses a space before the colon and a continuation line that begins with
  // a space or tab.
  if (colon == std::string_view::npos || name.empty() ||
      !std::all_of(name.begin(), name.end(), [](char c) { return IsTokenCharacter(static_cast<unsigned char>(c)); })) {
    Refuse(400, "malformed request header");
    return false;
  }
  const std::string_view value = TrimSpaces(line.substr(colon + 1));
  if (EqualsIgnoringCase(name, "Content-Length")) {
    // Eighteen digits stay below 10^18, so the sum below cannot overflow 64 bits. A second
    // Content-Length is refused even when it repeats the same value.
    if (hasContentLength || value.empty() || value.size() > 18 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      Refuse(400, "bad Content-Length");
      return false;
    }
    hasContentLength = true;
    contentLength = 0;
    for (char digit : value) {
      contentLength = contentLength * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    if (contentLength > limits.maxBodyBytes) {
      Refuse(413, "body over 64 KiB");
      return false;
    }
  } else if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
    if (chunked) {
      Refuse(400, "two Transfer-Encoding headers");
      return false;
    }
    if (!EqualsIgnoringCase(value, "chunked")) {
      Refuse(501, "only the chunked transfer coding is accepted");
      return false;
    }
    chunked = true;
  } else if (EqualsIgnoringCase(name, "Content-Encoding")) {
    if (!EqualsIgnoringCase(value, "identity")) {
      Refuse(415, "compressed bodies are not accepted");
      return false;
    }
  } else if (EqualsIgnoringCase(name, "Expect")) {
    if (expectsContinue || !EqualsIgnoringCase(value, "100-continue")) {
      Refuse(417, "only \"Expect: 100-continue\" is understood");
      return false;
    }
    expectsContinue = true;
    expectLineStart = lineStart;
    expectLineEnd = lineStart + line.size() + kLineEnd.size();
  }
  return true;
}

RequestFramer::Progress RequestFramer::ScanChunks(std::string_view received) {
  // Tiny chunks with long extensions would make a small body cost a lot to hold.
  const std::size_t maxRawBody = 2 * limits.maxBodyBytes + kMaxChunkFramingBytes;
  // Each pass consumes one whole piece: a size line, a chunk with its CRLF, or the closing CRLF. A
  // break leaves the cursor at the start of an incomplete piece, which the next call reads again.
  for (;;) {
    if (cursor - headerEnd > maxRawBody) {
      return Refuse(413, "body over 64 KiB");
    }
    if (stage == Stage::ChunkSize) {
      const Progress progress = ScanChunkSize(received);
      if (progress == Progress::NeedMore) {
        break;
      }
      if (progress == Progress::Refused) {
        return progress;
      }
    } else if (stage == Stage::ChunkData) {
      // The cursor never passes the end of the received bytes, so this subtraction cannot wrap.
      if (received.size() - cursor < chunkLeft + kLineEnd.size()) {
        break;
      }
      if (received.substr(cursor + chunkLeft, 2) != kLineEnd) {
        return Refuse(400, "malformed chunked body");
      }
      cursor += chunkLeft + kLineEnd.size();
      stage = Stage::ChunkSize;
    } else {
      const std::string_view rest = received.substr(cursor, 2);
      // An empty rest or a lone CR is still a prefix of CRLF and waits for more; other bytes after
      // the last chunk would be a trailer.
      if (!kLineEnd.starts_with(rest)) {
        return Refuse(400, "chunked trailers are not accepted");
      }
      if (rest.size() < 2) {
        break;
      }
      return Finish(cursor + kLineEnd.size());
    }
  }
  // The check at the top of the loop counts consumed bytes only; this one includes the unfinished
  // piece still waiting in the buffer.
  if (received.size() - headerEnd > maxRawBody) {
    return Refuse(413, "body over 64 KiB");
  }
  return Progress::NeedMore;
}

// Complete here means "one size line read"; the caller goes on with the chunk.
RequestFramer::Progress RequestFramer::ScanChunkSize(std::string_view received) {
  const std::size_t lineEnd = received.find(kLineEnd, cursor);
  if (lineEnd == std::string_view::npos) {
    // Without this cap a size line that never ends would keep asking for more.
    return received.size() - cursor > kMaxChunkSizeLine ? Refuse(400, "malformed chunked body") : Progress::NeedMore;
  }
  const std::string_view line = received.substr(cursor, lineEnd - cursor);
  std::size_t digits = 0;
  std::uint64_t size = 0;
  while (digits < line.size() && HexValue(line[digits]) >= 0) {
    size = size * 16 + static_cast<std::uint64_t>(HexValue(line[digits]));
    // Testing after each digit stops a long number before it can overflow. "1a" gives 1, then 1 *
    // 16 + 10 = 26.
    if (size > limits.maxBodyBytes) {
      return Refuse(413, "body over 64 KiB");
    }
    ++digits;
  }
  const std::string_view extension = TrimSpaces(line.substr(digits));
  const bool extensionOk =
      extension.empty() || (extension.front() == ';' && std::none_of(extension.begin(), extension.end(), [](char c) {
                              return c != '\t' && IsControl(static_cast<unsigned char>(c));
                            }));
  // No digits means there is no size at all, which must not pass for the zero that ends the body.
  if (digits == 0 || line.size() > kMaxChunkSizeLine || !extensionOk) {
    return Refuse(400, "malformed chunked body");
  }
  // Each chunk may fit the limit alone, so the running total is checked too, before the chunk's
  // data is awaited.
  bodyBytes += size;
  if (bodyBytes > limits.maxBodyBytes) {
    return Refuse(413, "body over 64 KiB");
  }
  cursor = lineEnd + kLineEnd.size();
  chunkLeft = size;
  // A zero size marks the last chunk, which has no data; only the closing CRLF may follow.
  stage = size == 0 ? Stage::ChunkEnd : Stage::ChunkData;
  return Progress::Complete;
}

std::string RequestFramer::RequestText(std::string_view received) const {
  std::string text(received.substr(start, requestEnd - start));
  if (expectsContinue) {
    // The recorded offsets count from the received bytes while `text` begins at `start`: with
    // start 2, a line at 30 to 54 is erased from 28, 24 bytes long.
    text.erase(expectLineStart - start, expectLineEnd - expectLineStart);
  }
  return text;
}

}  // namespace backend
