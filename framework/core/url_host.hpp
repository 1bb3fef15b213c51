// The host of a URL, parsed as the URL Standard's host parser does it:
// IPv6 in brackets, opaque hosts of other schemes, and domains, which are
// percent-decoded, made ASCII (IDNA), checked for forbidden characters and
// read as IPv4 addresses when they end in a number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fw {

// The serialised host ("[::1]", "127.0.0.1", "xn--pp-uia.io", "H%41st"),
// or nothing when the text is no valid host. `opaque` for the hosts of
// schemes other than the special ones. `text` is valid UTF-8.
std::optional<std::string> parse_host(std::string_view text, bool opaque);

}  // namespace fw
