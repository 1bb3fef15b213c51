// Small holders for what GLib, GObject and the libraries built on them hand
// out: each allocation is held from the moment it is made and released once,
// by the release function of its kind, when its holder goes. A holder gives
// its pointer to calls with get(), and up with release() where a callee takes
// the reference over.
#pragma once

#include <glib-object.h>

#include <memory>

namespace kelmo::glib_holders {

template <auto release_function>
struct Release {
  template <class T>
  void operator()(T* held) const {
    release_function(held);
  }
};

// A `T` released by `release_function` (g_bytes_unref,
// webkit_user_script_unref, secret_value_unref, ...).
template <class T, auto release_function>
using Owned = std::unique_ptr<T, Release<release_function>>;

// One reference of a GObject instance.
template <class T>
using Object = Owned<T, g_object_unref>;

// A text of GLib's allocator.
using Text = Owned<gchar, g_free>;

// A NULL-ended array of texts of GLib's allocator, the array included.
using TextList = Owned<gchar*, g_strfreev>;

// A GList whose every element holds one GObject reference.
struct ObjectListRelease {
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using ObjectList = std::unique_ptr<GList, ObjectListRelease>;

// The error a call reports through its GError** argument.
class Error {
 public:
  Error() = default;
  ~Error() { clear(); }
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;

  // For the call's GError** argument; an error held from before is dropped.
  GError** out() {
    clear();
    return &error_;
  }
  explicit operator bool() const { return error_ != nullptr; }
  const GError* get() const { return error_; }
  // The error's message, or `fallback` when there is none.
  const char* message_or(const char* fallback) const {
    return error_ != nullptr && error_->message != nullptr ? error_->message : fallback;
  }

 private:
  void clear() { g_clear_error(&error_); }

  GError* error_ = nullptr;
};

}  // namespace kelmo::glib_holders
