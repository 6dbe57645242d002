// The section property table "props.csv" as read at start-up. The program
// has no writer for it, so the tables read are written here in the file's
// own format (one record a line) and must read back the same.
#include <cmath>
#include <string>

#include "platform/numtext.h"
#include "platform/ui_services.h"
#include "shell/modMain.h"
#include "shell/sectiontables.h"
#include "tests/fuzz/fuzz_support.h"

using namespace modMain;

namespace {

platform::ScriptedUi& g_ui = fuzz::Messages();

// A name as read: an unquoted one holds no comma, line end or leading or
// trailing blank, a quoted one no quote.
std::string NameText(const std::string& name) {
  return name.find('"') != std::string::npos ? name : "\"" + name + "\"";
}

std::string Written() {
  std::string out = "Tag,Section\n";
  const std::pair<const char*, SectionTable*> tables[] = {
      {"E", &EavesSections}, {"Z", &ZSections}, {"C", &CSections}, {"M", &FloorSections}};
  for (const auto& [tag, table] : tables) {
    for (std::size_t i = 1; i < table->size(); ++i) {
      SectionProps row = (*table)[i];
      out += std::string(tag) + "," + NameText(row.SectionName);
      for (float* n : row.Numbers()) out += "," + fuzz::SingleText(*n);
      out += "\n";
    }
  }
  return out;
}

bool SameRow(SectionProps a, SectionProps b) {
  if (a.SectionName != b.SectionName) return false;
  const auto na = a.Numbers(), nb = b.Numbers();
  for (std::size_t k = 0; k < na.size(); ++k)
    if (!(*na[k] == *nb[k])) return false;  // a minus zero is written as 0
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reset();
  g_ui.Clear();
  const std::string path = fuzz::WriteHomeFile("program/props.csv", fuzz::Bytes(data, size));
  const bool ok = LoadSectionProperties(path);
  FUZZ_CHECK(g_ui.shown.size() == (ok ? 0u : 1u));
  if (!ok) FUZZ_CHECK(g_ui.shown[0].prompt == "Error loading data from " + path);
  SectionTable* tables[] = {&EavesSections, &ZSections, &CSections, &FloorSections};
  std::size_t rows = 0;
  for (SectionTable* t : tables) {
    FUZZ_CHECK(!t->empty());
    FUZZ_CHECK((*t)[0].SectionName.empty());
    for (std::size_t i = 1; i < t->size(); ++i) FUZZ_CHECK(!platform::Trim((*t)[i].SectionName).empty());
    rows += t->size() - 1;
  }
  // A record is 29 fields, at least a tag and a name character and 28
  // separators.
  FUZZ_CHECK(rows * 30 <= size);

  // The complete records read, written back, read again.
  const SectionTable before[] = {EavesSections, ZSections, CSections, FloorSections};
  const std::string text = Written();
  const std::string copy = fuzz::WriteHomeFile("program/copy.csv", text);
  g_ui.Clear();
  FUZZ_CHECK(LoadSectionProperties(copy));
  for (int t = 0; t < 4; ++t) {
    FUZZ_CHECK(tables[t]->size() == before[t].size());
    for (std::size_t i = 1; i < before[t].size(); ++i) FUZZ_CHECK(SameRow((*tables[t])[i], before[t][i]));
  }
  Reset();
  return 0;
}
