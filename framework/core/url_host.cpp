#include "framework/core/url_host.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "text/idna.hpp"
#include "text/percent.hpp"
#include "text/utf8.hpp"

namespace fw {
namespace {

// The length is given because the text starts with a zero byte, at which a plain literal would
// end. It must change along with the list.
constexpr std::string_view forbidden_host_characters =
    std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17);

bool is_forbidden_host_character(char c) {
  return forbidden_host_characters.find(c) != std::string_view::npos;
}

bool is_forbidden_domain_character(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return is_forbidden_host_character(c) || byte <= 0x1F || c == '%' || byte == 0x7F;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The result has at least one part, so back() is valid on it: "" gives one empty part, and "a."
// gives "a" and "".
std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t dot = text.find('.');
    parts.push_back(text.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    text.remove_prefix(dot + 1);
  }
}

// One part of an IPv4 address: decimal, octal after "0" or hex after "0x".
// Values past 2^32 are held at 2^32: too large either way.
std::optional<std::uint64_t> ipv4_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  unsigned radix = 10;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    // "0x" with no digits after it is accepted and counts as 0.
    text.remove_prefix(2);
    radix = 16;
  } else if (text.size() >= 2 && text[0] == '0') {
    text.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (const char c : text) {
    const int digit = hex_digit(c);
    if (digit < 0 || static_cast<unsigned>(digit) >= radix) return std::nullopt;
    // The cap is applied at each digit, so the 64-bit value cannot wrap round however long the
    // text is.
    value = std::min<std::uint64_t>(value * radix + static_cast<unsigned>(digit), 1ull << 32);
  }
  return value;
}

// Decides between a name and an IPv4 address. One closing dot is ignored, so "1.2.3.4." counts as
// an address.
bool ends_in_a_number(std::string_view domain) {
  std::vector<std::string_view> parts = split_dots(domain);
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  // Catches numbers that ipv4_number rejects, such as "09" with its bad octal digit. Such a host
  // goes to parse_ipv4 and fails there instead of passing as a name.
  if (!last.empty() && std::all_of(last.begin(), last.end(), is_ascii_digit)) return true;
  return ipv4_number(last).has_value();
}

