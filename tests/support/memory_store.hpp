// League files in memory: what the screen tests load and save instead of the disk.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "common/failure.hpp"
#include "storage/files.hpp"

namespace fairwick::testing {

class MemoryStore : public league::FileStore {
 public:
  league::FileRead read(const std::string& name) override {
    league::FileRead result;
    const auto it = files.find(name);
    // A missing name comes back incomplete but with no error text set, unlike the cut read below,
    // which has both.
    if (it == files.end()) {
      result.complete = false;
      return result;
    }
    result.exists = true;
    result.bytes = it->second;
    if (fail_read) {
      // Half is rounded down: 5 stored bytes read as 2, and exists stays true.
      result.bytes.resize(result.bytes.size() / 2);
      result.complete = false;
      result.error = "read error";
    }
    return result;
  }

  void replace(const std::string& name, std::string_view bytes) override {
    // Thrown before the map is touched, so the old bytes survive a failed save.
    if (fail_replace) throw Failure("cannot write " + name + ": disk full");
    files[name] = std::string(bytes);
  }

  void replace_keeping_old(const std::string& name, std::string_view bytes) override {
    if (fail_replace) throw Failure("cannot write " + name + ": disk full");
    const auto old = files.find(name);
    // The old bytes must be copied before the overwrite below; a name not yet stored gets no
    // backup.
    if (old != files.end()) files[backup_name(name)] = old->second;
    files[name] = std::string(bytes);
  }

  std::string backup_name(const std::string& name) override {
    std::string candidate = name + ".BAK";
    // Skips names already taken, so no earlier backup is overwritten: with A.BAK and A.BAK.2
    // stored, A gets A.BAK.3.
    for (int n = 2; files.count(candidate) != 0; ++n) candidate = name + ".BAK." + std::to_string(n);
    return candidate;
  }

  std::map<std::string, std::string> files;
  bool fail_replace = false;
  bool fail_read = false;  // reads stop half-way with an error
};

}  // namespace fairwick::testing
