// The settings file behind the registry layer, as a user may have edited it:
// the values it holds read as written, a value written reads back exactly and
// leaves the others as they were, and the start-up readers (preferences, load
// factors, recent files) write back what they read.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/apppath.h"
#include "platform/atomicfile.h"
#include "platform/numtext.h"
#include "platform/registry.h"
#include "platform/ui_services.h"
#include "shell/modMain.h"
#include "shell/project.h"
#include "shell/settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace reg = platform::registry;
using platform::EqualsNoCase;

namespace {

platform::ScriptedUi& g_ui = fuzz::Messages();

// The file's keys and values in file order, read here by the format's own
// rules: "[key path]" lines, then "name"="text" lines with backslash escapes.
struct FileValue {
  std::string name, text;
};
struct FileKey {
  std::string path;
  std::vector<FileValue> values;
};

bool Quoted(const std::string& line, std::size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (++pos; pos < line.size();) {
    const char c = line[pos++];
    if (c == '"') return true;
    if (c != '\\' || pos == line.size()) {
      out.push_back(c);
      continue;
    }
    const char e = line[pos++];
    out.push_back(e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e);
  }
  return false;
}

std::vector<FileKey> KeysOf(std::string_view text) {
  std::vector<FileKey> keys;
  bool inKey = false;
  while (!text.empty()) {
    auto [first, rest] = fuzz::SplitAt(text, "\n");
    const bool last = rest.empty() && first.size() == text.size();
    std::string line(first);
    text = last ? std::string_view() : rest;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const auto close = line.rfind(']');
      inKey = close != std::string::npos;
      if (inKey) keys.push_back({line.substr(1, close - 1), {}});
      continue;
    }
    std::size_t pos = 0;
    FileValue v;
    if (inKey && Quoted(line, pos, v.name) && pos < line.size() && line[pos++] == '=' && Quoted(line, pos, v.text))
      keys.back().values.push_back(v);
  }
  return keys;
}

// A key path of the file as the registry layer names it: a root and the path
// below it. Nothing for a path no call can reach (an unknown root, a
// backslash at either end of the part below the root).
struct Name {
  std::uint32_t root;
  std::string keyPath;
};
std::optional<Name> NameOf(const std::string& path) {
  const std::pair<const char*, std::uint32_t> roots[] = {{"HKEY_LOCAL_MACHINE", reg::HKEY_LOCAL_MACHINE},
                                                         {"HKEY_CURRENT_USER", reg::HKEY_CURRENT_USER},
                                                         {"HKEY_CLASSES_ROOT", reg::HKEY_CLASSES_ROOT}};
  for (const auto& [rootName, root] : roots) {
    const std::size_t n = std::strlen(rootName);
    if (path.size() < n || !EqualsNoCase(path.substr(0, n), rootName)) continue;
    if (path.size() == n) return Name{root, ""};
    const std::string below = path.substr(n + 1);
    if (path[n] != '\\' || below.empty() || below.front() == '\\' || below.back() == '\\') return std::nullopt;
    return Name{root, below};
  }
  return std::nullopt;
}

const FileValue* Lookup(const std::vector<FileKey>& keys, const std::string& path, const std::string& name) {
  for (const FileKey& k : keys) {
    if (!EqualsNoCase(k.path, path)) continue;
    for (const FileValue& v : k.values)
      if (EqualsNoCase(v.name, name)) return &v;
    return nullptr;  // the first key of that name is the one read
  }
  return nullptr;
}

struct Seen {
  Name key;
  std::string path, name, text;
};

template <typename T>
bool SameValue(T a, T b) {
  if (a == 0 && b == 0) return true;  // a minus zero is written as "0"
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Usable(const modMain::LoadFactorSet& set) {
  for (int i = 0; i < 5; ++i)
    if (!std::isfinite(set[i]) || !(set[i] > 0)) return false;
  return true;
}

std::string g_fastHome;

// Every write flushes the file to disk; a folder in memory, where there is
// one, keeps the runs fast.
void UseMemoryFolder() {
  char folder[] = "/dev/shm/purlex-fuzz-XXXXXX";
  if (!::mkdtemp(folder)) return;
  g_fastHome = folder;
  ::setenv("PURLEX_SETTINGS_FILE", (g_fastHome + "/registry.ini").c_str(), 1);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_fastHome, ec);
  });
}

