// Project files as the program opens them, in the current and the earlier
// layout: a file that opens saves in the current layout and opens again with
// the same header and sections; a file that does not open says why.
#include <string>

#include "platform/atomicfile.h"
#include "platform/numtext.h"
#include "shell/modMain.h"
#include "shell/project.h"
#include "tests/fuzz/fuzz_support.h"

using namespace modMain;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(fuzz::Bytes(data, size));
  // As the program sets it at start-up.
  FileVersionTag = kFileVersion;
  FileVersionTag.resize(20, ' ');
  const std::string path = fuzz::WriteHomeFile("project.pxj", bytes);
  ProjectFile file;
  try {
    file = ReadProjectFile(path);
  } catch (const platform::FileError& e) {
    const std::string what = e.what();
    FUZZ_CHECK(what.find(path) != std::string::npos);
    FUZZ_CHECK(size < kRecordSize || what.find("section count is -") != std::string::npos);
    return 0;
  }
  FUZZ_CHECK(size >= kRecordSize);
  FUZZ_CHECK(!file.sections.empty());
  const std::size_t held = file.sections.size() - 1;
  FUZZ_CHECK(held <= size / kRecordSize - 1);
  FUZZ_CHECK(file.missing >= 0);
  if (file.missing > 0) {
    FUZZ_CHECK(held == size / kRecordSize - 1);
    const std::string text = MissingSectionsText(path, file);
    FUZZ_CHECK(text.find("holds " + std::to_string(held) + ".") != std::string::npos);
  }

  // Every record decodes and encodes back to its own bytes, in either layout.
  const std::string first = bytes.substr(0, kRecordSize);
  FUZZ_CHECK(ProjectHeader::Decode(first.data()).Encode() == first);
  FUZZ_CHECK(OldProjectHeader::Decode(first.data()).Encode() == first);
  for (std::size_t i = 1; i <= held; ++i) {
    const std::string raw = bytes.substr(kRecordSize * i, kRecordSize);
    if (file.currentLayout) {
      FUZZ_CHECK(file.sections[i].Encode() == raw);
    } else {
      const OldSectionRecord old = OldSectionRecord::Decode(raw.data());
      FUZZ_CHECK(old.Encode() == raw);
      // The upgrade through the shared lists gives what the reader gave.
      OldProjectSections.assign(2, OldSectionRecord{});
      ProjectSections.assign(2, SectionRecord{});
      OldProjectSections[1] = old;
      ConvertProjectFile(1);
      FUZZ_CHECK(ProjectSections[1].Encode() == file.sections[i].Encode());
    }
  }

  // What the project window shows of the file.
  (void)FormatDate(file.header.JobDate);
  (void)platform::FormatPattern(file.header.Altitude, "0");
  (void)platform::FormatPattern(file.header.BasicSnowLoad, "0.#0");
  (void)platform::FormatPattern(file.header.BasicWindSpeed, "0.0");
  (void)SiteSnowLoad(file.header.Altitude, file.header.BasicSnowLoad);
  for (std::size_t i = 1; i <= held; ++i) {
    (void)SystemText(file.sections[i]);
    (void)CentresText(file.sections[i]);
    (void)platform::FormatPattern(file.sections[i].Params[1], "0.##0");
  }

  // Saved and opened again: the current layout with the same header and
  // sections. The header texts are trimmed and a byte the code page lacks
  // comes back as "?", so the first save is the reference, not the input.
  const std::string saved = EncodeProjectFile(file.header, file.sections);
  FUZZ_CHECK(saved.size() == kRecordSize * (held + 1));
  const std::string copyPath = fuzz::WriteHomeFile("copy.pxj", saved);
  const ProjectFile again = ReadProjectFile(copyPath);
  FUZZ_CHECK(again.currentLayout);
  FUZZ_CHECK(again.missing == 0);
  FUZZ_CHECK(again.sections.size() == file.sections.size());
  for (std::size_t i = 1; i <= held; ++i) FUZZ_CHECK(again.sections[i].Encode() == file.sections[i].Encode());
  FUZZ_CHECK(EncodeProjectFile(again.header, again.sections) == saved);

  // Opened into the grid: sorted by sheet number, blank sheets dropped.
  ProjectSections = std::move(file.sections);
  SortSections();
  FUZZ_CHECK(!ProjectSections.empty() && ProjectSections.size() <= held + 1);
  for (std::size_t i = 1; i < ProjectSections.size(); ++i) {
    FUZZ_CHECK(!ProjectSections[i].SheetNo.IsBlank());
    if (i > 1) FUZZ_CHECK(ProjectSections[i - 1].SheetNo.Compare(ProjectSections[i].SheetNo) <= 0);
  }
  ProjectSections.assign(1, SectionRecord{});
  OldProjectSections.assign(1, OldSectionRecord{});
  return 0;
}
