/*
 * Hands finished tables of records from a command's thread to the loop before the answer itself is
 * written. send() queues a part and wakes one waiting pull, take() removes the oldest part or
 * keeps the pull's wake, and end() closes the stream and turns what is still queued into the
 * envelope's late tables. One mutex guards the queue, the counters and the kept wakes. PartStreams
 * finds a stream by token and page origin, and takes no lock.
 */
#include "framework/core/answer_parts.hpp"

#include <algorithm>
#include <utility>

#include "framework/core/url.hpp"

namespace fw {
namespace {

constexpr std::string_view part_before_id = "{\"id\":";
constexpr std::string_view part_before_table = ",\"part\":";

bool is_token(std::string_view text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The scheme, host and port of the document's address: its origin, also
// for the shell's own schemes, whose origins the URL rules leave opaque.
std::optional<std::string> origin_of(std::string_view href) {
  const std::optional<Url> url = parse_url(href);
  if (!url) return std::nullopt;
  std::string origin = url->scheme + "://" + url->host;
  if (url->port) origin += ":" + std::to_string(*url->port);
  return origin;
}

}  // namespace

AnswerParts::AnswerParts(std::string id, std::size_t most_bytes_held)
    : id_(std::move(id)), most_bytes_held_(most_bytes_held) {}

bool AnswerParts::send(const TablePath& at, std::string_view table) {
  // Declared outside the locked block so that it runs after the mutex is released: a wake may call
  // take(), which locks the same mutex.
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    if (ended_ || refused_) return false;
    // Once one part is refused, so is every later one: the records the
    // answer holds must all come after those sent ahead.
    const std::size_t size =
        part_before_id.size() + id_.size() + part_before_table.size() + table.size() + 1;
    // The size counts the framing too: with id 7, a table of 100 bytes costs 6 + 1 + 8 + 100 + 1 =
    // 116.
    if (bytes_held_ + size > most_bytes_held_) {
      refused_ = true;
      return false;
    }
    if (!at_)
      at_ = nlohmann::json(at).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string part;
    part.reserve(size);
    part += part_before_id;
    part += id_;
    part += part_before_table;
    part += table;
    part += '}';
    bytes_held_ += part.size();
    waiting_.push_back(std::move(part));
    if (!wakes_.empty()) {
      wake = std::move(wakes_.front());
      wakes_.pop_front();
    }
  }
  if (wake) wake();
  return true;
}

std::optional<std::string> AnswerParts::take(bool& ended, std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  // Read under the same lock as the queue, so nothing returned with `ended` set means that no part
  // will follow.
  ended = ended_;
  if (waiting_.empty()) {
    if (!ended_ && wake) wakes_.push_back(std::move(wake));
    return std::nullopt;
  }
  std::string part = std::move(waiting_.front());
  waiting_.pop_front();
  bytes_held_ -= part.size();
  ++taken_;
  return part;
}

std::string AnswerParts::end() {
  std::deque<std::function<void()>> wakes;
  std::string tail;
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    wakes.swap(wakes_);
    // at_ is set by the first accepted part, so a stream whose first part was refused adds nothing
    // to the envelope.
    if (at_) {
      tail = ",\"parts\":{\"at\":" + *at_ + ",\"pulled\":" + std::to_string(taken_) + ",\"late\":[";
      const std::size_t before_table =
          part_before_id.size() + id_.size() + part_before_table.size();
      for (std::size_t i = 0; i < waiting_.size(); ++i) {
        if (i > 0) tail += ',';
        const std::string_view part = waiting_[i];
        // Cuts the framing off again: everything before the table, and the closing brace.
        tail += part.substr(before_table, part.size() - before_table - 1);
      }
      tail += "]}";
    }
    waiting_.clear();
    bytes_held_ = 0;
  }
  for (const auto& wake : wakes) wake();
  return tail;
}

std::shared_ptr<AnswerParts> PartStreams::open(std::string_view token, std::string_view href,
                                               std::string id) {
  if (!is_token(token) || streams_.contains(token)) return nullptr;
  auto parts = std::make_shared<AnswerParts>(std::move(id), most_bytes_held);
  // Addresses are read only when a pull comes: most calls never see one.
  streams_.emplace(std::string(token), Open{std::string(href), parts});
  return parts;
}

std::shared_ptr<AnswerParts> PartStreams::find(std::string_view token,
                                               std::string_view href) const {
  const auto found = streams_.find(token);
  if (found == streams_.end()) return nullptr;
  const std::optional<std::string> origin = origin_of(href);
  // Two absent origins would compare equal, so the first test is needed to refuse them.
  if (!origin || origin != origin_of(found->second.href)) return nullptr;
  return found->second.parts;
}

void PartStreams::close(std::string_view token) {
  // Drops only the map's reference; a command still holding the stream can go on using it.
  if (const auto found = streams_.find(token); found != streams_.end()) streams_.erase(found);
}

}  // namespace fw
