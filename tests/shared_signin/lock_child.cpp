// The second process of the device-lock tests.
//   hold DIR MS    take the lock, print "held", keep it MS milliseconds, release
//   abandon DIR    take the lock, print "held", end without releasing it
//   count DIR N    N times: take the lock, add one to DIR/counter, release
//   try DIR MS     try for MS milliseconds; print "held" or "busy"
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "shared-signin/src/lock.hpp"

namespace {

using kelmo::shared_signin::acquire_device_lock;
using std::chrono::milliseconds;

int add_one(const std::filesystem::path& counter) {
  long value = 0;
  if (std::ifstream in(counter); in) in >> value;
  std::ofstream(counter, std::ios::trunc) << value + 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 64;
  const std::string mode = argv[1];
  const std::filesystem::path dir = argv[2];
  const long number = argc > 3 ? std::atol(argv[3]) : 0;

  if (mode == "count") {
    for (long i = 0; i < number; ++i) {
      auto lock = acquire_device_lock(dir, milliseconds(30000));
      if (!lock) return 2;
      add_one(dir / "counter");
    }
    return 0;
  }
  const milliseconds wait = mode == "try" ? milliseconds(number) : milliseconds(3000);
  auto lock = acquire_device_lock(dir, wait);
  std::puts(lock ? "held" : "busy");
  std::fflush(stdout);
  if (!lock) return 1;
  if (mode == "abandon") _exit(0);
  if (mode == "hold") std::this_thread::sleep_for(milliseconds(number));
  return 0;
}
