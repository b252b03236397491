#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wayrune {

// Percent-decodes `text` the way the platform's `removingPercentEncoding` does: every "%"
// must be followed by two hexadecimal digits, and the decoded bytes must be well-formed
// UTF-8. Gives nothing when either fails. Decoded NUL bytes are kept; callers that pass
// the result on as a path must refuse them. Text without "%" comes back unchanged (after
// the same UTF-8 check).
std::optional<std::string> percentDecode(std::string_view text);

// `text` with every byte outside the unreserved characters (letters, digits, "-", ".",
// "_", "~") and `alsoAllowed` written as "%XX" with upper-case digits.
std::string percentEncode(std::string_view text, std::string_view alsoAllowed);

// The value of a hexadecimal digit in either case, or -1.
int hexDigitValue(char c);

}  // namespace wayrune
