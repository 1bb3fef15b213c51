#include "tests/shared_signin/support/keyring_session.hpp"

#include <cstdlib>

#include "platform/secret_store.hpp"

namespace kelmo::shared_signin::testing {
namespace {

KeyringSession* global_session = nullptr;

std::string bus_config(const std::filesystem::path& socket) {
  return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)" +
         socket.string() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

}  // namespace

KeyringSession::KeyringSession() {
  const auto config = home_ / "bus.conf";
  kelmo::testing::write_file(config, bus_config(home_ / "bus.socket"));
  kelmo::testing::ChildOptions bus_options;
  bus_options.capture_stdout = true;
  bus_ = std::make_unique<kelmo::testing::ChildProcess>(
      std::vector<std::string>{"dbus-daemon", "--config-file=" + config.string(), "--nofork",
                               "--print-address=1"},
      bus_options);
  const auto address = bus_->read_line();
  if (!address || address->empty()) return;
  bus_address_ = *address;
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_address_.c_str(), 1);

  std::filesystem::create_directories(home_ / "run");
  std::filesystem::permissions(home_ / "run", std::filesystem::perms::owner_all);
  kelmo::testing::ChildOptions keyring_options;
  keyring_options.environment = child_environment();
  keyring_options.environment["HOME"] = home_.path().string();
  keyring_options.environment["XDG_DATA_HOME"] = (home_ / "data").string();
  keyring_options.environment["XDG_RUNTIME_DIR"] = (home_ / "run").string();
  keyring_options.stdin_text = "kelmo-test-password";
  keyring_ = std::make_unique<kelmo::testing::ChildProcess>(
      std::vector<std::string>{"gnome-keyring-daemon", "--foreground", "--unlock",
                               "--components=secrets"},
      keyring_options);

  // Ready once the service answers a lookup.
  const platform::SecretKey probe{"kelmo.test.probe", "probe"};
  ready_ = kelmo::testing::eventually([&] { return platform::secret_lookup(probe).has_value(); });
}

KeyringSession::~KeyringSession() {
  keyring_.reset();
  bus_.reset();
}

std::map<std::string, std::string> KeyringSession::child_environment() const {
  return {{"DBUS_SESSION_BUS_ADDRESS", bus_address_}};
}

void KeyringEnvironment::SetUp() {
  global_session = new KeyringSession();
  ASSERT_TRUE(global_session->ready()) << "the test keyring did not start";
}

void KeyringEnvironment::TearDown() {
  delete global_session;
  global_session = nullptr;
}

KeyringSession* KeyringEnvironment::session() { return global_session; }

}  // namespace kelmo::shared_signin::testing
