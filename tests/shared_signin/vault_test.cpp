/*
 * Exercises the vault, which keeps one shared sign-in record in the desktop keyring, against a
 * real secret service through libsecret. Most tests store a record as JSON under their own entry
 * name and load it back; some go past the vault, through the platform's secret store or libsecret
 * itself, to plant odd content or to see what is really stored. A load answers in two layers: the
 * outer one says whether the store could be read, the inner one whether it held a record.
 */
#include <gtest/gtest.h>

#include <libsecret/secret.h>

#include <atomic>
#include <thread>

#include "glib_holders/holders.hpp"
#include "platform/secret_store.hpp"
#include "shared-signin/src/vault.hpp"
#include "tests/shared_signin/support/keyring_session.hpp"

namespace {

using namespace kelmo::shared_signin;

// Each test works on its own entry, so the tests cannot see each other.
VaultEntryNames test_names() {
  // The running test's name becomes part of the service name, so this must be called from within a
  // test, where current_test_info() is not null.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return {std::string("io.kelmo.test.") + info->name(), "shared"};
}

// The same pair of names in the form the platform's store takes, for reaching an entry without the
// vault.
platform::SecretKey key_of(const VaultEntryNames& names) { return {names.service, names.user}; }

SharedRecord sample_record() { return *make_shared_record("user-1", "refresh-token-0001"); }

TEST(VaultNames, are_the_build_service_and_the_shared_user) {
  const auto names = vault_entry_names();
  EXPECT_EQ(names.service, "io.kelmo.desktop.signin");
  EXPECT_EQ(names.service.size(), 23u);
  EXPECT_EQ(names.user, "shared");
  // The target name puts the user first: "shared", a dot, then the service.
  EXPECT_EQ(vault_target_name(names), "shared.io.kelmo.desktop.signin");
}

TEST(Vault, stores_loads_replaces_and_clears) {
  const auto names = test_names();
  const auto first = sample_record();
  ASSERT_TRUE(vault_store(names, shared_record_to_json(first)));
  auto loaded = load_shared_record(names);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, first);

  const auto second = *make_shared_record("user-2", "another-refresh-token");
  ASSERT_TRUE(vault_store(names, shared_record_to_json(second)));
  loaded = load_shared_record(names);
  // Both layers are checked before the double dereference below, which needs a record to be there.
  ASSERT_TRUE(loaded && *loaded);
  EXPECT_EQ(**loaded, second);

  EXPECT_TRUE(vault_clear(names));
  loaded = load_shared_record(names);
  // After clearing, the load itself still succeeds and only the inner layer is empty.
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(*loaded);
}

TEST(Vault, no_entry_is_no_record_and_clearing_twice_succeeds) {
  const auto names = test_names();
  const auto loaded = load_shared_record(names);
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(*loaded);
  EXPECT_TRUE(vault_clear(names));
  EXPECT_TRUE(vault_clear(names));
}

TEST(Vault, secret_that_is_no_record_reads_as_no_record_and_stays_stored) {
  const auto names = test_names();
  // The second text is valid JSON with "v" 2, so parsing alone does not make a record.
  for (const std::string text :
       {"not json", R"({"v":2,"user_id":"u","refresh_token":"abcdefghijklmnop"})"}) {
    ASSERT_TRUE(vault_store(names, text));
    const auto loaded = load_shared_record(names);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(*loaded);
    // Read without the vault, to show that the load neither deleted nor rewrote what it could not
    // use.
    EXPECT_EQ(platform::secret_lookup(key_of(names)).value(), text);
  }
}

TEST(Vault, secret_that_is_not_text_is_a_store_failure) {
  const auto names = test_names();
  // Stored through the platform directly. 0xFF and 0xFE never occur in UTF-8, so unlike the
  // unusable texts in the test above this gives an error with a message, not an empty record.
  ASSERT_TRUE(platform::secret_store(key_of(names), "test", "\xFF\xFE{"));
  const auto loaded = load_shared_record(names);
  ASSERT_FALSE(loaded);
  EXPECT_FALSE(loaded.error().empty());
}

TEST(Vault, record_too_long_for_the_home_platform_is_refused_and_the_old_one_kept) {
  const auto names = test_names();
  const auto old = sample_record();
  ASSERT_TRUE(vault_store(names, shared_record_to_json(old)));
  // 64-byte user id and a 13-digit time leave room for a 1150-byte token.
  SharedRecord fits{1, std::string(64, 'u'), std::string(1150, 't'), 1700000000000};
  SharedRecord too_long = fits;
  too_long.refresh_token += 't';
  // The values take 64 + 1150 + 13 = 1227 bytes, and the JSON around them 53, which makes 1280.
  // One more token byte gives 1281, which is refused.
  EXPECT_EQ(shared_record_to_json(fits).size(), 1280u);
  EXPECT_FALSE(vault_store(names, shared_record_to_json(too_long)));
  // The refusal must come before anything is overwritten, so the old record still loads whole.
  EXPECT_EQ(load_shared_record(names).value(), old);
  EXPECT_TRUE(vault_store(names, shared_record_to_json(fits)));
  EXPECT_EQ(load_shared_record(names).value(), fits);
}

