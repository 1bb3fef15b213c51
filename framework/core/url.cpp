/*
 * Turns a text into a Url by running a state machine over its bytes, and a Url back into text or
 * an origin. parse_url cleans the text, then hands it to a Parser that serves one run. A step
 * reads the byte at the pointer and may move the pointer back so that the next state reads it
 * again. Text gathers in one shared buffer until a delimiter shows which part it is, and a state
 * clears it before leaving unless the next one needs that text. Hosts go to parse_host; a failed
 * step ends the run without a Url.
 */
#include "framework/core/url.hpp"

#include <cctype>
#include <vector>

#include "framework/core/url_host.hpp"
#include "text/utf8.hpp"

namespace fw {
namespace {

// The percent-encode sets of the URL Standard, as byte tests. Bytes of
// characters outside ASCII are in every set.
bool in_c0_control_set(unsigned char b) { return b <= 0x1F || b > 0x7E; }
bool in_fragment_set(unsigned char b) {
  return in_c0_control_set(b) || b == ' ' || b == '"' || b == '<' || b == '>' || b == '`';
}
bool in_query_set(unsigned char b) {
  return in_c0_control_set(b) || b == ' ' || b == '"' || b == '#' || b == '<' || b == '>';
}
bool in_special_query_set(unsigned char b) { return in_query_set(b) || b == '\''; }
bool in_path_set(unsigned char b) {
  return in_query_set(b) || b == '?' || b == '`' || b == '{' || b == '}';
}
bool in_userinfo_set(unsigned char b) {
  return in_path_set(b) || b == '/' || b == ':' || b == ';' || b == '=' || b == '@' ||
         (b >= '[' && b <= '^') || b == '|';
}

// "%" is in none of the sets above, so an escape already in the text passes unchanged: "%41" does
// not turn into "%2541".
void append_encoded(std::string& out, char c, bool (*in_set)(unsigned char)) {
  static constexpr char digits[] = "0123456789ABCDEF";
  // char may be signed; without the cast a byte such as 0xC3 could be negative and index outside
  // the digit table.
  const auto byte = static_cast<unsigned char>(c);
  if (!in_set(byte)) {
    out.push_back(c);
    return;
  }
  out.push_back('%');
  out.push_back(digits[byte >> 4]);
  out.push_back(digits[byte & 0xF]);
}

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

bool is_single_dot(std::string_view s) { return s == "." || equals_ignoring_case(s, "%2e"); }
// Encoded dots count as dots, so "/a/%2e%2e/b" is shortened to "/b" just like "/a/../b".
bool is_double_dot(std::string_view s) {
  return s == ".." || equals_ignoring_case(s, ".%2e") || equals_ignoring_case(s, "%2e.") ||
         equals_ignoring_case(s, "%2e%2e");
}

bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}
// path_step rewrites a leading "C|" to "C:" before storing it, so shorten_path needs to look for
// this form alone.
bool is_normalized_windows_drive_letter(std::string_view s) {
  return is_windows_drive_letter(s) && s[1] == ':';
}

enum class State {
  scheme_start,
  scheme,
  special_authority_slashes,
  special_authority_ignore_slashes,
  path_or_authority,
  authority,
  host,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

// One run of the state machine over prepared input; `c` is the byte at the
// pointer, or nothing past the end.
class Parser {
 public:
  explicit Parser(std::string input) : input_(std::move(input)) {}

  std::optional<Url> run() {
    // The loop goes one past the end, where `c` is "end of input".
    for (pointer_ = 0; pointer_ <= static_cast<std::ptrdiff_t>(input_.size()); ++pointer_) {
      if (!step()) return std::nullopt;
    }
    url_.has_authority = host_.has_value();
    url_.host = host_.value_or("");
    if (opaque_path_) {
      url_.path = std::move(opaque_);
    } else {
      // Each segment brings its own "/", so "a" and "" give "/a/", and no segments give an empty
      // path.
      for (const std::string& segment : segments_) url_.path += "/" + segment;
    }
    return std::move(url_);
  }

