// The weekly sheet's working values: formed by the team listing and the print dialogue, read
// by the printed sheet. Only remembered for this run.
#pragma once

namespace fairwick::app {

struct SheetWork {
  float sheet_pass = 0;  // 0 this week's first pair ... 4 run finished

  // After player `deleted` was removed and player `last` took his number: tables that name
  // players follow the roster.
  void renumber_after_delete(int deleted, int last) {
    (void)deleted;
    (void)last;
  }
};

}  // namespace fairwick::app
