/*
 * Runs one node child and trades lines with it: a question goes out as a kind and hex-encoded
 * texts, and one line of JSON comes back. ask_node builds the line; NodeProcess writes it to the
 * child's standard input and reads its standard output up to the next newline. Questions must go
 * one at a time, because an answer is matched to its question by order alone.
 */
#include "tests/fuzz/node_oracle.hpp"

#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace kelmo::fuzz {
namespace {

[[noreturn]] void oracle_failed(const char* what) {
  std::fprintf(stderr, "node oracle: %s\n", what);
  std::abort();
}

// libFuzzer's timers interrupt blocking calls with signals, so every read
// and write is retried when interrupted.
class NodeProcess {
 public:
  NodeProcess() {
    int to_child[2];
    int from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) oracle_failed("no pipes");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    // The child drops the parent's ends. If it kept the write end of its own input, that input
    // would never reach end of file when the parent exits.
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
    const char* node = std::getenv("KELMO_NODE");
    if (node == nullptr || *node == '\0') node = "node";
    std::string script = KELMO_FUZZ_ORACLE_SCRIPT;
    char* argv[] = {const_cast<char*>(node), script.data(), nullptr};
    if (posix_spawnp(&pid_, node, &actions, nullptr, argv, environ) != 0)
      oracle_failed("node cannot be started");
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the output's write end closed, read returns 0 once node is gone,
    // and ask can report it instead of blocking.
    close(to_child[0]);
    close(from_child[1]);
    to_ = to_child[1];
    from_ = from_child[0];
  }

  nlohmann::json ask(const std::string& line) {
    for (std::size_t sent = 0; sent < line.size();) {
      const ssize_t n = write(to_, line.data() + sent, line.size() - sent);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) oracle_failed("node is gone");
      sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    for (;;) {
      // A read may stop mid-line or run past the newline, so leftovers stay in pending_: from
      // "ab\ncd" the answer is "ab" and "cd" is kept for the next call.
      const std::size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        answer = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        break;
      }
      char buffer[65536];
      const ssize_t n = read(from_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) oracle_failed("node stopped answering");
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
    // With exceptions turned off, bad JSON yields a discarded value, tested next.
    nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    if (parsed.is_discarded()) oracle_failed("node answered something that is not JSON");
    return parsed;
  }

 private:
  pid_t pid_ = 0;
  int to_ = -1;
  int from_ = -1;
  std::string pending_;
};

std::string to_hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 0xF]);
  }
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

nlohmann::json ask_node(std::string_view kind, const std::vector<std::string_view>& texts) {
  // Lives until the fuzzer exits; node ends when its input closes.
  static NodeProcess* node = new NodeProcess();
  // Hex keeps spaces, newlines and NULs in a text from splitting the line: kind "literal" with "a
  // b" is sent as "literal 612062".
  std::string line(kind);
  for (const std::string_view text : texts) {
    line.push_back(' ');
    line += to_hex(text);
  }
  line.push_back('\n');
  return node->ask(line);
}

std::string from_hex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(hex_value(hex[i]) * 16 + hex_value(hex[i + 1])));
  return out;
}

}  // namespace kelmo::fuzz