 private:
  bool at_end() const { return pointer_ >= static_cast<std::ptrdiff_t>(input_.size()); }
  // The input may itself hold a zero byte, so a caller that must tell it from the end has to ask
  // at_end() as well.
  char c() const { return at_end() ? '\0' : input_[static_cast<std::size_t>(pointer_)]; }
  std::string_view remaining() const {
    return at_end() ? std::string_view() : std::string_view(input_).substr(pointer_ + 1);
  }
  // Depends on url_.scheme, which is empty until scheme_step has seen ":"; up to then the answer
  // is false.
  bool special() const { return is_special_scheme(url_.scheme); }
  // "/", and "\" in special URLs: both end a part of the address.
  bool is_slash() const { return !at_end() && (c() == '/' || (special() && c() == '\\')); }
  bool ends_authority() const { return at_end() || is_slash() || c() == '?' || c() == '#'; }
  bool either_slash() const { return !at_end() && (c() == '/' || c() == '\\'); }

  // Moves to `next`; with `again`, the current character is read once more
  // in the new state.
  static constexpr bool again = true;
  // The loop in run() adds one after each step, so taking one off here brings the same byte back.
  // The result is true so that a step can end with "return go(...)".
  bool go(State next, bool read_again = false) {
    state_ = next;
    if (read_again) --pointer_;
    return true;
  }

  void shorten_path() {
    if (url_.scheme == "file" && segments_.size() == 1 &&
        is_normalized_windows_drive_letter(segments_[0]))
      return;
    if (!segments_.empty()) segments_.pop_back();
  }

  bool step() {
    switch (state_) {
      case State::scheme_start:
        if (at_end() || !is_ascii_alpha(c())) return false;
        buffer_ += ascii_lower(c());
        state_ = State::scheme;
        return true;
      case State::scheme:
        return scheme_step();
      case State::special_authority_slashes:
        if (c() == '/' && remaining().starts_with('/')) {
          ++pointer_;
          return go(State::special_authority_ignore_slashes);
        }
        return go(State::special_authority_ignore_slashes, again);
      case State::special_authority_ignore_slashes:
        return either_slash() ? true : go(State::authority, again);
      case State::path_or_authority:
        // scheme_step has already taken the first "/", so a second one here opens an authority and
        // anything else belongs to the path.
        return !at_end() && c() == '/' ? go(State::authority) : go(State::path, again);
      case State::authority:
        return authority_step();
      case State::host:
        return host_step();
      case State::port:
        return port_step();
      case State::file:
        url_.scheme = "file";
        host_ = "";
        return either_slash() ? go(State::file_slash) : go(State::path, again);
      case State::file_slash:
        return either_slash() ? go(State::file_host) : go(State::path, again);
      case State::file_host:
        return file_host_step();
      case State::path_start:
        path_start_step();
        return true;
      case State::path:
        path_step();
        return true;
      case State::opaque_path:
        if (at_end()) return true;
        if (c() == '?') {
          // The optional must be filled before the query state writes through it. It also records
          // a bare "?", which href() then writes back.
          url_.query.emplace();
          state_ = State::query;
        } else if (c() == '#') {
          url_.fragment.emplace();
          state_ = State::fragment;
        } else {
          append_encoded(opaque_, c(), in_c0_control_set);
        }
        return true;
      case State::query:
        if (at_end()) return true;
        if (c() == '#') {
          url_.fragment.emplace();
          state_ = State::fragment;
        } else {
          append_encoded(*url_.query, c(), special() ? in_special_query_set : in_query_set);
        }
        return true;
      case State::fragment:
        if (!at_end()) append_encoded(*url_.fragment, c(), in_fragment_set);
        return true;
    }
    return false;
  }

