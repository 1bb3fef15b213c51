#include "src/file_manager/copy_move.hpp"

#include <optional>
#include <set>
#include <utility>

#include "platform/file_facts.hpp"
#include "platform/file_ops.hpp"
#include "platform/path_rules.hpp"
#include "platform/trash.hpp"
#include "src/file_manager/copy_workers.hpp"
#include "src/file_manager/file_entry.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::file_manager {
namespace {

// The folders a running copy must never enter again: those on the way from
// the copied root down to the current folder (a link back to one of them
// would copy forever) and those it has created (copying them would copy the
// copy into itself).
struct CopyGuard {
  using Identities = std::set<std::pair<std::uint64_t, std::uint64_t>>;
  Identities ancestors;
  Identities created;

  static std::pair<std::uint64_t, std::uint64_t> key(const platform::FileIdentity& id) {
    return {id.volume, id.item};
  }
  static bool holds(const Identities& seen, const platform::FileIdentity& id) {
    return seen.contains(key(id));
  }
};

Result<void> copy_folder(const std::string& source, const std::string& target,
                         const platform::FileFacts& facts, CopyGuard& guard, CopyWorkers& workers);

// One entry of a folder being copied: a folder to copy into (with its
// facts), a device, pipe or socket, which ends the copy when its turn comes,
// or a file, whose copy is written ahead when workers are free.
struct CopyStep {
  std::string name;
  std::optional<platform::FileFacts> folder;
  bool special = false;
  std::shared_ptr<CopyWorkers::Ticket> ticket;
};

// The entries of `source` in the order the listing yields them, each a
// folder, a special item or a file as the copy will treat it: a plain file
// as the listing saw it needs no examination of its own (the copy checks
// what it opens); anything else is examined with links followed, so that a
// device or pipe is never opened (opening one can block, or set a device
// going). An entry that cannot be examined is tried as a file and fails
// with the system's reason when it is opened.
std::vector<CopyStep> steps_of(const std::string& source, platform::FolderReader& reader) {
  std::vector<CopyStep> steps;
  while (auto entry = reader.next()) {
    CopyStep step;
    if (entry->kind != platform::EntryKind::file) {
      auto facts =
          platform::examine(platform::join_path(source, entry->name), platform::Follow::yes);
      if (facts && facts->folder) step.folder = *facts;
      step.special = facts && facts->special;
    }
    step.name = std::move(entry->name);
    steps.push_back(std::move(step));
  }
  return steps;
}

// Copies the folder's entries one at a time, in order: each file gets its
// name only when its turn comes, and the first failure ends the copy with
// nothing after it ever named. Files further on are written ahead meanwhile.
Result<void> copy_folder(const std::string& source, const std::string& target,
                         const platform::FileFacts& facts, CopyGuard& guard, CopyWorkers& workers) {
  if (CopyGuard::holds(guard.ancestors, facts.identity))
    return std::unexpected(std::string(link_cycle_text));
  if (CopyGuard::holds(guard.created, facts.identity))
    return std::unexpected(std::string(copy_into_itself_text));
  // The source folder is opened before its copy is made, so that one that
  // vanished or may not be read leaves no empty stand-in behind; it is read
  // whole after, so that a copy made inside it is met there (and refused),
  // and closed again, so that a deep tree holds no chain of open folders.
  std::vector<CopyStep> steps;
  std::optional<std::string> unread;
  {
    auto reader = platform::FolderReader::open(source);
    if (!reader) return std::unexpected(reader.error());
    if (auto made = platform::create_folders(target); !made) return made;
    if (auto made_facts = platform::examine(target, platform::Follow::yes))
      guard.created.insert(CopyGuard::key(made_facts->identity));
    steps = steps_of(source, *reader);
    unread = reader->failure();
  }

  std::shared_ptr<const platform::TargetFolder> folder;
  std::string folder_failure;
  if (auto opened = platform::TargetFolder::open(target))
    folder = std::make_shared<platform::TargetFolder>(std::move(*opened));
  else
    folder_failure = opened.error();
  const auto job_of = [&](const CopyStep& step) {
    return CopyJob{platform::join_path(source, step.name), folder, folder_failure, step.name};
  };
  std::size_t ahead = 0;  // the steps before this one were handed out, or are no files
  const auto hand_out = [&] {
    for (; ahead < steps.size(); ++ahead) {
      if (steps[ahead].folder || steps[ahead].special) continue;
      steps[ahead].ticket = workers.schedule(job_of(steps[ahead]));
      if (!steps[ahead].ticket) break;
    }
  };

  guard.ancestors.insert(CopyGuard::key(facts.identity));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    hand_out();
    const CopyStep& step = steps[i];
    if (step.folder) {
      auto copied =
          copy_folder(platform::join_path(source, step.name),
                      platform::join_path(target, step.name), *step.folder, guard, workers);
      if (!copied) return copied;
      continue;
    }
    if (step.special) return std::unexpected(std::string(platform::special_file_text));
    auto written = step.ticket ? workers.take(step.ticket) : CopyWorkers::run(job_of(step));
    if (i >= ahead) ahead = i + 1;
    if (!written) return std::unexpected(written.error());
    if (auto named = written->publish(); !named) return named;
  }
  guard.ancestors.erase(CopyGuard::key(facts.identity));
  // A folder that could not be read to its end was not copied whole.
  if (unread) return std::unexpected(*unread);
  return {};
}

