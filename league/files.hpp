// The file system as the league sees it: whole files read and replaced. DiskStore works in a
// directory; MemoryStore is for tests.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace fairwick::league {

struct FileRead {
  bool exists = false;
  bool complete = true;  // false when reading failed part-way; `bytes` holds what was read
  std::string bytes;
  std::string error;
};

class FileStore {
 public:
  virtual ~FileStore() = default;
  virtual FileRead read(const std::string& name) = 0;
  // Replaces the file with `bytes` so that it is either the old file or the complete new one,
  // never a mixture. Throws Failure when the new file could not be written.
  virtual void replace(const std::string& name, std::string_view bytes) = 0;
};

class DiskStore : public FileStore {
 public:
  explicit DiskStore(std::string directory) : directory_(std::move(directory)) {}
  FileRead read(const std::string& name) override;
  void replace(const std::string& name, std::string_view bytes) override;

 private:
  std::string path(const std::string& name) const;
  std::string directory_;
};

class MemoryStore : public FileStore {
 public:
  FileRead read(const std::string& name) override;
  void replace(const std::string& name, std::string_view bytes) override;

  std::map<std::string, std::string> files;
  bool fail_replace = false;
  bool fail_read = false;  // reads stop half-way with an error
};

}  // namespace fairwick::league
