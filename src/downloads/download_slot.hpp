// The state of one chunked download from a page: the file being received,
// the size the page announced and the bytes appended so far, behind one
// lock. The self-update and the app store each own one slot, so that their
// transfers never wait for each other.
#pragma once

#include <cstdint>
#include <exception>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo::downloads {

inline constexpr std::string_view state_poisoned_text = "state poisoned";
inline constexpr std::string_view no_download_in_progress_text = "no download in progress";
// What an install answers when the file does not hold the bytes the slot
// counted.
inline constexpr std::string_view incomplete_download_text = "incomplete download";

struct DownloadFields {
  std::optional<std::filesystem::path> file;
  std::uint64_t total = 0;     // announced size; 0 when none was announced
  std::uint64_t received = 0;  // bytes appended since the download began
};

class DownloadSlot {
 public:
  // Holds the slot's lock. When the holder leaves by an exception, the
  // fields may be half changed, so the slot is poisoned: every later lock
  // answers "state poisoned" instead of working on them.
  class Guard {
   public:
    Guard(Guard&& other) noexcept;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Guard& operator=(Guard&&) = delete;
    ~Guard();

    DownloadFields& operator*() const { return slot_->fields_; }
    DownloadFields* operator->() const { return &slot_->fields_; }

   private:
    friend class DownloadSlot;
    explicit Guard(DownloadSlot& slot);

    DownloadSlot* slot_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_at_entry_;
  };

  DownloadSlot() = default;
  DownloadSlot(const DownloadSlot&) = delete;
  DownloadSlot& operator=(const DownloadSlot&) = delete;

  std::expected<Guard, std::string> lock();

 private:
  std::mutex mutex_;
  bool poisoned_ = false;  // guarded by mutex_
  DownloadFields fields_;  // guarded by mutex_
};

// The two slots are told apart by type, which is how the application hands
// managed states to commands.
struct UpdateSlot : DownloadSlot {};
struct FendalSlot : DownloadSlot {};

}  // namespace kelmo::downloads
