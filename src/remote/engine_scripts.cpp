#include "src/remote/engine_scripts.hpp"

#include "platform/process.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::remote {
namespace {

bool is_continuation_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The PowerShell single-quote characters: ' and U+2018 to U+201B.
std::size_t single_quote_length(std::string_view text, std::size_t at) {
  if (text[at] == '\'') return 1;
  const std::string_view rest = text.substr(at);
  for (std::string_view quote : {"\u2018", "\u2019", "\u201A", "\u201B"})
    if (rest.starts_with(quote)) return quote.size();
  return 0;
}

// Start-Process joins its argument list with spaces and quotes nothing, so
// a password with a space in it would reach the engine as several
// arguments. Double quotes keep it one; a backslash run before the closing
// quote is doubled so that it does not escape it. (A password holds no
// double quote of its own.)
std::string one_command_line_argument(std::string_view text) {
  std::size_t trailing_backslashes = 0;
  while (trailing_backslashes < text.size() && text[text.size() - 1 - trailing_backslashes] == '\\')
    ++trailing_backslashes;
  return "\"" + std::string(text) + std::string(trailing_backslashes, '\\') + "\"";
}

// The path as a page would show it: anything that is not UTF-8 replaced.
std::string display_form(const std::filesystem::path& path) {
  return text::lossy_utf8(path.native());
}

}  // namespace

bool password_acceptable(std::string_view password) {
  std::size_t characters = 0;
  for (char byte : password)
    if (!is_continuation_byte(byte)) ++characters;
  return characters >= min_password_characters && password.size() <= max_password_bytes &&
         password.find_first_of("\"'") == std::string_view::npos;
}

std::string powershell_quoted(std::string_view text) {
  std::string quoted = "'";
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t quote = single_quote_length(text, at);
    const std::size_t length = quote != 0 ? quote : 1;
    quoted.append(text.substr(at, length));
    if (quote != 0) quoted.append(text.substr(at, length));
    at += length;
  }
  return quoted + "'";
}

std::string start_script(const std::filesystem::path& engine) {
  return "Start-Process -FilePath " + powershell_quoted(display_form(engine)) +
         " -ArgumentList '--install-service' -Verb RunAs -WindowStyle Hidden";
}

std::string set_password_script(const std::filesystem::path& engine, std::string_view password) {
  return "Start-Process -FilePath " + powershell_quoted(display_form(engine)) +
         " -ArgumentList '--password'," + powershell_quoted(one_command_line_argument(password)) +
         " -Verb RunAs -WindowStyle Hidden -Wait";
}

fw::Result<void> run_powershell(const std::string& script) {
  FW_TRY_VOID(platform::run_and_wait(
      {"powershell", {"-NoProfile", "-NonInteractive", "-Command", script}}));
  return {};
}

}  // namespace kelmo::remote
