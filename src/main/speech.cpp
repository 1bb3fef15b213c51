#include "src/main/speech.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/core/args.hpp"
#include "platform/process.hpp"
#include "text/unicode.hpp"

namespace kelmo::shell {
namespace {

void cancel_speech() { (void)platform::run_and_wait({std::string(speech_program), {"-C"}}); }

}  // namespace

std::optional<std::string> detect_speech_engine() {
  const auto status = platform::run_and_wait({"which", {std::string(speech_program)}});
  if (status && *status == 0) return std::string(speech_program);
  return std::nullopt;
}

std::string speech_rate_text(float rate) {
  const float limited = std::clamp(rate, 0.1f, 2.0f);
  const float scaled = std::round((limited - 1.0f) * 100.0f);
  const auto value = std::clamp(static_cast<std::int32_t>(scaled), -100, 100);
  return std::to_string(value);
}

std::string speech_language(std::string_view lang) {
  return std::string(lang.substr(0, lang.find_first_of("-_")));
}

std::string_view first_characters(std::string_view text, std::size_t limit) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto size = static_cast<std::int32_t>(text.size());
  std::int32_t at = 0;
  // ICU's macro steps `at` inside its own conditions, as ICU means it to.
  // NOLINTNEXTLINE(bugprone-inc-dec-in-conditions)
  for (std::size_t taken = 0; taken < limit && at < size; ++taken) U8_FWD_1(bytes, at, size);
  return text.substr(0, static_cast<std::size_t>(at));
}

bool SpeechAvailability::available() {
  if (!probed_) {
    available_ = detect_speech_engine().has_value();
    probed_ = true;
  }
  return available_;
}

fw::CommandResult tts_available(const fw::Invoke&) {
  // Only ever touched on the event-loop thread.
  static SpeechAvailability availability;
  return availability.available();
}

fw::CommandResult tts_stop(const fw::Invoke&) {
  if (detect_speech_engine()) cancel_speech();
  return nullptr;
}

fw::CommandResult tts_speak(const fw::Invoke& invoke) {
  FW_TRY(text, fw::arg<std::string>(invoke, "text"));
  FW_TRY(lang, fw::opt_arg<std::string>(invoke, "lang"));
  FW_TRY(rate, fw::opt_arg<float>(invoke, "rate"));
  const auto engine = detect_speech_engine();
  if (!engine) return fw::fail(std::string(no_speech_engine_text));
  const std::string_view spoken = first_characters(text, speech_text_limit);
  if (kelmo::text::trim_white_space(spoken).empty()) return nullptr;
  cancel_speech();
  platform::ProgramCall call{*engine, {"-r", speech_rate_text(rate.value_or(1.0f))}};
  if (lang) {
    call.args.push_back("-l");
    call.args.push_back(speech_language(*lang));
  }
  // The page's text never reads as an option, even when it begins with "-".
  call.args.push_back("--");
  call.args.emplace_back(spoken);
  FW_TRY_VOID(platform::start_detached(call));
  return nullptr;
}

}  // namespace kelmo::shell
