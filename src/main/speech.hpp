// Speech output for the platform's pages, through the speech program
// spd-say when the which program finds it; the shell never speaks by any
// other means.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/core/invoke.hpp"

namespace kelmo::shell {

inline constexpr std::string_view speech_program = "spd-say";
inline constexpr std::string_view no_speech_engine_text = "no tts backend";
inline constexpr std::size_t speech_text_limit = 400;

// "spd-say" when `which spd-say` ends with status 0, else nothing.
std::optional<std::string> detect_speech_engine();

// spd-say's -r value for a page rate (1 is normal): -90 .. 100.
std::string speech_rate_text(float rate);

// spd-say's -l value: `lang` up to its first "-" or "_".
std::string speech_language(std::string_view lang);

// The first `limit` characters (Unicode scalar values) of UTF-8 text.
std::string_view first_characters(std::string_view text, std::size_t limit);

// Whether speech is there, looked for once and then remembered.
class SpeechAvailability {
 public:
  bool available();

 private:
  bool probed_ = false;
  bool available_ = false;
};

// The page commands; they run on the event-loop thread.
fw::CommandResult tts_available(const fw::Invoke& invoke);
fw::CommandResult tts_stop(const fw::Invoke& invoke);
// {text: text, lang?: text, rate?: number}
fw::CommandResult tts_speak(const fw::Invoke& invoke);

}  // namespace kelmo::shell