TEST(Vault, the_item_carries_the_shared_attributes_and_label) {
  const auto names = test_names();
  ASSERT_TRUE(vault_store(names, shared_record_to_json(sample_record())));
  using namespace kelmo::glib_holders;
  Error error;
  // The table has no free functions and only borrows its strings, so names must outlive the
  // search.
  const Owned<GHashTable, g_hash_table_unref> attributes(g_hash_table_new(g_str_hash, g_str_equal));
  g_hash_table_insert(attributes.get(), const_cast<char*>("service"),
                      const_cast<char*>(names.service.c_str()));
  g_hash_table_insert(attributes.get(), const_cast<char*>("username"),
                      const_cast<char*>(names.user.c_str()));
  // SECRET_SEARCH_ALL returns every match instead of just the first; only then does a count of one
  // prove that there is no second item.
  const ObjectList items(secret_service_search_sync(nullptr, nullptr, attributes.get(),
                                                    SECRET_SEARCH_ALL, nullptr, error.out()));
  ASSERT_FALSE(error) << error.message_or("");
  ASSERT_EQ(g_list_length(items.get()), 1u);
  const Text label(secret_item_get_label(static_cast<SecretItem*>(items->data)));
  EXPECT_STREQ(label.get(), ("shared." + names.service).c_str());
}

// Another app of the platform, through a keyring client of its own with
// another schema name, stores an item with the same two attributes: we read
// it, and replace its secret instead of adding a second item.
TEST(Vault, shares_the_item_with_other_keyring_clients) {
  const auto names = test_names();
  // With SECRET_SCHEMA_NONE this client's lookups match the schema name as well as the attributes.
  // The lookup further down therefore finds the item only if it still carries this name after our
  // store.
  static const SecretSchema other_client = {"org.example.OtherKeyringClient",
                                            SECRET_SCHEMA_NONE,
                                            {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                             {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                             {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                            0,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr};
  const auto theirs = sample_record();
  kelmo::glib_holders::Error error;
  // The attributes are passed as name and value pairs, and the closing nullptr ends the list.
  ASSERT_TRUE(secret_password_store_sync(&other_client, SECRET_COLLECTION_DEFAULT, "theirs",
                                         shared_record_to_json(theirs).c_str(), nullptr,
                                         error.out(), "service", names.service.c_str(), "username",
                                         names.user.c_str(), nullptr))
      << error.message_or("");
  EXPECT_EQ(load_shared_record(names).value(), theirs);

  const auto ours = *make_shared_record("user-2", "our-refresh-token-1");
  ASSERT_TRUE(vault_store(names, shared_record_to_json(ours)));
  // The returned secret belongs to the caller and must be released with secret_password_free,
  // which the holder does.
  const kelmo::glib_holders::Owned<gchar, secret_password_free> seen(
      secret_password_lookup_sync(&other_client, nullptr, error.out(), "service",
                                  names.service.c_str(), "username", names.user.c_str(), nullptr));
  ASSERT_NE(seen, nullptr) << error.message_or("");
  EXPECT_EQ(std::string(seen.get()), shared_record_to_json(ours));
  EXPECT_TRUE(vault_clear(names));
  EXPECT_FALSE(load_shared_record(names).value());
}

// The event loop reads while jobs on the blocking pool write.
TEST(Vault, calls_from_several_threads_at_once_all_succeed) {
  // All threads share one entry on purpose, so that their stores and loads collide.
  const auto names = test_names();
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop changes it while threads run. The rest is captured
    // by reference and stays alive until the joins below.
    threads.emplace_back([&, t] {
      const auto record = *make_shared_record("user-" + std::to_string(t), "refresh-token-0001");
      for (int i = 0; i < 10; ++i) {
        if (!vault_store(names, shared_record_to_json(record))) ++failures;
        const auto loaded = load_shared_record(names);
        // Another thread may have written last, so the user id is not compared. A record must be
        // there each time, though: a store that removed the entry before adding the new one could
        // be caught here.
        if (!loaded || !*loaded) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_TRUE(vault_clear(names));
}

}  // namespace

// Has its own main because the keyring environment must be registered before RUN_ALL_TESTS.
// GoogleTest takes ownership of the environment, so it is not deleted here.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kelmo::shared_signin::testing::KeyringEnvironment());
  return RUN_ALL_TESTS();
}
