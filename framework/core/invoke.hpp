// One page call as the framework hands it to a command: the name, the JSON
// arguments, who called, and the one-shot channel that answers it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/result.hpp"

namespace fw {

class App;
class AnswerParts;

// Answers one call exactly once, from any thread. A second answer is a
// programming error and ends the process; a resolver dropped without an
// answer rejects the call, so that no page promise waits forever.
class Resolver {
 public:
  using Reply = std::function<void(CommandResult)>;

  Resolver() = default;
  explicit Resolver(Reply reply);

  void resolve(nlohmann::json value);
  void reject(std::string text);
  void answer(CommandResult result);
  bool answered() const;

 private:
  struct Channel;
  std::shared_ptr<Channel> channel_;
};

struct Invoke {
  std::string command;
  nlohmann::json args = nlohmann::json::object();
  std::string window_label;
  std::string webview_label;
  // The address of the document that sent the call, as its own frame saw it.
  std::string page_url;
  // The mark its bridge gave that document; events for the document carry it.
  std::string document;
  App* app = nullptr;
  Resolver resolver;
  // Where records of the answer may go ahead of it (answer_parts.hpp); null
  // when the caller takes the answer whole.
  std::shared_ptr<AnswerParts> parts;
};

// The application's command handler: takes the call (true) and answers it,
// or leaves it untouched (false) for the framework to answer "not found".
using CommandDispatcher = std::function<bool(Invoke&)>;

}  // namespace fw
