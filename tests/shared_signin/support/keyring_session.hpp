// A real Secret Service for tests: a private D-Bus session bus with a
// gnome-keyring daemon on it, its keyrings in a temporary home, unlocked with
// a test password. The test process's DBUS_SESSION_BUS_ADDRESS points at it
// for as long as the session lives, so nothing reaches the developer's own
// keyring.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::shared_signin::testing {

class KeyringSession {
 public:
  KeyringSession();
  ~KeyringSession();

  bool ready() const { return ready_; }
  const std::string& bus_address() const { return bus_address_; }
  // The environment a child process needs to reach this keyring.
  std::map<std::string, std::string> child_environment() const;

 private:
  kelmo::testing::TempFolder home_;
  std::unique_ptr<kelmo::testing::ChildProcess> bus_;
  std::unique_ptr<kelmo::testing::ChildProcess> keyring_;
  std::string bus_address_;
  bool ready_ = false;
};

// Starts one session for a whole test binary: add it in main, or with
// ::testing::AddGlobalTestEnvironment.
class KeyringEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
  static KeyringSession* session();
};

}  // namespace kelmo::shared_signin::testing
