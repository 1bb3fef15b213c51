// Internationalised domain names: a host as people write it (any case,
// any script, full-width dots) in the ASCII form that hosts are compared
// and looked up by, as browsers make it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelmo::text {

// UTS #46 processing to ASCII with the URL Standard's options: mapping and
// case folding, nontransitional processing, Punycode for labels outside
// ASCII, the Bidi and ContextJ rules checked, hyphens, STD3 rules and DNS
// lengths not. Nothing when the name breaks a rule (a disallowed
// character, bad Punycode, ...) or comes out empty. `domain` is UTF-8.
std::optional<std::string> domain_to_ascii(std::string_view domain);

}  // namespace kelmo::text
