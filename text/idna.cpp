#include "text/idna.hpp"

#include <unicode/uidna.h>

#include <algorithm>
#include <vector>

namespace kelmo::text {
namespace {

// Errors that the URL Standard does not check for: hyphen placement
// (CheckHyphens off) and lengths (VerifyDnsLength off).
constexpr std::uint32_t ignored_errors =
    UIDNA_ERROR_HYPHEN_3_4 | UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN |
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;

const UIDNA* processor() {
  static const UIDNA* const idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UIDNA* made =
        uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                            UIDNA_NONTRANSITIONAL_TO_UNICODE,
                        &status);
    return U_SUCCESS(status) ? made : nullptr;
  }();
  return idna;
}

}  // namespace

std::optional<std::string> domain_to_ascii(std::string_view domain) {
  const UIDNA* idna = processor();
  if (idna == nullptr || domain.size() > 0x7FFFFFF) return std::nullopt;
  // Each character becomes at most a few ASCII bytes; grow once if not.
  std::vector<char> out(domain.size() * 4 + 64);
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const std::int32_t length =
        uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<std::int32_t>(domain.size()),
                               out.data(), static_cast<std::int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<std::size_t>(length) + 1);
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~ignored_errors) != 0 || length <= 0)
      return std::nullopt;
    return std::string(out.data(), static_cast<std::size_t>(length));
  }
  return std::nullopt;
}

}  // namespace kelmo::text
