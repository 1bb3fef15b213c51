#include <gtest/gtest.h>

#include "framework/core/app.hpp"
#include "framework/headless/backend.hpp"
#include "manifest/generated_context.hpp"

namespace kelmo {
namespace {

class Admission : public ::testing::Test {
 protected:
  Admission() {
    auto owned = std::make_unique<fw::HeadlessBackend>();
    backend = owned.get();
    app = std::make_unique<fw::App>(generated_context(nullptr), std::move(owned));
    // A stand-in dispatcher that takes exactly one own command.
    app->set_command_dispatcher([](fw::Invoke& invoke) {
      if (invoke.command != "fm_list") return false;
      invoke.resolver.resolve("listed");
      return true;
    });
    fw::WindowOptions main;
    main.label = "main";
    EXPECT_TRUE(app->create_window(main).has_value());
  }

  fw::CommandResult call(std::string window, std::string command, std::string page) {
    return fw::call_from_page(*app, *backend,
                              {std::move(window), std::move(command), {}, std::move(page)});
  }

  fw::HeadlessBackend* backend = nullptr;
  std::unique_ptr<fw::App> app;
};

constexpr const char* local_page = "app://localhost/index.html";

TEST_F(Admission, window_labels_table) {
  const std::pair<const char*, bool> cases[] = {
      {"main", true},  {"kelmo-battle-", true}, {"kelmo-battle-x", true}, {"private-x", true},
      {"Main", false}, {"kelmo-battle", false}, {"kelmo-game", false},    {"splash", false},
  };
  for (const auto& [label, admitted] : cases) {
    const auto answer = call(label, "fm_list", local_page);
    if (admitted) {
      EXPECT_EQ(answer, "listed") << label;
    } else {
      EXPECT_EQ(answer.error(), "Command fm_list not allowed by ACL") << label;
    }
  }
}

TEST_F(Admission, page_origins_table) {
  const std::pair<const char*, bool> cases[] = {
      {local_page, true},
      {"https://app.kelmo.io/app/file-manager?standalone=1&sv=1.0.0.4", true},
      {"https://globepanel.kelmo.io/x", true},
      {"https://deep.sub.kelmo.io/", true},
      {"https://kelmo.io/", false},
      {"https://other.example/", false},
      {"http://app.kelmo.io/", false},
      {"https://app.kelmo.io:8443/", false},
      {"about:blank", false},
  };
  for (const auto& [page, admitted] : cases) {
    const auto answer = call("main", "fm_list", page);
    EXPECT_EQ(answer.has_value(), admitted) << page;
  }
}

TEST_F(Admission, not_allowed_and_not_found_are_different_texts) {
  EXPECT_EQ(call("main", "lumo_devtools", local_page).error(), "Command lumo_devtools not found");
  EXPECT_EQ(call("main", "pty_spawn", local_page).error(), "Command pty_spawn not found");
  EXPECT_EQ(call("main", "no_such_command", local_page).error(),
            "Command no_such_command not allowed by ACL");
  EXPECT_EQ(call("main", "FM_LIST", local_page).error(), "Command FM_LIST not allowed by ACL");
}

TEST_F(Admission, core_commands_of_the_default_set_are_served_and_others_refused) {
  EXPECT_EQ(call("main", "plugin:app|name", local_page), "Kelmo-file-manager");
  EXPECT_EQ(call("main", "plugin:window|get_all_windows", local_page),
            nlohmann::json::array({"main"}));
  EXPECT_EQ(call("main", "plugin:window|set_size", local_page).error(),
            "Command plugin:window|set_size not allowed by ACL");
  EXPECT_EQ(call("splash", "plugin:app|name", local_page).error(),
            "Command plugin:app|name not allowed by ACL");
  EXPECT_EQ(call("main", "plugin:menu|new", local_page).error(),
            "this shell does not provide plugin:menu|new");
}

// Events go only to documents whose admitted listen call asked for them.
TEST_F(Admission, events_reach_only_documents_admitted_to_listen) {
  fw::PageCall foreign;
  foreign.page_url = "https://other.example/";
  foreign.document = "foreign-document";
  EXPECT_EQ(fw::listen_from_page(*app, *backend, "ping", foreign).error(),
            "Command plugin:event|listen not allowed by ACL");
  ASSERT_TRUE(fw::listen_from_page(*app, *backend, "ping"));
  const auto answer = fw::call_from_page(
      *app, *backend,
      {"main", "plugin:event|emit", {{"event", "ping"}, {"payload", {{"n", 1}}}}, local_page});
  ASSERT_TRUE(answer) << answer.error();
  backend->run_pending();
  const auto events = fw::headless(*app->window("main")).events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].document, "page-document");
  EXPECT_EQ(events[0].event, "ping");
  EXPECT_EQ(events[0].payload["n"], 1);
}

TEST_F(Admission, only_the_document_that_listens_can_unlisten) {
  const auto id = fw::listen_from_page(*app, *backend, "ping");
  ASSERT_TRUE(id) << id.error();
  const auto unlisten = [&](std::string document) {
    fw::PageCall call{"main", "plugin:event|unlisten", {{"event", "ping"}, {"eventId", *id}}};
    call.document = std::move(document);
    return fw::call_from_page(*app, *backend, std::move(call));
  };
  const auto heard = [&] {
    app->emit("ping", nullptr);
    backend->run_pending();
    return fw::headless(*app->window("main")).events().size();
  };
  EXPECT_EQ(unlisten("another-document"), nullptr);
  EXPECT_EQ(heard(), 1u);
  EXPECT_EQ(unlisten("page-document"), nullptr);
  EXPECT_EQ(heard(), 1u);
}

}  // namespace
}  // namespace kelmo
