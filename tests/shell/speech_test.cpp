/*
 * Checks the speech helpers directly and the tts_ commands through ShellApp, with scripts in place
 * of `which` and `spd-say`, so the arguments those scripts record are the evidence. A speak asks
 * `which` for the engine, then runs `spd-say -C`, then `spd-say` with the text. In the command
 * tests the programs are declared before the shell, so they outlive it.
 */
#include "src/main/speech.hpp"

#include <gtest/gtest.h>

#include "shell_app.hpp"
#include "tests/support/stand_in_programs.hpp"

namespace kelmo::shell {
namespace {

using kelmo::testing::Call;
using kelmo::testing::StandInPrograms;
using testing::ShellApp;

// Folds both outcomes into one string: a call that succeeds against expectation shows its answer
// in the failed comparison, and error() is read only when there is no value.
std::string rejection(const fw::CommandResult& result) {
  return result ? "answered " + result->dump() : result.error();
}

// A `which` that finds spd-say, and an spd-say that records its arguments.
void install_engine(StandInPrograms& programs) {
  // Succeeds for the argument spd-say alone; a probe for another name would exit with 1.
  programs.add("which", "[ \"$1\" = spd-say ] && exit 0; exit 1");
  programs.add("spd-say", "exit 0");
}

// The detached speaking run logs a moment after the command answered; on a
// loaded machine that moment can stretch to seconds, so the wait is long and
// ends as soon as the calls are there.
std::vector<Call> settled_calls(const StandInPrograms& programs, std::size_t expected) {
  // A speak with text accounts for two calls, `-C` and the speaking run, so callers expect twice
  // the number of speaks.
  return programs.wait_for_calls("spd-say", expected);
}

// The result is (rate - 1) * 100 with the rate held between 0.1 and 2: 7.0 counts as 2.0 and gives
// 100, -5.0 counts as 0.1 and gives -90. 1.236 gives 23.6 and so 24, which shows rounding rather
// than cutting.
TEST(SpeechRate, clamps_scales_and_rounds) {
  const std::pair<float, const char*> cases[] = {
      {1.0f, "0"},   {0.5f, "-50"}, {1.5f, "50"},   {2.0f, "100"},  {7.0f, "100"},
      {0.1f, "-90"}, {0.0f, "-90"}, {-5.0f, "-90"}, {1.234f, "23"}, {1.236f, "24"}};
  for (const auto& [rate, text] : cases) EXPECT_EQ(speech_rate_text(rate), text) << rate;
}

// The case of the letters is kept, and a leading dash leaves an empty string.
TEST(SpeechLanguage, cuts_at_the_first_dash_or_underscore) {
  EXPECT_EQ(speech_language("fa-IR"), "fa");
  EXPECT_EQ(speech_language("en_US"), "en");
  EXPECT_EQ(speech_language("FA"), "FA");
  EXPECT_EQ(speech_language("-x"), "");
  EXPECT_EQ(speech_language(""), "");
}

// U+0633 takes two bytes in UTF-8, so 400 characters are 800 bytes; a cut by bytes would return
// 400.
TEST(SpeechText, cuts_characters_not_bytes) {
  std::string persian;
  for (int i = 0; i < 401; ++i) persian += "\u0633";
  EXPECT_EQ(first_characters(persian, 400).size(), 800u);
  EXPECT_EQ(first_characters("short", 400), "short");
}

TEST(TtsSpeak, passes_rate_language_and_the_cut_text) {
  StandInPrograms programs;
  install_engine(programs);
  ShellApp shell;
  shell.open("main", testing::local_index);
  std::string persian;
  for (int i = 0; i < 401; ++i) persian += "\u0633";
  const auto answer = shell.call(
      {.command = "tts_speak", .args = {{"text", persian}, {"lang", "fa-IR"}, {"rate", 1.234}}});
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, nullptr);
  std::string cut;
  for (int i = 0; i < 400; ++i) cut += "\u0633";
  // The cancel comes before the new text. Rate 1.234 becomes 23, fa-IR becomes fa, and the 401st
  // letter is gone.
  EXPECT_EQ(settled_calls(programs, 2),
            (std::vector<Call>{{"-C"}, {"-r", "23", "-l", "fa", "--", cut}}));
  EXPECT_EQ(programs.calls("which"), std::vector<Call>{{"spd-say"}});
}

// Calls come in pairs, with `-C` at the even indexes and the speaking run at the odd ones, so the
// four speaks fill 0 to 7. A missing or null lang leaves out `-l`, while "-x" is cut to an empty
// string that is still passed.
TEST(TtsSpeak, language_forms) {
  StandInPrograms programs;
  install_engine(programs);
  ShellApp shell;
  shell.open("main", testing::local_index);
  ASSERT_TRUE(shell.call({.command = "tts_speak", .args = {{"text", "hi"}}}).has_value());
  ASSERT_TRUE(shell.call({.command = "tts_speak", .args = {{"text", "hi"}, {"lang", nullptr}}})
                  .has_value());
  ASSERT_TRUE(
      shell.call({.command = "tts_speak", .args = {{"text", "hi"}, {"lang", "-x"}}}).has_value());
  // The text starts like an option and has to arrive whole, which is what the `--` before it is
  // for. Rate 0 is raised to 0.1, hence -90.
  ASSERT_TRUE(shell
                  .call({.command = "tts_speak",
                         .args = {{"text", "-C is text"}, {"lang", "en_US"}, {"rate", 0}}})
                  .has_value());
  const auto calls = settled_calls(programs, 8);
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[1], (Call{"-r", "0", "--", "hi"}));
  EXPECT_EQ(calls[3], (Call{"-r", "0", "--", "hi"}));
  EXPECT_EQ(calls[5], (Call{"-r", "0", "-l", "", "--", "hi"}));
  EXPECT_EQ(calls[7], (Call{"-r", "-90", "-l", "en", "--", "-C is text"}));
  // Every speak looks for the engine anew.
  EXPECT_EQ(programs.calls("which").size(), 4u);
}

