// Pseudo terminals: a program started with a terminal of its own, whose
// output is read and whose input is written through the controlling side.
// The terminal family runs its shells in these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct PtySize {
  std::uint16_t rows = 0;
  std::uint16_t cols = 0;
};

struct PtyCommand {
  // A path, or a bare name looked up on PATH when the command starts; it is
  // also the first word of the command line.
  std::string program;
  std::vector<std::string> args;
  // The working folder; the caller's own when absent.
  std::optional<std::string> cwd;
  // Set, in order, over the process's own environment.
  std::vector<std::pair<std::string, std::string>> env;
};

// One handle of the operating system on a terminal, closed on release.
class PtyHandle {
 public:
  using Native = std::intptr_t;
  static constexpr Native none = -1;

  explicit PtyHandle(Native native) : native_(native) {}
  PtyHandle(PtyHandle&& other) noexcept : native_(std::exchange(other.native_, none)) {}
  PtyHandle& operator=(PtyHandle&& other) noexcept;
  ~PtyHandle();

  Native native() const { return native_; }

 private:
  Native native_;
};

// A blocking stream of the terminal's output; owns its own handle on it.
class PtyReader {
 public:
  explicit PtyReader(PtyHandle handle) : handle_(std::move(handle)) {}

  // Up to buffer.size() bytes; 0 once the output has ended.
  std::expected<std::size_t, std::string> read(std::span<char> buffer);

 private:
  PtyHandle handle_;
};

// The terminal's input: bytes written reach the program as typed input.
class PtyWriter {
 public:
  explicit PtyWriter(PtyHandle handle) : handle_(std::move(handle)) {}

  std::expected<void, std::string> write_all(std::string_view bytes);
  std::expected<void, std::string> flush();

 private:
  PtyHandle handle_;
};

// The program started in the terminal. It is reaped in the background once
// it ends, so it never lingers; releasing the handle does not end it.
class PtyChild {
 public:
  struct Process;
  explicit PtyChild(std::shared_ptr<Process> process) : process_(std::move(process)) {}

  // Ends the program the way closing its terminal window does: a hang-up,
  // then, when it is still running a moment later, a kill.
  std::expected<void, std::string> kill();

 private:
  std::shared_ptr<Process> process_;
};

// The controlling side of a terminal. Releasing it closes its handle; the
// terminal itself ends once every reader and writer is released too.
class PtyMaster {
 public:
  explicit PtyMaster(PtyHandle handle) : handle_(std::move(handle)) {}

  std::expected<void, std::string> resize(PtySize size);
  // A second handle on the output.
  std::expected<PtyReader, std::string> reader() const;
  // The input; there is one writer per terminal.
  std::expected<PtyWriter, std::string> take_writer();

 private:
  PtyHandle handle_;
  bool writer_taken_ = false;
};

struct PtySpawn {
  PtyMaster master;
  PtyChild child;
};

// Opens a terminal of `size` and starts `command` in it. Fails with the
// system's error text when the terminal cannot be opened or the program
// cannot be started there (not found, not runnable, no such working folder).
std::expected<PtySpawn, std::string> spawn_in_pty(const PtyCommand& command, PtySize size);

}  // namespace platform