  bool scheme_step() {
    if (!at_end() &&
        (std::isalnum(static_cast<unsigned char>(c())) || c() == '+' || c() == '-' || c() == '.')) {
      buffer_ += ascii_lower(c());
      return true;
    }
    if (at_end() || c() != ':') return false;  // no scheme, and no base to lean on
    url_.scheme = std::move(buffer_);
    // A moved-from string has an unspecified value, and the next state expects an empty buffer.
    buffer_.clear();
    if (url_.scheme == "file") {
      state_ = State::file;
    } else if (special()) {
      state_ = State::special_authority_slashes;
    } else if (remaining().starts_with('/')) {
      state_ = State::path_or_authority;
      // Steps over the "/" that remaining() has just shown, so the next state starts on the byte
      // after it.
      ++pointer_;
    } else {
      opaque_path_ = true;
      state_ = State::opaque_path;
    }
    return true;
  }

  // Whether the text is user info or a host shows only at "@" or at the end of the authority.
  // Until then it is just collected, and the host part is read a second time by host_step.
  bool authority_step() {
    if (!at_end() && c() == '@') {
      // An earlier "@" turns out to belong to the user info. In "u@v:p@h" the second "@" finds
      // "v:p" in the buffer, which becomes "%40v:p", so the username ends as "u%40v" and the
      // password as "p".
      if (at_sign_seen_) buffer_.insert(0, "%40");
      at_sign_seen_ = true;
      for (const char b : buffer_) {
        // The first ":" of the whole user info divides name and password and is dropped; later
        // ones are encoded, so "a:b:c@" gives the password "b%3Ac".
        if (b == ':' && !password_token_seen_) {
          password_token_seen_ = true;
          continue;
        }
        append_encoded(password_token_seen_ ? url_.password : url_.username, b, in_userinfo_set);
      }
      buffer_.clear();
      return true;
    }
    if (ends_authority()) {
      if (at_sign_seen_ && buffer_.empty()) return false;
      // Goes back to the first byte of the host. With "a.io" in the buffer the pointer drops by 5
      // and the loop adds 1, which lands on "a". This works because the buffer holds just the raw
      // bytes since the last "@".
      pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
      buffer_.clear();
      state_ = State::host;
      return true;
    }
    buffer_ += c();
    return true;
  }

  bool host_step() {
    // Colons in brackets belong to an IPv6 address: in "[::1]:81" the port starts at the colon
    // after "]".
    if (!at_end() && c() == ':' && !inside_brackets_) {
      if (buffer_.empty()) return false;
      host_ = parse_host(buffer_, !special());
      if (!host_) return false;
      buffer_.clear();
      state_ = State::port;
      return true;
    }
    if (ends_authority()) {
      // The delimiter is left for path_start, which decides by it whether a path, a query or a
      // fragment follows.
      --pointer_;
      if (special() && buffer_.empty()) return false;
      host_ = parse_host(buffer_, !special());
      if (!host_) return false;
      buffer_.clear();
      state_ = State::path_start;
      return true;
    }
    if (c() == '[') inside_brackets_ = true;
    if (c() == ']') inside_brackets_ = false;
    buffer_ += c();
    return true;
  }

  bool port_step() {
    if (!at_end() && is_ascii_digit(c())) {
      // Digits past five only matter for being too many.
      if (buffer_.size() < 6) buffer_ += c();
      // Dropping leading zeros as they come keeps them from filling the buffer: "0000080" ends as
      // "80". With at most six digits std::stoul cannot overflow.
      if (buffer_.size() > 1 && buffer_[0] == '0') buffer_.erase(0, 1);
      return true;
    }
    if (!ends_authority()) return false;
    if (!buffer_.empty()) {
      const unsigned long port = std::stoul(buffer_);
      if (port > 65535) return false;
      if (default_port(url_.scheme) != port) url_.port = static_cast<std::uint16_t>(port);
      buffer_.clear();
    }
    state_ = State::path_start;
    --pointer_;
    return true;
  }

