#include <gtest/gtest.h>

#include <cstddef>

#include "common/LogLines.h"
#include "platform/LateLibrary.h"

namespace {

using Strlen = std::size_t (*)(const char*);

// A library that lacks one of the functions asked for is not used, and the line says which
// one; a library that is not there says so once and finds nothing.
TEST(LateLibraryTest, ALibraryIsUsedOnlyWhenItHasEveryFunctionAskedFor) {
  LogLines log;
  platform::LateLibrary libc("libc.so.6", "No test library");
  ASSERT_TRUE(libc.opened());
  Strlen length = nullptr;
  libc.Find("strlen", length);
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("tofu"), 4u);
  EXPECT_TRUE(libc.FoundAll());
  Strlen missing = length;
  libc.Find("capy_no_such_function", missing);
  EXPECT_EQ(missing, nullptr);
  EXPECT_FALSE(libc.FoundAll());
  EXPECT_TRUE(log.Has(engine::Log::Level::Error,
                      "No test library: libc.so.6 lacks capy_no_such_function, a function the game calls"));

  platform::LateLibrary absent("libcapy-absent.so.9", "No test library");
  EXPECT_FALSE(absent.opened());
  absent.Find("strlen", length);
  EXPECT_EQ(length, nullptr);
  EXPECT_FALSE(absent.FoundAll());
  EXPECT_EQ(log.CountContaining(engine::Log::Level::Error, "libcapy-absent.so.9"), 1);
}

}  // namespace
