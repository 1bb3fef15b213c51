#include "src/terminal/output_text.hpp"

#include <cstddef>

#include "text/utf8.hpp"

namespace kelmo::terminal {

std::string take_output_text(std::string& pending) {
  std::size_t taken = pending.size();
  for (std::size_t at = 0; at < pending.size();) {
    const text::Utf8Sequence sequence = text::utf8_sequence_at(pending, at);
    if (sequence.form == text::Utf8Form::ill_formed) break;
    if (sequence.form == text::Utf8Form::cut_off) {
      taken = at;
      break;
    }
    at += sequence.length;
  }
  std::string shown = text::lossy_utf8(std::string_view(pending).substr(0, taken));
  pending.erase(0, taken);
  return shown;
}

}  // namespace kelmo::terminal
