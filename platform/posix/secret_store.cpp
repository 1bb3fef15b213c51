// The credential store on this machine: the Secret Service, through libsecret.
#include "platform/secret_store.hpp"

#include <libsecret/secret.h>

#include <mutex>

#include "glib_holders/holders.hpp"

namespace platform {
namespace {

using kelmo::glib_holders::Error;
using kelmo::glib_holders::Object;
using kelmo::glib_holders::ObjectList;
using kelmo::glib_holders::Owned;
using Value = Owned<SecretValue, secret_value_unref>;

// libsecret's blocking calls share one cached service connection; the shell
// calls them from the event loop and from the blocking pool at once, so they
// take turns.
std::mutex store_mutex;

// Items are matched by the two attributes alone, not by the schema name, so
// that items written by the platform's other apps through other keyring
// clients are found too.
const SecretSchema& shared_schema() {
  static const SecretSchema schema = {"org.freedesktop.Secret.Generic",
                                      SECRET_SCHEMA_DONT_MATCH_NAME,
                                      {
                                          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      },
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return schema;
}

std::string store_error_text(const Error& error, const char* fallback) {
  return std::string("credential store: ") + error.message_or(fallback);
}

// Replaces the secret of an item already there. Answers false when there is
// none, so the caller creates one.
std::expected<bool, std::string> replace_existing_secret(const SecretKey& key,
                                                         std::string_view secret) {
  Error error;
  const Object<SecretService> service(
      secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out()));
  if (!service) return std::unexpected(store_error_text(error, "no secret service"));

  const Owned<GHashTable, g_hash_table_unref> attributes(secret_attributes_build(
      &shared_schema(), "service", key.service.c_str(), "username", key.user.c_str(), nullptr));
  const ObjectList items(secret_service_search_sync(
      service.get(), &shared_schema(), attributes.get(),
      static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK), nullptr,
      error.out()));
  if (error) return std::unexpected(store_error_text(error, "search failed"));
  if (!items) return false;

  const Value value(
      secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
  const gboolean stored = secret_item_set_secret_sync(static_cast<SecretItem*>(items->data),
                                                      value.get(), nullptr, error.out());
  if (!stored) return std::unexpected(store_error_text(error, "the secret was not stored"));
  return true;
}

}  // namespace

std::expected<std::optional<std::string>, std::string> secret_lookup(const SecretKey& key) {
  std::lock_guard lock(store_mutex);
  Error error;
  const Value value(secret_password_lookup_binary_sync(&shared_schema(), nullptr, error.out(),
                                                       "service", key.service.c_str(), "username",
                                                       key.user.c_str(), nullptr));
  if (error) return std::unexpected(store_error_text(error, "lookup failed"));
  if (!value) return std::optional<std::string>();
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  return std::optional<std::string>(std::string(bytes, length));
}

std::expected<void, std::string> secret_store(const SecretKey& key, std::string_view label,
                                              std::string_view secret) {
  std::lock_guard lock(store_mutex);
  auto replaced = replace_existing_secret(key, secret);
  if (!replaced) return std::unexpected(std::move(replaced).error());
  if (*replaced) return {};

  // secret_password_store_sync takes a NUL-terminated text; the shared
  // secrets are text, so an embedded NUL would be cut off and is refused.
  const std::string secret_text(secret);
  if (secret_text.find('\0') != std::string::npos) {
    return std::unexpected(std::string("credential store: the secret holds a NUL byte"));
  }
  const std::string label_text(label);
  Error error;
  const gboolean stored = secret_password_store_sync(
      &shared_schema(), SECRET_COLLECTION_DEFAULT, label_text.c_str(), secret_text.c_str(), nullptr,
      error.out(), "service", key.service.c_str(), "username", key.user.c_str(), nullptr);
  if (!stored) return std::unexpected(store_error_text(error, "the secret was not stored"));
  return {};
}

std::expected<void, std::string> secret_clear(const SecretKey& key) {
  std::lock_guard lock(store_mutex);
  Error error;
  secret_password_clear_sync(&shared_schema(), nullptr, error.out(), "service", key.service.c_str(),
                             "username", key.user.c_str(), nullptr);
  if (error) return std::unexpected(store_error_text(error, "delete failed"));
  return {};
}

}  // namespace platform
