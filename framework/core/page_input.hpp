// Limits on what a page may send. A page is outside input: its arguments
// and event payloads are refused when they nest too deep, before anything
// parses them into a tree. Values are copied, compared and written out by
// recursive code (here and in the web process that receives an event), so
// a value nested 100,000 levels deep would run a thread out of stack.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

// How many levels of arrays and objects one argument (an event's payload
// is one) may nest. The program's own pages send at most three; 256 leaves
// any page ample room, while a value that deep costs every recursive walk
// a few tens of kilobytes of stack at most: far inside the smallest thread
// stack of the program and of WebKit's web process.
inline constexpr std::size_t max_argument_depth = 256;

// True when the JSON text nests arrays and objects more than `levels` deep.
// Brackets inside strings do not count; the text need not be valid JSON
// (the parser refuses it afterwards). One pass, no allocation.
bool json_nests_deeper_than(std::string_view text, std::size_t levels);

// The refusal of arguments nested too deep, naming the command.
std::string too_deep_arguments_text(std::string_view command);

// The same for the payload of an event a page emits, naming the event.
std::string too_deep_payload_text(std::string_view event);

}  // namespace fw
