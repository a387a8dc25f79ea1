#pragma once
// Decimal conversion as the whole program uses it: integers shown as plain decimal text, text read
// as a 32-bit signed decimal integer.

#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

// Reads an optional sign followed by one or more digits, nothing else. Any other text, the empty
// text included, and a number outside the 32-bit range throw Error with
// "'<text>' is not a valid integer value".
int StrToInt(std::string_view text);

// The same reading, with nothing for a text StrToInt refuses.
std::optional<int> TryStrToInt(std::string_view text);

std::string IntToStr(long long value);

// The conversion error's text for `text`, for callers that detect the failure themselves.
std::string InvalidIntegerMessage(std::string_view text);

}  // namespace tarvik