enum class Transfer { copy, move };

// Moves one item by a rename, or else (across volumes, or whenever the
// rename fails) in two phases: COPYING the whole item to its target, then
// TRASHING the source. The source goes to the trash only after its copy
// succeeded whole; a failed copy leaves it where it was.
Result<void> move_one(const std::string& source, const std::string& target) {
  if (platform::rename_no_replace(source, target)) return {};
  if (auto copied = copy_recursive(source, target); !copied) return copied;
  if (auto trashed = platform::move_to_trash({source}); !trashed)
    return std::unexpected(std::string(trash_failure_prefix) +
                           kelmo::text::lossy_utf8(trashed.error()));
  return {};
}

Result<nlohmann::json> transfer_items(const std::vector<std::string>& sources,
                                      const std::string& dest, Transfer transfer) {
  std::uint64_t done = 0;
  for (const std::string& source : sources) {
    const auto name = platform::final_component(source);
    if (!name) return std::unexpected(std::string(bad_source_text));
    if (platform::starts_with_components(dest, source))
      return std::unexpected(
          std::string(transfer == Transfer::copy ? copy_into_itself_text : move_into_itself_text));
    const std::string target = free_target_name(platform::join_path(dest, *name));
    if (path_exists(target)) return std::unexpected(std::string(no_free_name_text));
    auto handled =
        transfer == Transfer::copy ? copy_recursive(source, target) : move_one(source, target);
    if (!handled) return std::unexpected(kelmo::text::lossy_utf8(handled.error()));
    ++done;
  }
  return nlohmann::json{{"done", done}};
}

}  // namespace

std::string free_target_name(const std::string& target) {
  if (!path_exists(target)) return target;
  const auto name = platform::final_component(target);
  const std::string stem = name ? kelmo::text::lossy_utf8(platform::stem_of(*name)) : std::string();
  std::string extension_part;
  if (name) {
    if (const auto extension = platform::extension_of(*name))
      extension_part = "." + kelmo::text::lossy_utf8(*extension);
  }
  for (int number = 2; number <= highest_free_name_number; ++number) {
    const std::string candidate = platform::with_final_component(
        target, stem + " (" + std::to_string(number) + ")" + extension_part);
    if (!path_exists(candidate)) return candidate;
  }
  return target;
}

Result<void> copy_recursive(const std::string& source, const std::string& target) {
  const auto facts = platform::examine(source, platform::Follow::yes);
  if (!facts || !facts->folder) return platform::copy_file(source, target);
  CopyGuard guard;
  CopyWorkers workers;
  return copy_folder(source, target, *facts, guard, workers);
}

Result<nlohmann::json> copy_items(const std::vector<std::string>& sources,
                                  const std::string& dest) {
  return transfer_items(sources, dest, Transfer::copy);
}

Result<nlohmann::json> move_items(const std::vector<std::string>& sources,
                                  const std::string& dest) {
  return transfer_items(sources, dest, Transfer::move);
}

Result<nlohmann::json> trash_items(const std::vector<std::string>& paths) {
  if (auto trashed = platform::move_to_trash(paths); !trashed)
    return std::unexpected(std::string(trash_failure_prefix) +
                           kelmo::text::lossy_utf8(trashed.error()));
  return nlohmann::json{{"done", paths.size()}};
}

}  // namespace kelmo::file_manager
