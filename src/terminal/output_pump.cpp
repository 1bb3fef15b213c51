#include "src/terminal/output_pump.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "src/terminal/output_text.hpp"

namespace kelmo::terminal {

bool OutputGate::send(SessionEvents& events, std::string_view event,
                      const fw::EventPayload& payload) {
  std::lock_guard lock(mutex_);
  if (open_) events.emit(event, payload);
  return open_;
}

void OutputGate::close() {
  std::lock_guard lock(mutex_);
  open_ = false;
}

void pty_reader_thread(std::shared_ptr<SessionEvents> events, std::shared_ptr<OutputGate> gate,
                       std::uint32_t id, platform::PtyReader reader) {
  std::vector<char> buffer(pty_read_bytes, 0);
  // Between reads: only the bytes of a character the last read cut off.
  std::string pending;
  for (;;) {
    auto got = reader.read(buffer);
    if (!got || *got == 0) break;
    pending.append(buffer.data(), *got);
    fw::EventPayload payload;
    payload["data"] = take_output_text(pending);
    payload["id"] = id;
    if (!gate->send(*events, pty_data_event, payload)) break;
  }
  fw::EventPayload payload;
  payload["id"] = id;
  events->emit(pty_exit_event, payload);
}

void start_reader_thread(std::shared_ptr<SessionEvents> events, std::shared_ptr<OutputGate> gate,
                         std::uint32_t id, platform::PtyReader reader) {
  try {
    std::thread(pty_reader_thread, std::move(events), std::move(gate), id, std::move(reader))
        .detach();
  } catch (const std::system_error& error) {
    // A thread that cannot be made is a broken invariant of the process.
    std::fprintf(stderr, "[kelmo-terminal] cannot start a reader thread: %s\n", error.what());
    std::abort();
  }
}

}  // namespace kelmo::terminal
