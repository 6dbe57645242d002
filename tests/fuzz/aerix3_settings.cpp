// The wind application's settings file "Aerix3.ini" (also the sections it
// keeps in every site file) and its list texts. The input is read as the
// settings file, as a stored list text and as the list editor's lines.
// Settings written into a fresh file or back into the one they came from
// read back equal, and a second save changes nothing. A list that reads is
// positive, finite and sorted, and its stored text reads back as the same
// list to the four figures the text keeps.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "windengine/inifile.h"
#include "windhosts/aerix3/aerix3settings.h"
#include "windhosts/aerix3/halists.h"

namespace {

using namespace aerix3;

void CheckList(const HaList& list) {
  for (std::size_t k = 0; k < list.size(); ++k) {
    FUZZ_CHECK(std::isfinite(list[k]) && list[k] > 0);
    if (k > 0) FUZZ_CHECK(list[k - 1] <= list[k]);
  }
  const std::string text = ListText(list);
  FUZZ_CHECK(text.size() <= kMaxListText);
  const auto back = ParseList(text);
  FUZZ_CHECK(back);
  // A list too long for its text keeps its first values.
  FUZZ_CHECK(back->size() <= list.size());
  FUZZ_CHECK(back->size() == list.size() || text.size() + 12 > kMaxListText);
  for (std::size_t k = 0; k < back->size(); ++k) {
    // One decimal below 1000, four significant figures above; both values
    // are singles.
    const double allowed = std::max(0.05, 5e-4 * list[k]) + 4 * FLT_EPSILON * list[k];
    FUZZ_CHECK(std::fabs(double((*back)[k]) - double(list[k])) <= allowed);
  }
  FUZZ_CHECK(ListText(*back) == text);
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view rest = text; !rest.empty();) {
    auto [line, after] = fuzz::SplitAt(rest, "\n");
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    rest = after;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);

  // The settings file, as the window reads it at start-up.
  const std::string path = fuzz::WriteHomeFile(kSettingsFile, input);
  const Aerix3Settings s = ReadSettings(windengine::IniFile::Load(path));
  FUZZ_CHECK(s.Heights.size() <= kMaxListText && s.Diagonals.size() <= kMaxListText);

  windengine::IniFile fresh;
  WriteSettings(fresh, s);
  FUZZ_CHECK(ReadSettings(windengine::IniFile::Parse(fresh.Text())) == s);

  // Written back into the file they came from, the way a save keeps the
  // file's other sections.
  windengine::IniFile kept = windengine::IniFile::Load(path);
  WriteSettings(kept, s);
  const std::string saved = kept.Text();
  windengine::IniFile reread = windengine::IniFile::Parse(saved);
  FUZZ_CHECK(ReadSettings(reread) == s);
  WriteSettings(reread, s);
  FUZZ_CHECK(reread.Text() == saved);

  // The lists the settings name, as the window applies them.
  for (const std::string& text : {s.Heights, s.Diagonals})
    if (const auto list = ParseList(text)) CheckList(*list);

  // The input as a stored list text and as the list editor's lines.
  if (const auto list = ParseList(input)) CheckList(*list);
  const HaList edited = ListFromLines(Lines(input), 2);
  FUZZ_CHECK(!edited.empty());
  CheckList(edited);
  return 0;
}
