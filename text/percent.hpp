// Percent-decoding of address parts: "%" followed by two hex digits is one
// byte; any other "%" stays as it is. The result may be any bytes.
#pragma once

#include <string>
#include <string_view>

namespace kelmo::text {

std::string percent_decode(std::string_view text);

}  // namespace kelmo::text
