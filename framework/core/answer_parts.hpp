// Parts of a call's answer that leave before the answer itself, for answers
// of many records: while the command still works it sends the records it
// has finished, as tables (answer_text.hpp), and the page turns them into
// records meanwhile. The answer then holds only the records that were not
// sent ahead, and its envelope says where the parts belong:
//   {"id":N,"ok":value,...,"parts":{"at":path,"pulled":K,"late":[table,...]}}
// the records of the K parts the page took, then those of the late tables
// (sent, but not taken before the answer), come before the records of the
// table at `path`. The caller sees the very answer it would have had whole.
//
// The page takes each part by asking for it (a pull), so a part only ever
// goes to whoever holds the call's stream: the document that made the call.
// A part's text is {"id":N,"part":table}.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/answer_text.hpp"

namespace fw {

class AnswerParts {
 public:
  // For the call whose id is `id` (its decimal digits). At most
  // `most_bytes_held` of parts wait to be taken; past that, nothing more is
  // sent ahead.
  AnswerParts(std::string id, std::size_t most_bytes_held);

  // The command's thread, any: sends `table`, the text of a table of
  // records, as the next records of the answer's table at `at` (the same
  // `at` for every part). False when it is not sent (the stream has ended,
  // or holds too much the page has not taken): the command then keeps those
  // records, and every later one, for its answer.
  bool send(const TablePath& at, std::string_view table);

  // The loop's: the next part's text, when one waits. Without one, `ended`
  // tells whether any can still come; if so, `wake` is kept and called once
  // (on any thread) when a part arrives or the stream ends. Several pulls
  // may wait at once: a part wakes the one that waited longest.
  std::optional<std::string> take(bool& ended, std::function<void()> wake);

  // Ends the stream as the answer is written, and answers what its envelope
  // adds (`,"parts":{...}`), empty when no part was sent. What waits goes
  // with it; what is sent later is refused.
  std::string end();

 private:
  const std::string id_;
  const std::size_t most_bytes_held_;
  std::mutex mutex_;
  std::deque<std::string> waiting_;
  std::size_t bytes_held_ = 0;
  std::size_t taken_ = 0;
  std::optional<std::string> at_;  // the path's text, from the first part
  bool ended_ = false;
  bool refused_ = false;
  std::deque<std::function<void()>> wakes_;
};

// The streams of one webview's calls, each under the token its bridge gave
// the call, with the origin of the document that made it. Loop thread only.
class PartStreams {
 public:
  static constexpr std::size_t most_bytes_held = std::size_t{64} << 20;

  // A stream for call `id` from the document at `href`; null when `token`
  // is no token (32 hex digits) or is in use.
  std::shared_ptr<AnswerParts> open(std::string_view token, std::string_view href, std::string id);
  // The stream a pull of `token` from the document at `href` asks for; null
  // when there is none, or it belongs to another origin (or either address
  // has none).
  std::shared_ptr<AnswerParts> find(std::string_view token, std::string_view href) const;
  void close(std::string_view token);
  // The webview's documents are gone: no stream can be pulled any more (what
  // the streams hold goes with their answers, to whoever still waits).
  void close_all() { streams_.clear(); }
  std::size_t size() const { return streams_.size(); }

 private:
  struct Open {
    std::string href;
    std::shared_ptr<AnswerParts> parts;
  };
  std::map<std::string, Open, std::less<>> streams_;
};

}  // namespace fw
