// The page-call text as any page can send it: split and read without a
// crash or a sanitizer report, every part kept exactly, and arguments
// deeper than the limit refused without being parsed, all others read to
// the very value that the text holds.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/page_call.hpp"
#include "framework/core/page_input.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using kelmo::fuzz::shown;
using nlohmann::json;

// The nesting of a parsed value, counted without recursion.
std::size_t depth_of(const json& value) {
  std::size_t deepest = 0;
  std::vector<std::pair<const json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    const auto [at, depth] = pending.back();
    pending.pop_back();
    if (!at->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const json& child : *at) pending.emplace_back(&child, depth + 1);
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(kelmo::fuzz::as_text(data, size));
  const auto raw = fw::split_call(text);
  if (!raw) return 0;
  FUZZ_CHECK(std::string(raw->document) + "\n" + std::string(raw->href) + "\n" +
                     std::string(raw->id) + "\n" + std::string(raw->name) + "\n" +
                     std::string(raw->args) ==
                 text,
             shown(text));
  FUZZ_CHECK(raw->document.find('\n') == std::string_view::npos, shown(text));
  FUZZ_CHECK(raw->href.find('\n') == std::string_view::npos, shown(text));

  const fw::Result<fw::Invoke> call = fw::read_call(*raw, "main");
  if (!call) {
    FUZZ_CHECK(!call.error().empty(), shown(text));
    return 0;
  }
  FUZZ_CHECK(call->page_url == raw->href && call->document == raw->document &&
                 call->window_label == "main",
             shown(text));
  FUZZ_CHECK(json::parse(raw->name) == call->command, shown(text));
  // What was read is exactly what the text holds, and no deeper than allowed.
  const json args = json::parse(raw->args, nullptr, false);
  FUZZ_CHECK(!args.is_discarded() && args == call->args, shown(text));
  FUZZ_CHECK(depth_of(call->args) <= fw::max_argument_depth + 1, shown(text));
  return 0;
}
