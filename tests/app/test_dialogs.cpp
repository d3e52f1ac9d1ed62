// The menus' key waits: a key that a menu does not take changes nothing, so it does not make
// the run's work be kept again.
#include <gtest/gtest.h>

#include <string_view>

#include "app/dialogs.hpp"
#include "console/console.hpp"
#include "support/scripted_keys.hpp"

namespace fairwick::app {
namespace {

constexpr std::string_view refused_then_two("z\0H\r?2", 6);
constexpr MenuItem items[] = {{'1', "1) ONE", Step::main_menu}, {'2', "2) TWO", Step::quit}};

TEST(MenuWaits, KeysAMenuDoesNotTakeAskForNoKeepingOfTheWork) {
  const auto menu = [](console::Console& c) { return menu_choice(c, items, 10, 20) == Step::quit; };
  const auto letters = [](console::Console& c) { return wait_menu_key(c, "12") == '2'; };
  for (const auto& choose : {+menu, +letters}) {
    testing::ScriptedKeys keys;
    keys.add(refused_then_two);
    keys.add("x");
    console::Console c(keys, nullptr);
    int kept = 0;
    c.set_before_wait([&kept] { ++kept; });
    EXPECT_TRUE(choose(c));
    EXPECT_EQ(kept, 1) << "once for the menu's wait, not again for each key it refused";
    c.wait_key();
    EXPECT_EQ(kept, 2) << "the next screen's wait keeps the work as ever";
  }
}

}  // namespace
}  // namespace fairwick::app
