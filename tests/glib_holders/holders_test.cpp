/*
 * Checks the owning holders by watching from outside when the thing they hold is let go. A weak
 * pointer turns null when its object dies, a counter tells how often a release function ran, and
 * the code and message show which error is held.
 */
#include "glib_holders/holders.hpp"

#include <gtest/gtest.h>

namespace kelmo::glib_holders {
namespace {

TEST(Object, drops_its_reference_when_it_goes) {
  GObject* seen = nullptr;
  {
    Object<GObject> held(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
    seen = held.get();
    // GLib writes null into `seen` when the object goes, so `seen` is declared before the holder
    // and outlives it.
    g_object_add_weak_pointer(seen, reinterpret_cast<gpointer*>(&seen));
  }
  EXPECT_EQ(seen, nullptr);  // the last reference went with the holder
}

TEST(Object, hands_its_reference_on_without_dropping_it) {
  GObject* seen = nullptr;
  Object<GObject> held(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
  seen = held.get();
  g_object_add_weak_pointer(seen, reinterpret_cast<gpointer*>(&seen));
  // The one reference passes to `taker`; had it been dropped on the way, the weak pointer would
  // have set `seen` to null.
  const Object<GObject> taker(held.release());
  EXPECT_EQ(held, nullptr);
  EXPECT_EQ(seen, taker.get());
}

int releases = 0;
void count_release(int*) { ++releases; }

TEST(Owned, calls_its_release_function_once_and_never_for_nothing) {
  releases = 0;
  int thing = 0;
  { const Owned<int, count_release> held(&thing); }
  { const Owned<int, count_release> empty; }
  EXPECT_EQ(releases, 1);
}

TEST(Error, takes_a_reported_error_and_answers_its_message) {
  Error error;
  EXPECT_FALSE(error);
  EXPECT_STREQ(error.message_or("none"), "none");
  g_set_error_literal(error.out(), G_FILE_ERROR, G_FILE_ERROR_NOENT, "first");
  ASSERT_TRUE(error);
  EXPECT_STREQ(error.message_or("none"), "first");
  // A second call may report into the same holder: the first error goes.
  g_set_error_literal(error.out(), G_FILE_ERROR, G_FILE_ERROR_FAILED, "second");
  EXPECT_EQ(error.get()->code, G_FILE_ERROR_FAILED);
  EXPECT_STREQ(error.message_or("none"), "second");
}

}  // namespace
}  // namespace kelmo::glib_holders
