/*
 * Turns unsaved league work into one checked block of text and back, and manages the file that
 * holds it. encode_journal lays the fields out in a fixed order and ends with a hash of everything
 * before it; decode_journal proves that hash first and then reads the fields in the same order, so
 * the two must change together. JournalFile does not look inside the bytes it writes or reads: its
 * caller encodes before write and decodes after read. Its league_identity yields the size, time
 * and hash that the journal can carry as its origin.
 */
#include "storage/journal.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "storage/league_file.hpp"

namespace fairwick::league {

namespace {

constexpr std::string_view format_tag = "FAIRWICK UNSAVED WORK 1\n";
// The blank belongs to the key here; value_of expects the blank itself, so decode_journal asks for
// "check" without it.
constexpr std::string_view check_key = "check ";
constexpr int max_damaged = 999;

// Fixed width, lower case, zero-padded: 255 gives "00000000000000ff". The buffer is 16 digits and
// the closing NUL. decode_journal compares against this exact text.
std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Reads the fields of one line in turn.
class Lines {
 public:
  explicit Lines(std::string_view bytes) : rest_(bytes) {}
  // The next line without its LF; nullopt at the end or without an LF.
  std::optional<std::string_view> line() {
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view text = rest_.substr(0, end);
    // The LF goes too, so the next read starts on the following line. On failure nothing is
    // consumed.
    rest_.remove_prefix(end + 1);
    return text;
  }
  // `size` bytes and the LF after them.
  std::optional<std::string_view> block(std::size_t size) {
    if (rest_.size() < size + 1 || rest_[size] != '\n') return std::nullopt;
    const std::string_view text = rest_.substr(0, size);
    rest_.remove_prefix(size + 1);
    return text;
  }
  std::string_view rest() const { return rest_; }

 private:
  // The part not yet read, a view into the caller's bytes, which must outlive this reader and the
  // views it hands out.
  std::string_view rest_;
};

// Succeeds only when the whole text is the number: "12x", " 12", an empty text and a value too
// large for T all fail.
template <typename T>
bool number(std::string_view text, T& value, int base = 10) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return ec == std::errc() && end == text.data() + text.size();
}

// "KEY VALUE": the value, when the line has that key.
std::optional<std::string_view> value_of(std::optional<std::string_view> line, std::string_view key) {
  // The length test comes first, as it makes the index of the blank valid. "week " passes with an
  // empty value, which number then refuses.
  if (!line || line->size() <= key.size() || line->substr(0, key.size()) != key || (*line)[key.size()] != ' ')
    return std::nullopt;
  return line->substr(key.size() + 1);
}

// The block is taken by its announced length and not by searching for an end, since the league's
// bytes hold line ends of their own.
std::optional<std::string_view> sized_block(Lines& in, std::string_view key) {
  std::size_t size = 0;
  const auto value = value_of(in.line(), key);
  if (!value || !number(*value, size)) return std::nullopt;
  return in.block(size);
}

}  // namespace

// FNV-1a over eight bytes at a time, then the bytes left: each step a bijection of the state,
// so a file that differs in one place hashes differently. The league is hashed at every start.
std::uint64_t content_hash(std::string_view bytes) {
  constexpr std::uint64_t prime = 1099511628211ULL;
  std::uint64_t h = 14695981039346656037ULL;
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    // Copied because the bytes need not be aligned for a 64-bit read. The word takes the machine's
    // byte order, so the hash depends on it. Eleven bytes make one word step and three single
    // steps.
    std::memcpy(&word, bytes.data() + at, sizeof word);
    h = (h ^ word) * prime;
  }
  for (; at < bytes.size(); ++at) h = (h ^ static_cast<unsigned char>(bytes[at])) * prime;
  return h;
}

std::string encode_journal(const JournalContents& contents) {
  std::string out;
  out.reserve(contents.league.size() + contents.week.size() + 160);
  out += format_tag;
  out += "changed " + std::to_string(static_cast<long long>(contents.changed)) + "\n";
  if (contents.origin) {
    out += "origin " + std::to_string(contents.origin->size) + " " +
           std::to_string(contents.origin->mtime_ns) + " " + hex(contents.origin->hash) + "\n";
  } else {
    out += "origin none\n";
  }
  out += "league " + std::to_string(contents.league.size()) + "\n";
  out += contents.league;
  out += "\nweek " + std::to_string(contents.week.size()) + "\n";
  out += contents.week;
  out += "\n";
  // The right side is complete before anything is appended, so the hash covers all up to and
  // including the LF after the week.
  out += std::string(check_key) + hex(content_hash(out)) + "\n";
  return out;
}

