// Every byte of Windows-1251 as the system's own converter reads it.

#include <iconv.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "store/joint_names.h"

namespace tarvik {
namespace {

TEST(Utf8FromWindows1251, AgreesWithTheSystemOnEveryDefinedByte) {
  iconv_t converter = iconv_open("UTF-8", "CP1251");
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr)
  for (int byte = 1; byte < 256; ++byte) {
    std::string in(1, static_cast<char>(byte));
    std::array<char, 8> out{};
    char* from = in.data();
    std::size_t fromLeft = 1;
    char* to = out.data();
    std::size_t toLeft = out.size();
    if (iconv(converter, &from, &fromLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
      // Undefined in the code page: 0x98.
      EXPECT_EQ(byte, 0x98);
      continue;
    }
    EXPECT_EQ(Utf8FromWindows1251(in), std::string(out.data(), to)) << "byte " << byte;
  }
  iconv_close(converter);
}

}  // namespace
}  // namespace tarvik
