// The reader thread over a stream whose reads the test controls: one event
// per read, a cut character carried into the next event, "pty-exit" last.
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "src/terminal/output_pump.hpp"
#include "tests/terminal/terminal_app.hpp"

namespace {

using kelmo::terminal::testing::TerminalApp;

// A pipe stands in for the terminal's output: each write, made once the
// previous read has given its event, is exactly one read.
class Pump {
 public:
  explicit Pump(TerminalApp& terminal, std::uint32_t id) : terminal_(terminal), id_(id) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("pipe");
    writer_ = ends[1];
    thread_ = std::thread(kelmo::terminal::pty_reader_thread, terminal.state().events, gate_, id,
                          platform::PtyReader(platform::PtyHandle(ends[0]), stop_));
  }
  ~Pump() {
    end();
    thread_.join();
  }

  bool read(const std::string& bytes) {
    const std::size_t before = terminal_.event_names(id_).size();
    if (write(writer_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      return false;
    return terminal_.wait_for_events(id_, before + 1);
  }
  void end() {
    if (writer_ >= 0) close(writer_);
    writer_ = -1;
  }
  // As pty_kill ends a session: the gate first, then the stop.
  void stop() {
    gate_->close();
    stop_.give();
  }

 private:
  TerminalApp& terminal_;
  std::uint32_t id_;
  std::shared_ptr<kelmo::terminal::OutputGate> gate_ =
      std::make_shared<kelmo::terminal::OutputGate>();
  platform::PtyStop stop_ = platform::PtyStop::make().value();
  int writer_ = -1;
  std::thread thread_;
};

TEST(OutputPump, carries_a_cut_character_whole_into_the_next_event) {
  TerminalApp terminal;
  {
    Pump pump(terminal, 5);
    ASSERT_TRUE(pump.read("h\xC3"));
    ASSERT_TRUE(pump.read("\xA9"));
    ASSERT_TRUE(pump.read("\xE2\x82"));  // only a cut character: an empty event
    ASSERT_TRUE(pump.read("\xAC"));
    ASSERT_TRUE(pump.read("\xE2\x82"));  // left pending when the output ends
    pump.end();
    ASSERT_TRUE(terminal.wait_for_exit(5));
  }
  EXPECT_EQ(terminal.data_events(5),
            (std::vector<std::string>{"h", "\xC3\xA9", "", "\xE2\x82\xAC", ""}));
  EXPECT_EQ(terminal.event_names(5).back(), "pty-exit");
  EXPECT_EQ(terminal.event_names(5).size(), 6u);
}

TEST(OutputPump, an_output_that_ends_at_once_gives_only_pty_exit) {
  TerminalApp terminal;
  {
    Pump pump(terminal, 9);
    pump.end();
    ASSERT_TRUE(terminal.wait_for_exit(9));
  }
  EXPECT_EQ(terminal.event_names(9), std::vector<std::string>{"pty-exit"});
}

TEST(OutputPump, a_stop_wakes_a_blocked_read_and_ends_with_pty_exit_alone) {
  TerminalApp terminal;
  {
    // The writing end stays open: the read would block for good.
    Pump pump(terminal, 4);
    ASSERT_TRUE(pump.read("before"));
    pump.stop();
    ASSERT_TRUE(terminal.wait_for_exit(4));
  }
  EXPECT_EQ(terminal.data_events(4), std::vector<std::string>{"before"});
  EXPECT_EQ(terminal.event_names(4), (std::vector<std::string>{"pty-data", "pty-exit"}));
}

TEST(OutputPump, sends_payloads_with_keys_in_byte_order) {
  TerminalApp terminal;
  {
    Pump pump(terminal, 3);
    ASSERT_TRUE(pump.read("x"));
  }
  ASSERT_TRUE(terminal.wait_for_exit(3));
  EXPECT_EQ(fw::headless(*terminal.app().window("main")).events().front().payload.dump(),
            R"({"data":"x","id":3})");
}

}  // namespace
