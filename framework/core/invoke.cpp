/*
 * Copies of a resolver share one channel, whose flag lets a single answer through to the reply
 * callback.
 */
#include "framework/core/invoke.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace fw {

struct Resolver::Channel {
  explicit Channel(Reply r) : reply(std::move(r)) {}
  // Runs when the last copy is gone, and replies only if nothing was answered.
  ~Channel() {
    if (!done.exchange(true)) reply(fail("the command ended without an answer"));
  }
  Reply reply;
  std::atomic<bool> done{false};
};

Resolver::Resolver(Reply reply) : channel_(std::make_shared<Channel>(std::move(reply))) {}

void Resolver::answer(CommandResult result) {
  // The exchange tests and sets in one step, so of two threads answering at once just one passes.
  // A default-constructed resolver has no channel and ends here too.
  if (!channel_ || channel_->done.exchange(true)) {
    std::fputs("fatal: a page call was answered twice\n", stderr);
    std::abort();
  }
  channel_->reply(std::move(result));
}

void Resolver::resolve(nlohmann::json value) { answer(std::move(value)); }

void Resolver::reject(std::string text) { answer(fail(std::move(text))); }

bool Resolver::answered() const { return channel_ && channel_->done.load(); }

}  // namespace fw
