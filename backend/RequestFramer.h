#pragma once

#include "backend/ServerLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace backend {

// Finds where one HTTP/1.1 request ends in the bytes received on a connection, without
// trusting them: the header block, the number of headers and the body (chunked or not)
// are capped, and anything the HTTP library could read differently from us (bare line
// feeds, two lengths, trailers, compressed bodies) is refused. A request is handed on only
// once it is whole and within bounds, so serving it never waits on the client.
class RequestFramer {
 public:
  enum class Progress { NeedMore, Complete, Refused };

  explicit RequestFramer(FramingLimits limits);

  // Looks at the bytes received for this request so far; between calls they only grow.
  Progress Scan(std::string_view received);

  // Starts over for the next request on the same connection.
  void Reset();

  bool HeadersComplete() const { return stage != Stage::Headers; }
  // "Expect: 100-continue" came with a body that is still to be sent.
  bool WantsContinue() const {
    return expectsContinue && stage != Stage::Headers && stage != Stage::Done && stage != Stage::Refused;
  }

  // After Complete: how many of the received bytes the request took, and the request as
  // the HTTP library is to read it (without the "Expect" header, already answered).
  std::size_t RequestLength() const { return requestEnd; }
  std::string RequestText(std::string_view received) const;

  // After Refused: the status to answer with and why.
  int RefusalStatus() const { return refusalStatus; }
  const std::string& RefusalReason() const { return refusalReason; }

 private:
  enum class Stage { Headers, LengthBody, ChunkSize, ChunkData, ChunkEnd, Done, Refused };

  Progress Refuse(int status, std::string reason);
  Progress ScanHeaders(std::string_view received);
  bool ReadHeaderBlock(std::string_view block);
  bool ReadHeader(std::string_view line, std::size_t lineStart);
  Progress ScanChunks(std::string_view received);
  Progress ScanChunkSize(std::string_view received);
  Progress Finish(std::size_t end);

  FramingLimits limits;
  Stage stage = Stage::Headers;
  std::size_t start = 0;      // first byte of the request line (after stray empty lines)
  std::size_t scanned = 0;    // where the search for the end of the headers goes on
  std::size_t headerEnd = 0;  // first byte of the body
  std::size_t cursor = 0;     // in the chunked body: the next byte to read
  std::size_t chunkLeft = 0;  // bytes of the current chunk not yet seen
  std::size_t bodyBytes = 0;  // decoded body so far
  std::size_t requestEnd = 0;
  std::uint64_t contentLength = 0;
  bool hasContentLength = false;
  bool chunked = false;
  bool expectsContinue = false;
  std::size_t expectLineStart = 0;  // the "Expect" line, removed from the request text
  std::size_t expectLineEnd = 0;
  int refusalStatus = 0;
  std::string refusalReason;
};

}  // namespace backend
