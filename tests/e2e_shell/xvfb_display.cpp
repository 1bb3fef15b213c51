#include "xvfb_display.hpp"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kelmo::shell::testing {

XvfbDisplay::XvfbDisplay() {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(pipe_ends[0]);
    // It ends with the test, even one that dies, and holds none of the test's
    // output open: a test runner reading that output would wait for it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    freopen("/dev/null", "w", stdout);
    // Its complaints about stale sockets of other displays are no news here.
    freopen("/dev/null", "w", stderr);
    const std::string fd = std::to_string(pipe_ends[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1400x1000x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_ends[1]);
  // Xvfb writes the number of the display it chose once it accepts clients.
  std::string number;
  char c = 0;
  while (read(pipe_ends[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(pipe_ends[0]);
  if (number.empty()) return;
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace kelmo::shell::testing
