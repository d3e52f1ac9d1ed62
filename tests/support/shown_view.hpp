// A terminal for the screen tests: it keeps the screen it was last shown, and lets a test see
// each screen as it goes out (to press a key the moment a message appears).
#pragma once

#include <functional>

#include "console/keys.hpp"
#include "console/screen.hpp"

namespace fairwick::testing {

struct ShownView : console::View {
  void show(const console::Screen& s) override {
    screen = s;
    if (on_show) on_show(s);
  }
  console::Screen screen;
  std::function<void(const console::Screen&)> on_show;
};

}  // namespace fairwick::testing