  bool file_host_step() {
    if (!ends_authority()) {
      buffer_ += c();
      return true;
    }
    --pointer_;
    if (is_windows_drive_letter(buffer_)) {
      // The drive letter quirk: "file://C:/x" names a path, not a host; the
      // buffer goes on into the path.
      state_ = State::path;
      return true;
    }
    if (!buffer_.empty()) {
      host_ = parse_host(buffer_, false);
      if (!host_) return false;
      if (*host_ == "localhost") host_ = "";
      buffer_.clear();
    }
    state_ = State::path_start;
    return true;
  }

  void path_start_step() {
    if (special()) {
      state_ = State::path;
      if (at_end() || (c() != '/' && c() != '\\')) --pointer_;
    } else if (at_end()) {
      // Nothing: a URL with a host and no path.
    } else if (c() == '?') {
      url_.query.emplace();
      state_ = State::query;
    } else if (c() == '#') {
      url_.fragment.emplace();
      state_ = State::fragment;
    } else {
      state_ = State::path;
      if (c() != '/') --pointer_;
    }
  }

  void path_step() {
    const bool slash = is_slash();
    if (!(at_end() || slash || c() == '?' || c() == '#')) {
      append_encoded(buffer_, c(), in_path_set);
      return;
    }
    if (is_double_dot(buffer_)) {
      shorten_path();
      // A dot segment that ends the path leaves an empty segment, which keeps the closing slash:
      // "/a/." becomes "/a/" and "/a/.." becomes "/".
      if (!slash) segments_.emplace_back();
    } else if (is_single_dot(buffer_)) {
      if (!slash) segments_.emplace_back();
    } else {
      if (url_.scheme == "file" && segments_.empty() && is_windows_drive_letter(buffer_))
        buffer_[1] = ':';
      segments_.push_back(std::move(buffer_));
    }
    buffer_.clear();
    if (at_end()) return;
    if (c() == '?') {
      url_.query.emplace();
      state_ = State::query;
    } else if (c() == '#') {
      url_.fragment.emplace();
      state_ = State::fragment;
    }
  }

  std::string input_;
  std::ptrdiff_t pointer_ = 0;
  State state_ = State::scheme_start;
  // Text of the part being read. It is empty when a new part starts, except that file_host leaves
  // a drive letter in it for path.
  std::string buffer_;
  bool at_sign_seen_ = false;
  bool password_token_seen_ = false;
  bool inside_brackets_ = false;
  bool opaque_path_ = false;
  std::string opaque_;
  std::vector<std::string> segments_;
  std::optional<std::string> host_;
  Url url_;
};

}  // namespace

bool is_special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "file";
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

std::optional<Url> parse_url(std::string_view text) {
  // C0 controls and spaces go at both ends, tabs and line breaks anywhere.
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  // This comes before the parser runs, as a line break inside the scheme would otherwise make
  // scheme_step fail.
  std::string input;
  input.reserve(text.size());
  for (const char c : text)
    if (c != '\t' && c != '\n' && c != '\r') input.push_back(c);
  return Parser(kelmo::text::lossy_utf8(std::move(input))).run();
}

std::string Url::href() const {
  std::string out = scheme + ":";
  if (has_authority) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ":" + password;
      out += "@";
    }
    out += host;
    if (port) out += ":" + std::to_string(*port);
  } else if (path.starts_with("//")) {
    // Without "/." the first empty segment would read back as a host.
    out += "/.";
  }
  out += path;
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

std::string Url::origin() const {
  if (scheme == "blob") {
    const std::optional<Url> inner = parse_url(path);
    if (inner && (inner->scheme == "http" || inner->scheme == "https")) return inner->origin();
    return "null";
  }
  if (!is_special_scheme(scheme) || scheme == "file") return "null";
  std::string out = scheme + "://" + host;
  if (port) out += ":" + std::to_string(*port);
  return out;
}

}  // namespace fw