void WriteSettings(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  UseMemoryFolder();
  // The program folder's tables, for the start-up.
  std::string z = "Z,Z15015";
  for (int i = 0; i < 27; ++i) z += ",1";
  fuzz::WriteHomeFile("program/props.csv", z + "\n");
  fuzz::WriteHomeFile("program/slvfact.csv", "1.0,0.1,0.1,0.1,0.1\n");
  fuzz::WriteHomeFile("program/buttfact.csv", "1.0,0.1,0.1,0.1,0.1\n");
  platform::SetAppPath(fuzz::Home() + "/program");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);
  const std::string path = reg::SettingsFilePath();
  g_ui.Clear();
  modMain::Reset();
  WriteSettings(path, input);

  // Every reachable key is there and every value reads as the file holds it.
  const std::vector<FileKey> keys = KeysOf(input);
  std::vector<Seen> seen;
  for (const FileKey& k : keys) {
    if (seen.size() >= 32) break;
    const auto name = NameOf(k.path);
    if (!name) continue;
    FUZZ_CHECK(reg::KeyExists(name->root, name->keyPath));
    for (const FileValue& v : k.values) {
      if (seen.size() >= 32) break;
      const FileValue* expected = Lookup(keys, k.path, v.name);
      const auto text = reg::ReadValue(name->root, name->keyPath, v.name);
      // A value below a second key of the same path is not reached.
      FUZZ_CHECK(expected ? text == expected->text : !text);
      if (text) seen.push_back({*name, k.path, v.name, *text});
    }
  }

  // A value written (the input's whole text: any byte, line ends, quotes)
  // reads back exactly; the other values stay.
  Seen written{{reg::HKEY_CURRENT_USER, "Software\\Fuzz"}, "HKEY_CURRENT_USER\\Software\\Fuzz", "Value", ""};
  if (!seen.empty() && size % 2 == 1) written = seen.front();
  written.text = std::string(input);
  reg::WriteValues(written.key.root, {{written.key.keyPath, written.name, written.text},
                                      {"Software\\Fuzz\\Marker", "", "", true}});
  FUZZ_CHECK(reg::ReadValue(written.key.root, written.key.keyPath, written.name) == written.text);
  FUZZ_CHECK(reg::KeyExists(written.key.root, "Software\\Fuzz\\Marker"));
  for (const Seen& s : seen) {
    if (EqualsNoCase(s.path, written.path) && EqualsNoCase(s.name, written.name)) continue;
    FUZZ_CHECK(reg::ReadValue(s.key.root, s.key.keyPath, s.name) == s.text);
  }
  // Rewritten without a change, the file stays as it is.
  const std::string once = platform::ReadWholeFile(path);
  reg::WriteValues(reg::HKEY_CURRENT_USER, {});
  FUZZ_CHECK(platform::ReadWholeFile(path) == once);

  // The start-up readers on the file as given.
  WriteSettings(path, input);
  using namespace modMain;
  RegistryRoot = reg::HKEY_LOCAL_MACHINE;
  FUZZ_CHECK(Usable(ReadLoadFactorSet(true)));
  FUZZ_CHECK(Usable(ReadLoadFactorSet(false)));
  ReadPreferences();
  SavePreferences();
  const auto preferences = Preferences;
  ReadPreferences();
  for (std::size_t i = 0; i < preferences.size(); ++i) FUZZ_CHECK(SameValue(Preferences[i], preferences[i]));
  ReadRecent();
  const auto recent = RecentFileList;
  SaveRecent();
  ReadRecent();
  FUZZ_CHECK(RecentFileList == recent);
  FUZZ_CHECK(GetIncrement().size() == 4);
  FUZZ_CHECK(PrepareRun());
  FUZZ_CHECK(Usable(ReadLoadFactorSet(true)));
  ReadLoadFactors();
  FUZZ_CHECK(Usable(ReportLoadFactors));
  // A readable settings file never shows an error.
  FUZZ_CHECK(g_ui.shown.empty());
  Reset();
  return 0;
}
