/*
 * Keeps registry-style keys and text values in one INI-like text file. Nothing is held in memory
 * between calls: a read loads the whole file, then looks up the key and the value, while every
 * change goes through Update, which locks, loads again, edits the Store and replaces the file.
 * Keys form a flat list of full paths, so a subtree is no more than a shared path prefix. Failures
 * of the file surface as RegistryError, except in SettingsFileProblem, which hands back the reason
 * as text.
 */
#include "registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/numtext.h"

namespace platform::registry {

namespace {

namespace fs = std::filesystem;

struct Value {
  std::string name;
  std::string text;
};

// Keys are not nested, and a parent need not have an entry: after a write to "A\B" alone, "A"
// itself is not in the store.
struct Key {
  std::string path;  // with the root's name in front
  std::vector<Value> values;
};

using Store = std::vector<Key>;

std::string RootName(std::uint32_t root) {
  switch (root) {
    case HKEY_CLASSES_ROOT:
      return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
      return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
      return "HKEY_LOCAL_MACHINE";
    default:
      // An unknown root keeps a name of its own, in decimal: 5 gives "HKEY_5".
      return "HKEY_" + std::to_string(root);
  }
}

// Backslashes at either end do not count, so "\A\B\" and "A\B" name the same key. An empty path
// names the root itself.
std::string FullPath(std::uint32_t root, const std::string& keyPath) {
  std::string path = keyPath;
  while (!path.empty() && path.front() == '\\') path.erase(path.begin());
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path.empty() ? RootName(root) : RootName(root) + "\\" + path;
}

// Keeps a value on one line, as Parse reads line by line. ReadQuoted undoes it.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Reads a quoted text starting at pos (on the opening quote); pos ends after
// the closing quote. False when the line is malformed.
bool ReadQuoted(const std::string& line, size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  ++pos;
  out.clear();
  while (pos < line.size()) {
    char c = line[pos++];
    if (c == '"') return true;
    if (c == '\\' && pos < line.size()) {
      char e = line[pos++];
      switch (e) {
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        // Covers the escaped backslash and quote; before any other character the backslash is
        // simply dropped, so \q reads as q.
        default: out.push_back(e);
      }
    } else {
      out.push_back(c);
    }
  }
  return false;
}

// Lines that do not parse are skipped: a hand-edited file never stops the
// program.
Store Parse(std::istream& in) {
  Store store;
  std::string line;
  Key* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      // The last bracket ends the path, so a path may itself contain one.
      auto close = line.rfind(']');
      if (close == std::string::npos) {
        // Values under a broken header are dropped rather than added to the key before it.
        current = nullptr;
        continue;
      }
      store.push_back({line.substr(1, close - 1), {}});
      // Points into the vector and would dangle after the next push_back, so it is set anew right
      // after each one.
      current = &store.back();
      continue;
    }
    if (!current) continue;
    size_t pos = 0;
    Value v;
    if (!ReadQuoted(line, pos, v.name)) continue;
    if (pos >= line.size() || line[pos] != '=') continue;
    ++pos;
    if (!ReadQuoted(line, pos, v.text)) continue;
    current->values.push_back(std::move(v));
  }
  return store;
}

// Writes from the Store alone: comments and skipped lines of a hand-edited file do not survive the
// next change.
std::string Serialise(const Store& store) {
  std::ostringstream out;
  out << "; Purlex settings\n";
  for (const Key& key : store) {
    out << "\n[" << key.path << "]\n";
    for (const Value& v : key.values) out << '"' << Escape(v.name) << "\"=\"" << Escape(v.text) << "\"\n";
  }
  return out.str();
}

[[noreturn]] void Fail(int err, const std::string& what, const std::string& path) {
  throw RegistryError(err, what + " " + path + ": " + std::strerror(err));
}

// Far more than any settings file holds; a device in its place (/dev/zero)
// is refused before, a runaway file here.
constexpr std::size_t kMostSettingsBytes = 16u << 20;

// Read through the reader for outside files: a FIFO, a device or a folder
// in the file's place is refused at once, never waited on.
Store Load(const std::string& path) {
  std::string text;
  try {
    text = platform::ReadWholeFile(path, kMostSettingsBytes);
  } catch (const platform::FileError& e) {
    if (e.Number() == ENOENT) return {};
    throw RegistryError(e.Number(), "Cannot read settings file " + path + ": " + e.Reason());
  }
  std::istringstream in(text);
  return Parse(in);
}

// The first match wins when a path occurs twice. The pointer goes into the store and is void once
// a key is added or erased.
Key* FindKey(Store& store, const std::string& fullPath) {
  for (Key& k : store)
    if (EqualsNoCase(k.path, fullPath)) return &k;
  return nullptr;
}

