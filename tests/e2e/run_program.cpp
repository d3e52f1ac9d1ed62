/*
 * Spawns a program, waits for its end and returns its exit status with what it wrote. Standard
 * output and errors go to two files in a temporary directory, read back after the wait, so the
 * program cannot block on a full pipe. run_fairwick only puts the path of the program under test
 * in front of the arguments.
 */
#include "e2e/run_program.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "support/fixtures.hpp"

extern char** environ;

namespace fairwick::e2e {

Finished run_program(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
  const fairwick::testing::TempDir caught;
  const std::string out = (caught.path / "out").string();
  const std::string err = (caught.path / "err").string();
  // posix_spawnp wants pointers to writable characters, so argv points into this copy, which must
  // stay unchanged until the call.
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in the order added: the redirections are opened before the directory changes.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  Finished finished;
  pid_t pid = 0;
  int status = 0;
  // With no arguments, or after an end by signal, the status stays -1.
  if (!argv.empty() && argv[0] != nullptr &&
      posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
      ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    finished.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  finished.out = fairwick::testing::file_contents(out);
  finished.err = fairwick::testing::file_contents(err);
  return finished;
}

Finished run_fairwick(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
  std::vector<std::string> words{FAIRWICK_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  return run_program(words, cwd);
}

}  // namespace fairwick::e2e
