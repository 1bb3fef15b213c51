// A node process that answers the fuzzers' questions with node's own URL
// parser and script engine (node_oracle.mjs): one long-lived child, asked
// over pipes, so a question costs a round trip and not a start.
#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelmo::fuzz {

// Asks `kind` with the texts as its arguments; answers node's JSON answer.
// Starts node on first use (the program named by KELMO_NODE, else "node"
// on PATH); a node that cannot be started or stops answering ends the run.
nlohmann::json ask_node(std::string_view kind, const std::vector<std::string_view>& texts);

// The bytes of a hex text in an answer.
std::string from_hex(std::string_view hex);

}  // namespace kelmo::fuzz
