#pragma once

// ENGINE_ASSERT(condition) checks what a scene builder or a caller promised to provide, such
// as a reference every built scene sets. In debug and test builds a broken promise stops the
// game at once with the condition and where it was written; release builds leave the check
// out. It is not for outside input, which is checked and answered on every build.
#if defined(NDEBUG) && !defined(ENGINE_ASSERTIONS)
#define ENGINE_ASSERT(condition) ((void)sizeof(!(condition)))
#else
#define ENGINE_ASSERT(condition) ((condition) ? (void)0 : ::engine::AssertionFailed(#condition, __FILE__, __LINE__))
#endif

namespace engine {

// Writes "assertion failed: <condition> at <file>:<line>" as an error line and aborts.
[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

}  // namespace engine
