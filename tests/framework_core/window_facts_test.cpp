/*
 * Checks window facts at two levels. The WindowFactJson tests fill a WindowFacts by hand and ask
 * window_fact_json for single names, while the WindowQueries tests open a window on a headless
 * backend and send plugin commands through run_core_command. A fact that is not provided shows as
 * an empty optional at the first level and as an error text at the second.
 */
#include "framework/core/window_facts.hpp"

#include <gtest/gtest.h>

#include "framework/core/app.hpp"
#include "framework/core/core_commands.hpp"
#include "framework/headless/backend.hpp"

namespace fw {
namespace {

using nlohmann::json;

// Inner and outer values differ, so a query that reads the wrong field shows up. Fields left out
// keep their defaults, and the tests rely on is_fullscreen being false and is_closable true.
WindowFacts sample_facts() {
  WindowFacts facts;
  facts.title = "Files";
  facts.inner_size = {800, 600};
  facts.outer_size = {802, 630};
  facts.inner_position = {-4, 30};
  facts.outer_position = {-5, 0};
  facts.scale_factor = 2;
  facts.is_maximized = true;
  facts.theme = Theme::dark;
  return facts;
}

std::string dumped(const WindowFacts& facts, std::string_view name) {
  const std::optional<json> answer = window_fact_json(facts, name);
  return answer ? answer->dump() : "(not provided)";
}

TEST(WindowFactJson, answers_each_query_in_the_shape_pages_read) {
  const WindowFacts facts = sample_facts();
  EXPECT_EQ(dumped(facts, "title"), R"("Files")");
  // The json type keeps object keys sorted, hence height before width.
  EXPECT_EQ(dumped(facts, "inner_size"), R"({"height":600,"width":800})");
  EXPECT_EQ(dumped(facts, "outer_size"), R"({"height":630,"width":802})");
  EXPECT_EQ(dumped(facts, "inner_position"), R"({"x":-4,"y":30})");
  EXPECT_EQ(dumped(facts, "outer_position"), R"({"x":-5,"y":0})");
  // A floating-point 2 is dumped as "2.0"; the monitors' scaleFactor below is expected as a plain
  // 2.
  EXPECT_EQ(dumped(facts, "scale_factor"), "2.0");
  EXPECT_EQ(dumped(facts, "is_maximized"), "true");
  EXPECT_EQ(dumped(facts, "is_fullscreen"), "false");
  EXPECT_EQ(dumped(facts, "is_closable"), "true");
  EXPECT_EQ(dumped(facts, "theme"), R"("dark")");
  EXPECT_EQ(dumped(facts, "no_such_fact"), "(not provided)");
}

TEST(WindowFactJson, monitors_are_provided_only_by_a_backend_with_a_display) {
  WindowFacts facts = sample_facts();
  for (const char* name : {"current_monitor", "primary_monitor", "available_monitors"})
    EXPECT_EQ(dumped(facts, name), "(not provided)") << name;

  const MonitorFacts left{
      .name = "DELL", .position = {0, 0}, .size = {3840, 2160}, .scale_factor = 2};
  const MonitorFacts right{.name = std::nullopt, .position = {3840, 0}, .size = {1920, 1080}};
  // Once display is set, a missing current monitor answers JSON null and no longer counts as not
  // provided. The right monitor sets no scale_factor and is expected to report 1.
  facts.display =
      DisplayFacts{.current = std::nullopt, .primary = left, .available = {left, right}};
  EXPECT_EQ(dumped(facts, "current_monitor"), "null");
  EXPECT_EQ(dumped(facts, "primary_monitor"),
            R"({"name":"DELL","position":{"x":0,"y":0},"scaleFactor":2,)"
            R"("size":{"height":2160,"width":3840}})");
  EXPECT_EQ(dumped(facts, "available_monitors"),
            R"([{"name":"DELL","position":{"x":0,"y":0},"scaleFactor":2,)"
            R"("size":{"height":2160,"width":3840}},)"
            R"({"name":null,"position":{"x":3840,"y":0},"scaleFactor":1,)"
            R"("size":{"height":1080,"width":1920}}])");
}

TEST(WindowFactJson, every_query_name_answers_once_the_display_is_known) {
  WindowFacts facts = sample_facts();
  facts.display.emplace();
  const std::vector<std::string_view> names = window_fact_names();
  // The loop below checks just the names that are listed, so this count is what notices a dropped
  // one; adding a query means raising it.
  EXPECT_EQ(names.size(), 22u);
  for (const std::string_view name : names)
    EXPECT_TRUE(window_fact_json(facts, name).has_value()) << name;
}

class WindowQueries : public ::testing::Test {
 protected:
  WindowQueries() : app(AppDescription{}, std::make_unique<HeadlessBackend>()) {
    WindowOptions options;
    options.label = "main";
    options.url = "app://localhost/index.html";
    options.title = "Kelmo";
    options.inner_size = Size{640, 400};
    options.maximized = true;
    // EXPECT and not ASSERT: a fatal assertion returns from its function, which a constructor does
    // not allow.
    EXPECT_TRUE(app.create_window(options));
  }

  CommandResult query(std::string command, json args = json::object()) {
    Invoke invoke;
    invoke.command = std::move(command);
    invoke.args = std::move(args);
    // The caller is main in each query; a label in args names the window asked about instead.
    invoke.window_label = "main";
    return run_core_command(app, invoke);
  }

  App app;
};

TEST_F(WindowQueries, answer_the_facts_of_the_calling_or_the_named_window) {
  EXPECT_EQ(query("plugin:window|inner_size"), (json{{"width", 640}, {"height", 400}}));
  EXPECT_EQ(query("plugin:webview|webview_size"), (json{{"width", 640}, {"height", 400}}));
  EXPECT_EQ(query("plugin:webview|webview_position"), (json{{"x", 0}, {"y", 0}}));
  EXPECT_EQ(query("plugin:window|title", {{"label", "main"}}), json("Kelmo"));
  EXPECT_EQ(query("plugin:window|is_maximized"), json(true));
  EXPECT_EQ(query("plugin:window|theme"), json("light"));
  EXPECT_EQ(query("plugin:window|title", {{"label", "other"}}).error(), "no window labelled other");
}

TEST_F(WindowQueries, monitors_are_not_provided_without_a_display) {
  // The error repeats the full command, plugin prefix included.
  EXPECT_EQ(query("plugin:window|current_monitor").error(),
            "this shell does not provide plugin:window|current_monitor");
  EXPECT_EQ(query("plugin:window|available_monitors").error(),
            "this shell does not provide plugin:window|available_monitors");
}

}  // namespace
}  // namespace fw
