#include "src/remote/remote_desktop.hpp"

#include <string>

#include "src/remote/engine_info.hpp"
#include "src/remote/engine_scripts.hpp"

namespace kelmo::remote {
namespace {

fw::Result<std::filesystem::path> installed_engine(const EnginePlaces& places) {
  auto engine = find_remote_engine(places);
  if (!engine) return fw::fail(engine_not_installed());
  return *engine;
}

}  // namespace

fw::CommandResult remote_desktop_info(const EnginePlaces& places) {
  const auto engine = find_remote_engine(places);
  if (!engine) return nlohmann::json{{"installed", false}};
  FW_TRY(output, run_engine_capture(*engine, info_option));
  return engine_info_from_output(output);
}

fw::CommandResult new_engine_password(const EnginePlaces& places) {
  FW_TRY(engine, installed_engine(places));
  FW_TRY_VOID(run_engine_capture(engine, new_password_option));
  return nullptr;
}

fw::CommandResult start_engine_service(const EnginePlaces& places) {
  FW_TRY(engine, installed_engine(places));
  FW_TRY_VOID(run_powershell(start_script(engine)));
  return nullptr;
}

fw::CommandResult set_engine_password(const EnginePlaces& places, std::string_view password) {
  if (!password_acceptable(password)) return fw::fail(std::string(bad_password_text));
  FW_TRY(engine, installed_engine(places));
  FW_TRY_VOID(run_powershell(set_password_script(engine, password)));
  return nullptr;
}

}  // namespace kelmo::remote
