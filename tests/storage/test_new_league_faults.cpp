// A new league file whose write, sync or directory sync fails: the failure is told and no
// league file is left that may be short.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "storage/new_league.hpp"
#include "support/failing_calls.hpp"
#include "support/fixtures.hpp"

namespace fairwick::league {
namespace {

using fairwick::testing::FailingCalls;
using fairwick::testing::TempDir;
using Call = FailingCalls::Call;

TEST(NewLeagueFileFaults, EachFailedStepIsToldAndLeavesNoFile) {
  struct Case {
    const char* what;
    Call call;
    int nth;
  };
  const Case cases[] = {
      {"write", Call::write_all, 1},
      {"file sync", Call::fsync, 1},
      {"directory sync", Call::fsync, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    const std::filesystem::path file = dir.path / "LEAGDAT";
    FailingCalls calls;
    calls.fail(c.call, ENOSPC, c.nth);
    try {
      create_league_file(file.string(), new_league_template(), calls);
      ADD_FAILURE() << "no failure";
    } catch (const LeagueFileExists&) {
      ADD_FAILURE() << "taken for an existing file";
    } catch (const Failure& e) {
      EXPECT_EQ(std::string(e.what()), "cannot write " + file.string() + ": No space left on device");
    }
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

}  // namespace
}  // namespace fairwick::league
