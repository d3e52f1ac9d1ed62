// Tests of the key type: an ordinary key's byte and a special key's scan code never meet,
// whatever their values.
#include <gtest/gtest.h>

#include <type_traits>

#include "console/keys.hpp"
#include "support/scripted_keys.hpp"

namespace fairwick::console {
namespace {

static_assert(std::is_trivially_copyable_v<Key>);
static_assert(sizeof(Key) <= sizeof(int));
static_assert(key::up == Key::special(72) && key::f12 == Key::special(134));
static_assert(key::enter == Key::ordinary('\r') && key::enter != key::tab);

TEST(Key, OrdinaryAndSpecialKeysStayApart) {
  const struct {
    char byte;
    std::uint8_t scan;
  } cases[] = {{'H', 72}, {'\0', 0}, {'\x85', 133}, {'\xff', 255}, {'\x86', 134}, {';', 59}};
  for (const auto& c : cases) {
    const Key ordinary = Key::ordinary(c.byte);
    const Key special = Key::special(c.scan);
    EXPECT_NE(ordinary, special) << int{c.scan};
    EXPECT_FALSE(ordinary.is_special()) << int{c.scan};  // a byte from 0x80 up is still ordinary
    EXPECT_EQ(ordinary.character(), c.byte);
    EXPECT_EQ(ordinary.scan(), 0);
    EXPECT_TRUE(special.is_special());
    EXPECT_EQ(special.scan(), c.scan);
    EXPECT_EQ(special.character(), '\0');  // types nothing
  }
}

TEST(Key, ScriptTextsMakeKeys) {
  EXPECT_EQ(testing::keys(std::string("a\0H\r\0", 5)),
            (std::vector<Key>{Key::ordinary('a'), key::up, key::enter, Key::ordinary('\0')}));
  EXPECT_TRUE(testing::keys("").empty());
}

}  // namespace
}  // namespace fairwick::console