std::optional<std::string> parse_ipv4(std::string_view text) {
  std::vector<std::string_view> parts = split_dots(text);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (const std::string_view part : parts) {
    const auto number = ipv4_number(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
    if (numbers[i] > 255) return std::nullopt;
  // The last number fills all the bytes the others leave: below 2^32 when alone, below 2^24 after
  // one other, below 256 after three.
  if (numbers.back() >= (1ull << (8 * (5 - numbers.size())))) return std::nullopt;
  std::uint64_t address = numbers.back();
  // For "127.1" this adds 127 << 24 to 1, which gives 127.0.0.1.
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// Reads the text between the brackets into eight pieces. `piece` is the next slot to fill, and
// `compress` is the slot after "::", which may occur once. "::" takes up one slot at first; the
// block after the loop widens it.
std::optional<std::array<std::uint16_t, 8>> parse_ipv6_pieces(std::string_view input) {
  std::array<std::uint16_t, 8> address{};
  std::size_t piece = 0;
  std::optional<std::size_t> compress;
  std::size_t at = 0;
  const auto c = [&](std::size_t i) { return i < input.size() ? input[i] : '\0'; };
  if (c(at) == ':') {
    if (c(at + 1) != ':') return std::nullopt;
    at += 2;
    compress = ++piece;
  }
  while (at < input.size()) {
    if (piece == 8) return std::nullopt;
    if (c(at) == ':') {
      if (compress) return std::nullopt;
      ++at;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && at < input.size() && hex_digit(c(at)) >= 0) {
      value = value * 16 + static_cast<unsigned>(hex_digit(c(at)));
      ++at;
      ++length;
    }
    if (c(at) == '.') {
      // An IPv4 address in the last two pieces.
      if (length == 0) return std::nullopt;
      // The digits were read as hex and are now read again as decimal, so the pointer goes back to
      // the first of them. The address needs two free slots, hence the test that follows.
      at -= length;
      if (piece > 6) return std::nullopt;
      std::size_t numbers_seen = 0;
      while (at < input.size()) {
        std::optional<unsigned> ipv4_piece;
        if (numbers_seen > 0) {
          if (c(at) == '.' && numbers_seen < 4)
            ++at;
          else
            return std::nullopt;
        }
        if (!is_ascii_digit(c(at))) return std::nullopt;
        while (is_ascii_digit(c(at))) {
          const unsigned number = static_cast<unsigned>(c(at) - '0');
          if (!ipv4_piece)
            ipv4_piece = number;
          else if (*ipv4_piece == 0)
            return std::nullopt;
          else
            ipv4_piece = *ipv4_piece * 10 + number;
          if (*ipv4_piece > 255) return std::nullopt;
          ++at;
        }
        // Two decimal numbers share a slot: 192 and 168 give 192 * 256 + 168, or c0a8.
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (c(at) == ':') {
      ++at;
      // A single ":" must have something after it, so "1:" fails.
      if (at >= input.size()) return std::nullopt;
    } else if (at < input.size()) {
      return std::nullopt;
    }
    address[piece++] = static_cast<std::uint16_t>(value);
  }
  if (compress) {
    // Moves the pieces read after "::" to the end, the last one first. For "1::2" the 2 sits in
    // slot 2 with compress 2 and piece 3, so one swap takes it to slot 7 and leaves zeros between.
    std::size_t swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  return address;
}

std::string serialise_ipv6(const std::array<std::uint16_t, 8>& address) {
  // The first longest run of two or more zero pieces is written "::".
  std::size_t best_start = 8, best_length = 1;
  for (std::size_t i = 0; i < 8;) {
    std::size_t end = i;
    while (end < 8 && address[end] == 0) ++end;
    if (end - i > best_length) {
      best_start = i;
      best_length = end - i;
    }
    i = end == i ? i + 1 : end;
  }
  std::string out = "[";
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == best_start) {
      // The piece before the run has already written one ":", so a second completes "::"; at the
      // very start both are needed.
      out += i == 0 ? "::" : ":";
      i += best_length - 1;
      continue;
    }
    char piece[4];
    const auto written = std::to_chars(piece, piece + sizeof piece, address[i], 16);
    out.append(piece, written.ptr);
    if (i != 7) out += ':';
  }
  return out + "]";
}

std::string percent_encode_controls(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x1F || byte > 0x7E) {
      out += '%';
      out += digits[byte >> 4];
      out += digits[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// An "xn--" label is ASCII but still has to go through the IDNA code, so it does not count as
// plain.
bool is_plain_ascii_domain(std::string_view domain) {
  for (const char c : domain)
    if (static_cast<unsigned char>(c) > 0x7F) return false;
  for (const std::string_view label : split_dots(domain)) {
    if (label.size() >= 4 && (label[0] == 'x' || label[0] == 'X') &&
        (label[1] == 'n' || label[1] == 'N') && label[2] == '-' && label[3] == '-')
      return false;
  }
  return true;
}

std::optional<std::string> domain_to_ascii(const std::string& domain) {
  // ASCII without Punycode labels only needs lower case.
  if (is_plain_ascii_domain(domain)) {
    if (domain.empty()) return std::nullopt;
    std::string lower = domain;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
  }
  return kelmo::text::domain_to_ascii(domain);
}

}  // namespace

std::optional<std::string> parse_host(std::string_view text, bool opaque) {
  if (text.starts_with('[')) {
    if (!text.ends_with(']') || text.size() < 2) return std::nullopt;
    const auto pieces = parse_ipv6_pieces(text.substr(1, text.size() - 2));
    if (!pieces) return std::nullopt;
    return serialise_ipv6(*pieces);
  }
  if (opaque) {
    if (std::any_of(text.begin(), text.end(), is_forbidden_host_character)) return std::nullopt;
    return percent_encode_controls(text);
  }
  // Decoding comes before the checks, so an escaped character is judged as itself: "a%2Fb" becomes
  // "a/b" and is refused for its slash. Decoded bytes need not be UTF-8, hence the repair.
  const std::string domain = kelmo::text::lossy_utf8(kelmo::text::percent_decode(text));
  std::optional<std::string> ascii = domain_to_ascii(domain);
  if (!ascii || std::any_of(ascii->begin(), ascii->end(), is_forbidden_domain_character))
    return std::nullopt;
  if (ends_in_a_number(*ascii)) return parse_ipv4(*ascii);
  return ascii;
}

}  // namespace fw
