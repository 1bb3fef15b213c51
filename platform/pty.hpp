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

// Wakes the reads and writes of one terminal that other threads are, or will
// be, blocked in, for good: once given, a read answers that the output has
// ended and a write fails. Copies share the one signal. It lets a thread
// that owns a handle end its own work and release the handle itself, rather
// than have the handle closed under it.
class PtyStop {
 public:
  // A new signal, not yet given; fails with the system's error text.
  static std::expected<PtyStop, std::string> make();

  void give() const;
  PtyHandle::Native native() const { return wake_->native(); }

 private:
  explicit PtyStop(std::shared_ptr<PtyHandle> wake) : wake_(std::move(wake)) {}
  std::shared_ptr<PtyHandle> wake_;
};

// A blocking stream of the terminal's output; owns its own handle on it.
class PtyReader {
 public:
  PtyReader(PtyHandle handle, PtyStop stop) : handle_(std::move(handle)), stop_(std::move(stop)) {}

  // Up to buffer.size() bytes; 0 once the output has ended or the stop is
  // given.
  std::expected<std::size_t, std::string> read(std::span<char> buffer);

 private:
  PtyHandle handle_;
  PtyStop stop_;
};

// The terminal's input: bytes written reach the program as typed input.
class PtyWriter {
 public:
  PtyWriter(PtyHandle handle, PtyStop stop) : handle_(std::move(handle)), stop_(std::move(stop)) {}

  // Waits while the program does not read its input; fails once the stop
  // is given, with the bytes written so far staying written.
  std::expected<void, std::string> write_all(std::string_view bytes);
  std::expected<void, std::string> flush();

 private:
  PtyHandle handle_;
  PtyStop stop_;
};

// The program started in the terminal, the leader of the terminal's own
// session: whatever it starts there, background jobs in process groups of
// their own included, belongs to that session. Once the program ends it
// stays unreaped until its handle is released or its session ended, so
// that its id, which names the session, goes to no other process meanwhile.
class PtyChild {
 public:
  struct Process;
  explicit PtyChild(std::shared_ptr<Process> process) : process_(std::move(process)) {}
  PtyChild(PtyChild&&) noexcept = default;
  PtyChild& operator=(PtyChild&& other) noexcept;
  ~PtyChild();

  // Ends every process of the terminal's session, the way closing a
  // terminal window does: a hang-up now, and a moment later a hard kill for
  // whatever remains. Returns at once; the handle is released.
  void end_session();

 private:
  void release();
  std::shared_ptr<Process> process_;
};

// The controlling side of a terminal. Releasing it closes its handle; the
// terminal itself closes once every reader and writer is released too.
class PtyMaster {
 public:
  PtyMaster(PtyHandle handle, PtyStop stop) : handle_(std::move(handle)), stop_(std::move(stop)) {}

  std::expected<void, std::string> resize(PtySize size);
  // A second handle on the output.
  std::expected<PtyReader, std::string> reader() const;
  // The input; there is one writer per terminal.
  std::expected<PtyWriter, std::string> take_writer();
  // The signal that ends the reads and writes of this terminal.
  const PtyStop& stop() const { return stop_; }

 private:
  PtyHandle handle_;
  PtyStop stop_;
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