Value* FindValue(Key& key, const std::string& name) {
  for (Value& v : key.values)
    if (EqualsNoCase(v.name, name)) return &v;
  return nullptr;
}

// An exclusive lock on a separate ".lock" file, held for the object's lifetime. The settings file
// cannot carry the lock itself: it is replaced on writing, and the lock would stay with the old
// file.
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) Fail(errno, "Cannot lock settings file", path);
    // Blocks until the lock is free; a signal may interrupt the wait, which then starts over.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        // Kept before close, which may change errno. The close is needed here because a
        // constructor that throws never reaches its destructor.
        int err = errno;
        ::close(fd_);
        Fail(err, "Cannot lock settings file", path);
      }
    }
  }
  ~FileLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace

std::string SettingsFilePath() {
  // A variable that is set but empty counts as unset. With only HOME=/home/u the result is
  // /home/u/.config/Purlex/registry.ini.
  if (const char* env = std::getenv("PURLEX_SETTINGS_FILE"); env && *env) return env;
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    base = ".";
  }
  return base + "/Purlex/registry.ini";
}

std::optional<std::string> SettingsFileProblem() {
  try {
    // The text is dropped; only whether the read throws matters.
    platform::ReadWholeFile(SettingsFilePath(), kMostSettingsBytes);
    return std::nullopt;
  } catch (const platform::FileError& e) {
    if (e.Number() == ENOENT) return std::nullopt;
    return e.Reason();
  }
}

std::optional<std::string> ReadValue(std::uint32_t root, const std::string& keyPath,
                                     const std::string& valueName) {
  Store store = Load(SettingsFilePath());
  Key* key = FindKey(store, FullPath(root, keyPath));
  if (!key) return std::nullopt;
  Value* v = FindValue(*key, valueName);
  if (!v) return std::nullopt;
  return v->text;
}

void WriteValue(std::uint32_t root, const std::string& keyPath, const std::string& valueName,
                const std::string& text) {
  WriteValues(root, {{keyPath, valueName, text}});
}

namespace {
// Re-reads the file under its lock, changes it and replaces it whole.
template <typename Change>
void Update(Change change) {
  const std::string path = SettingsFilePath();
  const fs::path dir = fs::path(path).parent_path();
  // A bare file name has no parent folder to create.
  if (!dir.empty()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Fail(ec.value(), "Cannot create the folder of settings file", path);
  }
  // Nothing is made beside a file that cannot be used (a device, a folder).
  {
    struct stat st {};
    // Called for the RegistryError it throws, before FileLock can create its file.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) Load(path);
  }
  // Must come before Load and last until the file is replaced, or a change another program makes
  // in between would be overwritten.
  FileLock lock(path);
  Store store = Load(path);
  change(store);
  try {
    platform::WriteFileAtomically(path, Serialise(store));
  } catch (const platform::FileError& e) {
    throw RegistryError(e.Number(), e.what());
  }
}
}  // namespace

void WriteValues(std::uint32_t root, const std::vector<ValueWrite>& writes) {
  // Writes apply in order and see the ones before them, so of two texts for the same value the
  // later stays. The key is looked up afresh for each write, since push_back may move the store.
  Update([&](Store& store) { for (const ValueWrite& w : writes) {
    const std::string full = FullPath(root, w.keyPath);
    Key* key = FindKey(store, full);
    if (!key) {
      store.push_back({full, {}});
      key = &store.back();
    }
    if (w.keyOnly) continue;
    // An existing value keeps the spelling of its name; only the text changes.
    if (Value* v = FindValue(*key, w.valueName)) {
      v->text = w.text;
    } else {
      key->values.push_back({w.valueName, w.text});
    }
  } });
}

bool KeyExists(std::uint32_t root, const std::string& keyPath) {
  Store store = Load(SettingsFilePath());
  return FindKey(store, FullPath(root, keyPath)) != nullptr;
}

void DeleteTrees(std::uint32_t root, const std::vector<std::string>& keyPaths) {
  Update([&](Store& store) {
    for (const std::string& keyPath : keyPaths) {
      const std::string full = FullPath(root, keyPath);
      // The character after the prefix must be a backslash: deleting "A" takes "A\B" but leaves
      // "AB". The length test comes first so that the index stays in range.
      std::erase_if(store, [&](const Key& k) {
        return EqualsNoCase(k.path, full) ||
               (k.path.size() > full.size() && k.path[full.size()] == '\\' &&
                EqualsNoCase(k.path.substr(0, full.size()), full));
      });
    }
  });
}

}  // namespace platform::registry