// U+2003 is a space outside ASCII, so blankness cannot be judged by ASCII spaces alone. Blank text
// is a success, and even the `-C` run is left out.
TEST(TtsSpeak, blank_text_runs_nothing_after_the_probe) {
  StandInPrograms programs;
  install_engine(programs);
  ShellApp shell;
  shell.open("main", testing::local_index);
  const auto answer = shell.call({.command = "tts_speak", .args = {{"text", " \n\t\u2003 "}}});
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, nullptr);
  EXPECT_EQ(programs.calls("which").size(), 1u);
  EXPECT_TRUE(programs.calls("spd-say").empty());
}

// spd-say is present here, yet the answer of `which` decides. Speaking is then refused, while
// stopping still answers null and runs nothing.
TEST(TtsSpeak, without_an_engine) {
  StandInPrograms programs;
  programs.add("which", "exit 1");
  programs.add("spd-say", "exit 0");
  ShellApp shell;
  shell.open("main", testing::local_index);
  EXPECT_EQ(rejection(shell.call({.command = "tts_speak", .args = {{"text", "hi"}}})),
            "no tts backend");
  const auto stop = shell.call({.command = "tts_stop"});
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(*stop, nullptr);
  EXPECT_TRUE(programs.calls("spd-say").empty());
}

// A probe that cannot even be started counts as an absent engine, with the same answers as a probe
// that exits with 1.
TEST(TtsSpeak, without_a_which_program) {
  StandInPrograms programs;
  programs.hide_the_rest();
  ShellApp shell;
  shell.open("main", testing::local_index);
  EXPECT_EQ(rejection(shell.call({.command = "tts_speak", .args = {{"text", "hi"}}})),
            "no tts backend");
  EXPECT_EQ(*shell.call({.command = "tts_stop"}), nullptr);
}

// Arguments are read before the engine is looked for, so a rate of the wrong type and a missing
// text both leave `which` uncalled. The error has to name the argument concerned.
TEST(TtsSpeak, a_rate_given_as_text_is_refused_before_anything_runs) {
  StandInPrograms programs;
  install_engine(programs);
  ShellApp shell;
  shell.open("main", testing::local_index);
  const std::string answer =
      rejection(shell.call({.command = "tts_speak", .args = {{"text", "hi"}, {"rate", "fast"}}}));
  EXPECT_NE(answer.find("rate"), std::string::npos) << answer;
  EXPECT_NE(rejection(shell.call({.command = "tts_speak"})).find("text"), std::string::npos);
  EXPECT_TRUE(programs.calls("which").empty());
}

TEST(TtsStop, cancels_through_the_engine) {
  StandInPrograms programs;
  install_engine(programs);
  ShellApp shell;
  shell.open("main", testing::local_index);
  EXPECT_EQ(*shell.call({.command = "tts_stop"}), nullptr);
  // Read without waiting, so the stop command must have run the engine by the time it answers,
  // unlike the detached speaking run.
  EXPECT_EQ(programs.calls("spd-say"), std::vector<Call>{{"-C"}});
  // A failing spd-say changes nothing for the page.
  programs.add("spd-say", "exit 3");
  EXPECT_EQ(*shell.call({.command = "tts_stop"}), nullptr);
}

// The availability is probed once per process: this is the only test of
// the binary that asks for it.
TEST(TtsAvailable, probes_which_once) {
  StandInPrograms programs;
  install_engine(programs);
  ShellApp shell;
  shell.open("main", testing::local_index);
  EXPECT_EQ(*shell.call({.command = "tts_available"}), true);
  // From here a second probe would answer false, so the unchanged true and the single recorded
  // call show that the first result is kept.
  programs.add("which", "exit 1");
  EXPECT_EQ(*shell.call({.command = "tts_available"}), true);
  EXPECT_EQ(programs.calls("which"), std::vector<Call>{{"spd-say"}});
}

// Uses an object of its own, apart from the result the command keeps for the process. A negative
// result is kept too: installing the engine later causes no new probe.
TEST(SpeechAvailability, remembers_an_absent_engine) {
  StandInPrograms programs;
  programs.add("which", "exit 1");
  SpeechAvailability availability;
  EXPECT_FALSE(availability.available());
  install_engine(programs);
  EXPECT_FALSE(availability.available());
  EXPECT_EQ(programs.calls("which").size(), 1u);
}

}  // namespace
}  // namespace kelmo::shell
