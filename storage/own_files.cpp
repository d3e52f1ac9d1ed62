#include "storage/own_files.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "storage/history.hpp"

namespace fairwick::league {

namespace {

namespace fs = std::filesystem;

// The path with every symbolic link on it followed, also a last one that leads nowhere yet:
// writing there creates the file it names.
fs::path followed(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  const fs::path canonical = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : canonical;
}

bool begins(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// What a name beside the league file is to the league; none for a name of no file of its.
std::optional<std::string> own_name(const std::string& league_name, std::string_view name) {
  const std::string dot = league_name + ".";
  if (name == league_name) return "is the league file itself";
  if (!begins(name, dot)) return std::nullopt;
  const std::string_view rest = name.substr(dot.size());
  if (rest == "history") return "is the folder where the saves keep the leagues they replace";
  if (begins(rest, "BAK")) return "is where the league is backed up";
  if (begins(rest, "unsaved")) return "is the journal of the league's unsaved changes";
  if (begins(rest, "fairwick-")) return "is one of the files FAIRWICK keeps beside the league";
  return std::nullopt;
}

bool same_file(const struct stat& a, const fs::path& b) {
  struct stat info {};
  return ::stat(b.c_str(), &info) == 0 && a.st_dev == info.st_dev && a.st_ino == info.st_ino;
}

// The names in a folder; none where it cannot be read.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  return names;
}

}  // namespace

std::optional<std::string> league_own_file(const std::string& league_dir, const std::string& league_name,
                                           const std::string& path) {
  const fs::path target = followed(path);
  const fs::path dir = followed(league_dir);
  const std::string history_name = history_folder_name(league_name);
  const fs::path history = followed((fs::path(league_dir) / history_name).string());
  const std::string kept = "is in " + history_name + "/, where the saves keep the leagues they replace";
  if (target.parent_path() == history) return kept;
  if (target.parent_path() == dir) {
    if (auto what = own_name(league_name, target.filename().string())) return what;
  }
  // Another name of one of them: what is written there is written into it.
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return std::nullopt;
  for (const std::string& name : names_in(dir)) {
    if (own_name(league_name, name) && same_file(info, dir / name)) return "is the same file as " + name;
  }
  for (const std::string& name : names_in(history)) {
    if (same_file(info, history / name)) {
      std::string what = "is the same file as " + history_name;
      what += "/" + name;
      return what;
    }
  }
  return std::nullopt;
}

}  // namespace fairwick::league
