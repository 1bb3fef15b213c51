#include "src/terminal/output_text.hpp"

#include <cstddef>

namespace kelmo::terminal {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

enum class Form { character, ill_formed, cut_off };

struct Sequence {
  Form form;
  // The whole character; for an ill-formed or cut-off one, its maximal
  // subpart (at least one byte), which one U+FFFD replaces.
  std::size_t length;
};

// What the bytes at `at` begin: a well-formed character, an ill-formed
// sequence, or the start of a character that the end of `bytes` cuts off.
Sequence sequence_at(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {Form::character, 1};
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {Form::ill_formed, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i == bytes.size()) return {Form::cut_off, i};
    const unsigned char next = byte(at + i);
    if (next < low || next > high) return {Form::ill_formed, i};
    low = 0x80;
    high = 0xBF;
  }
  return {Form::character, length};
}

}  // namespace

std::string lossy_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const Sequence sequence = sequence_at(bytes, at);
    if (sequence.form == Form::character)
      text.append(bytes.substr(at, sequence.length));
    else
      text.append(replacement_character);
    at += sequence.length;
  }
  return text;
}

bool is_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const Sequence sequence = sequence_at(bytes, at);
    if (sequence.form != Form::character) return false;
    at += sequence.length;
  }
  return true;
}

std::string take_output_text(std::string& pending) {
  std::size_t taken = pending.size();
  for (std::size_t at = 0; at < pending.size();) {
    const Sequence sequence = sequence_at(pending, at);
    if (sequence.form == Form::ill_formed) break;
    if (sequence.form == Form::cut_off) {
      taken = at;
      break;
    }
    at += sequence.length;
  }
  std::string text = lossy_utf8(std::string_view(pending).substr(0, taken));
  pending.erase(0, taken);
  return text;
}

}  // namespace kelmo::terminal
