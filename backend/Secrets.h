#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace backend {

// Lower-case hex of `byteCount` bytes from the operating system's secure random source.
std::string RandomHex(std::size_t byteCount);

// Lower-case hex SHA-256 digest of `text`. Tokens are kept only in this form.
std::string Sha256Hex(std::string_view text);

}  // namespace backend
