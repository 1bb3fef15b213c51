// Name search and folder totals: two bounded walks over a folder tree that
// never enter links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/core/answer_parts.hpp"
#include "src/file_manager/result.hpp"

namespace kelmo::file_manager {

inline constexpr std::size_t search_entry_cap = 300000;
inline constexpr std::size_t totals_entry_cap = 400000;
inline constexpr std::uint64_t default_search_limit = 500;
inline constexpr std::string_view not_found_text = "not found";

// The SearchResult {complete, entries} of the entries under `root` whose
// lower-cased names contain the lower-cased `query`. At most `entry_cap`
// entries are examined (a parameter so that the bound can be seen on a
// small tree). With `parts`, the results found so far go ahead of the
// answer in pieces while the walk goes on.
nlohmann::json search_names(const std::string& root, std::string_view query, std::uint64_t limit,
                            std::size_t entry_cap = search_entry_cap,
                            fw::AnswerParts* parts = nullptr);

// The FileEntry of `path`; a folder's record also carries `contains`, the
// totals {bytes, dirs, files} of its tree, counted over at most `entry_cap`
// entries.
Result<nlohmann::json> describe_with_totals(const std::string& path,
                                            std::size_t entry_cap = totals_entry_cap);

}  // namespace kelmo::file_manager