// On success `why` is left untouched.
std::optional<JournalContents> decode_journal(std::string_view bytes, std::string* why) {
  const auto refuse = [&](const char* reason) -> std::optional<JournalContents> {
    if (why != nullptr) *why = reason;
    return std::nullopt;
  };
  if (bytes.substr(0, format_tag.size()) != format_tag) return refuse("it is not a journal of this program");
  // The check line is the file's last: whatever comes before it is what it checks.
  const std::size_t check_at =
      bytes.size() < 2 ? std::string_view::npos : bytes.rfind('\n', bytes.size() - 2);
  if (bytes.empty() || bytes.back() != '\n' || check_at == std::string_view::npos)
    return refuse("it is cut short");
  const std::string_view checked = bytes.substr(0, check_at + 1);
  // With "AB\ncheck X\n", 11 bytes, the search from index 9 finds the LF at 2: "AB\n" is checked
  // and the 7 bytes "check X" are the line.
  const auto check = value_of(bytes.substr(check_at + 1, bytes.size() - check_at - 2), "check");
  std::uint64_t sum = 0;
  // Formatting the number again refuses upper-case digits, which parsing alone would accept.
  if (!check || check->size() != 16 || !number(*check, sum, 16) || *check != hex(sum))
    return refuse("it is cut short");
  if (sum != content_hash(checked)) return refuse("its check sum does not match");

  JournalContents contents;
  Lines in(checked.substr(format_tag.size()));
  long long changed = 0;
  const auto changed_text = value_of(in.line(), "changed");
  if (!changed_text || !number(*changed_text, changed)) return refuse("its time is unreadable");
  contents.changed = static_cast<std::time_t>(changed);
  const auto origin = value_of(in.line(), "origin");
  if (!origin) return refuse("its origin is unreadable");
  if (*origin != "none") {
    FileIdentity id;
    const std::size_t a = origin->find(' ');
    const std::size_t b = a == std::string_view::npos ? a : origin->find(' ', a + 1);
    // For "5 70 " and 16 digits, a is 1 and b is 4: size 5, time 70, and 21 - 4 - 1 = 16
    // characters of hash. A fourth field would make the last part too long.
    if (b == std::string_view::npos || !number(origin->substr(0, a), id.size) ||
        !number(origin->substr(a + 1, b - a - 1), id.mtime_ns) || origin->size() - b - 1 != 16 ||
        !number(origin->substr(b + 1), id.hash, 16)) {
      return refuse("its origin is unreadable");
    }
    contents.origin = id;
  }
  const auto league = sized_block(in, "league");
  if (!league) return refuse("its league is cut short");
  contents.league = std::string(*league);
  const auto week = sized_block(in, "week");
  if (!week) return refuse("its week's values are cut short");
  contents.week = std::string(*week);
  if (!in.rest().empty()) return refuse("it has more than a journal holds");
  return contents;
}

// store_ is built from directory_, not from the parameter, which has been moved from by then;
// directory_ must stay declared before store_.
JournalFile::JournalFile(std::string directory, SystemCalls& calls)
    : directory_(std::move(directory)), calls_(&calls), store_(directory_, calls) {}

std::string JournalFile::path(const std::string& name) const {
  return directory_.empty() || directory_ == "." ? name : directory_ + "/" + name;
}

void JournalFile::write(std::string_view bytes) { store_.replace(journal_file_name, bytes); }

FileRead JournalFile::read() { return store_.read(journal_file_name); }

bool JournalFile::exists() const {
  // lstat does not follow links, so a symbolic link counts as present even when its target is
  // gone.
  struct stat info {};
  return ::lstat(path(journal_file_name).c_str(), &info) == 0;
}

void JournalFile::remove() {
  const std::string file = path(journal_file_name);
  // A journal already gone counts as removed; the folder is still synced.
  if (calls_->unlink(file.c_str()) != 0 && errno != ENOENT) {
    throw Failure("cannot remove " + journal_file_name + ": " + std::strerror(errno));
  }
  if (!sync_directory(*calls_, directory_of(file))) {
    throw Failure("cannot remove " + journal_file_name + " on the disk: " + std::strerror(errno));
  }
}

std::string JournalFile::keep_damaged() {
  const std::string file = path(journal_file_name);
  for (int n = 1; n <= max_damaged; ++n) {
    std::string name = journal_file_name + ".damaged";
    if (n > 1) name += "." + std::to_string(n);
    struct stat info {};
    // A rename would replace an existing file of that name, so a taken name is passed over to keep
    // earlier damaged journals.
    if (::lstat(path(name).c_str(), &info) == 0) continue;
    // The lock is held: no other FAIRWICK takes the name between the look and the rename.
    if (calls_->rename(file.c_str(), path(name).c_str()) != 0) {
      std::string what = "cannot keep " + journal_file_name;
      what.append(" as ").append(name).append(": ").append(std::strerror(errno));
      throw Failure(what);
    }
    sync_directory(*calls_, directory_of(file));
    return name;
  }
  throw Failure("cannot keep " + journal_file_name + ": too many damaged journals are kept");
}

std::optional<FileIdentity> JournalFile::league_identity() {
  try {
    return league_identity(store_.read(league_file_name));
  } catch (const Failure&) {
    return std::nullopt;  // not a regular file
  }
}

std::optional<FileIdentity> JournalFile::league_identity(const FileRead& read) {
  struct stat info {};
  // An incomplete read gets no identity: its size and hash would describe only part of the file.
  if (!read.exists || !read.complete || ::stat(path(league_file_name).c_str(), &info) != 0)
    return std::nullopt;
  FileIdentity id;
  id.size = read.bytes.size();
  // Widened before multiplying, so the product is formed in 64 bits: 2 s and 5 ns give 2000000005.
  id.mtime_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  id.hash = content_hash(read.bytes);
  return id;
}

void JournalFile::remove_leftovers() { store_.remove_leftovers(journal_file_name); }

}  // namespace fairwick::league
