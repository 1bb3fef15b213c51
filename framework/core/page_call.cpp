#include "framework/core/page_call.hpp"

#include "framework/core/answer_text.hpp"

namespace fw {

std::string answer_envelope(std::string_view id, const CommandResult& result) {
  std::string text;
  if (!result) {
    text = "{\"id\":";
    text += id;
    text += ",\"err\":";
    append_json_string(text, result.error());
    text += '}';
    return text;
  }
  std::string before = "{\"id\":";
  before += id;
  before += ",\"ok\":";
  AnswerText answer = answer_text(*result, before);
  text = std::move(answer.text);
  if (!answer.tables.empty()) {
    text += ",\"tables\":";
    text += table_paths_text(answer.tables);
  }
  text += '}';
  return text;
}

}  // namespace fw
