// Calling the installer commands the way the dispatcher does, against an
// application on the headless backend.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/core/app.hpp"
#include "framework/headless/backend.hpp"

namespace kelmo::testing {

struct HeadlessApp {
  HeadlessApp() {
    auto owned = std::make_unique<fw::HeadlessBackend>();
    backend = owned.get();
    fw::AppDescription description;
    description.config.product_name = "Installer-test";
    app = std::make_unique<fw::App>(std::move(description), std::move(owned));
  }

  fw::Invoke invoke(std::string command, nlohmann::json args = nlohmann::json::object()) {
    fw::Invoke call;
    call.command = std::move(command);
    call.args = std::move(args);
    call.window_label = "main";
    call.page_url = "app://localhost/index.html";
    call.app = app.get();
    return call;
  }

  // A task command, answered through its resolver within 10 s.
  fw::CommandResult run_task(void (*command)(fw::Invoke&&), std::string name,
                             nlohmann::json args = nlohmann::json::object()) {
    auto answer = std::make_shared<std::promise<fw::CommandResult>>();
    std::future<fw::CommandResult> answered = answer->get_future();
    fw::Invoke call = invoke(std::move(name), std::move(args));
    call.resolver =
        fw::Resolver([answer](fw::CommandResult result) { answer->set_value(std::move(result)); });
    command(std::move(call));
    if (answered.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the task did not answer";
      return fw::fail("no answer");
    }
    return answered.get();
  }

  fw::HeadlessBackend* backend = nullptr;
  std::unique_ptr<fw::App> app;
};

}  // namespace kelmo::testing
