// A new file written in the folder where it belongs but given its name only
// once it is complete, so that no half-written file ever stands under a
// name that looks finished: not after a failed read or a full disk, nor
// after the program was killed or the power went.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace platform::posix {

// How the file waits for its name: as an unnamed file of the folder
// (O_TMPFILE), which vanishes by itself with the process, or, on volumes
// without them, under a hidden temporary name that starts with this prefix.
enum class PendingForm { unnamed, hidden_name };

inline constexpr std::string_view hidden_name_prefix = ".kelmo-copy-";

class PendingFile {
 public:
  // Starts the new file `name` of the open folder `folder_fd` (which must
  // stay open until `publish`), writable, mode 0600. `preferred` is tried
  // first; a volume without unnamed files gets the hidden name. Answers
  // the error number of a failure.
  static std::expected<PendingFile, int> start(int folder_fd, std::string_view name,
                                               PendingForm preferred = PendingForm::unnamed);

  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&&) = delete;
  PendingFile(const PendingFile&) = delete;
  ~PendingFile();

  int fd() const { return fd_; }
  PendingForm form() const { return form_; }

  // Gives the file its name; never replaces an item that took the name
  // meanwhile (EEXIST then, and the file is removed). Closes the file and
  // answers 0 or the error number; after a failure nothing is left behind.
  int publish();

 private:
  PendingFile(int folder_fd, std::string name, std::string temporary_name, int fd,
              PendingForm form);
  void discard();

  int folder_fd_;
  std::string name_;
  std::string temporary_name_;  // empty for an unnamed file
  int fd_;
  PendingForm form_;
};

}  // namespace platform::posix
