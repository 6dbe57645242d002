// The project model: section records, the project header, the project file
// in its current and earlier layouts, and the sorted section list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/fixedtext.h"

namespace modMain {

inline constexpr std::size_t kRecordSize = 512;

// One design section; 512 bytes in the project file. Parameter slots are
// numbered 1 to 49 (Params[0] is unused); slots 1 to 9 mean the same for
// every section type.
struct SectionRecord {
  platform::FixedText<10> SheetNo;
  platform::FixedText<50> Description;
  platform::FixedText<10> SectionName;
  platform::FixedText<40> Product;
  platform::FixedText<10> InnerSection;
  std::array<float, 50> Params{};
  platform::FixedText<10> RevisionDate;
  platform::FixedText<186> Reserved;

  float& Span() { return Params[1]; }
  float& Centres() { return Params[2]; }
  float& Depth() { return Params[3]; }
  float& TopFlange() { return Params[4]; }
  float& BottomFlange() { return Params[5]; }
  float& TopLip() { return Params[6]; }
  float& BottomLip() { return Params[7]; }
  float& Thickness() { return Params[8]; }
  float& Weight() { return Params[9]; }

  std::string Encode() const;
  static SectionRecord Decode(const char* record);  // 512 bytes
};

// Record 1 of a project file.
struct ProjectHeader {
  platform::FixedText<20> VersionTag;
  platform::FixedText<50> JobNo;
  platform::FixedText<10> JobDate;
  platform::FixedText<100> Customer;
  platform::FixedText<200> ProjectSite;
  platform::FixedText<100> Designer;
  std::int16_t Altitude = 0;
  float BasicSnowLoad = 0;
  float BasicWindSpeed = 0;
  std::int16_t SectionCount = 0;
  std::array<char, 20> Reserved{};

  std::string Encode() const;
  static ProjectHeader Decode(const char* record);
};

// The earlier, untagged layout.
struct OldProjectHeader {
  platform::FixedText<50> JobNo;
  platform::FixedText<10> JobDate;
  platform::FixedText<100> Customer;
  platform::FixedText<200> ProjectSite;
  platform::FixedText<100> Designer;
  std::int16_t Altitude = 0;
  float BasicSnowLoad = 0;
  float BasicWindSpeed = 0;
  std::int16_t SectionCount = 0;
  std::array<char, 40> Reserved{};

  std::string Encode() const;
  static OldProjectHeader Decode(const char* record);
};

// Slots 1 to 47 are the current slots 1 to 5 and 8 to 49 (no lips).
struct OldSectionRecord {
  platform::FixedText<10> SheetNo;
  platform::FixedText<50> Description;
  platform::FixedText<10> SectionName;
  platform::FixedText<40> Product;
  platform::FixedText<10> InnerSection;
  std::array<float, 48> Params{};
  platform::FixedText<10> RevisionDate;
  platform::FixedText<194> Reserved;

  std::string Encode() const;
  static OldSectionRecord Decode(const char* record);
};

// ---- Shared project state ----
inline constexpr const char* kProductPurlin = "Z Purlin (<=25 deg.)";
inline constexpr const char* kProductSteep = "Z Purlin (>25 deg.)";
inline constexpr const char* kProductEaves = "Eaves Beam";
inline constexpr const char* kProductSideRail = "Side Rail";
inline constexpr const char* kProductFloor = "Floor Beam";

extern std::vector<SectionRecord> ProjectSections;      // entries 1 to n
extern std::vector<OldSectionRecord> OldProjectSections;  // only while upgrading
extern SectionRecord CurrentSection;
extern std::int16_t EditMode;   // 2 add, 1 edit
extern std::int16_t EditIndex;  // the entry being edited
extern std::int16_t ProjectDirty;  // -1 changed, 0 not
extern std::string ReportKind;

// Number of sections: the list's upper index.
inline int SectionCount() { return ProjectSections.empty() ? 0 : static_cast<int>(ProjectSections.size()) - 1; }

// Earlier-layout entry `index` into ProjectSections entry `index`.
void ConvertProjectFile(std::int16_t index);
SectionRecord ConvertedSection(const OldSectionRecord& old);

// Sorts by the padded sheet number in byte order (stable) and drops the
// entries whose sheet number is blank.
void SortSections();

// ---- The project file ----

// The job header as the project window's boxes hold it.
struct JobHeader {
  std::string JobNo, JobDate, Customer, ProjectSite, Designer;
  std::int16_t Altitude = 0;
  float BasicSnowLoad = 0;
  float BasicWindSpeed = 0;
};

struct ProjectFile {
  bool currentLayout = true;
  JobHeader header;
  std::vector<SectionRecord> sections;  // entry 0 empty, upgraded when needed
  // Sections the header counts that the file does not hold (a file cut
  // short); the ones it holds are read.
  int missing = 0;
};

// Reads a project file whole. Throws platform::FileError with a readable
// description for a file that cannot be read, is shorter than one record
// (no project file of either layout) or is damaged (a negative section
// count). A file with fewer records than its header counts reads the ones it
// holds and says how many are missing.
ProjectFile ReadProjectFile(const std::string& path);
// The message that tells how many sections a short file lacks.
std::string MissingSectionsText(const std::string& path, const ProjectFile& file);

// Texts that the project file's 8-bit character set cannot hold are stored
// with "?" in their place. Given the fields about to be stored (caption,
// text), asks whether to go on when any of them would change; true when none
// would or the user says Yes. `title` names the operation.
bool ConfirmStoredText(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& title);

// The file's bytes: the tagged header and every section.
std::string EncodeProjectFile(const JobHeader& header, const std::vector<SectionRecord>& sections);
// Writes the file atomically. Throws platform::FileError.
void WriteProjectFile(const std::string& path, const JobHeader& header, const std::vector<SectionRecord>& sections);

// ---- Small rules of the project window ----

// Site snow load from altitude (m) and basic snow load (kN/m2), never below 0.
float SiteSnowLoad(float altitude, float basicSnowLoad);
// The altitude box's number as its 16-bit field stores it (halves to even).
std::int16_t AltitudeOf(double number);
// A date text in the pattern "dd/mm/yyyy"; a text that is not a date stays
// as it is.
std::string FormatDate(const std::string& text);
// True for a text FormatDate turns into a real calendar date.
bool IsDateText(const std::string& text);

// What the UK maps hold, and the header boxes take: altitude (m), basic snow
// load (kN/m2) and basic wind speed (m/s; 0 for none given).
inline constexpr double kMinAltitude = -5, kMaxAltitude = 1345;
inline constexpr double kMaxBasicSnowLoad = 1.5;
inline constexpr double kMinBasicWindSpeed = 20, kMaxBasicWindSpeed = 32;
// The captions of the header's text boxes, Text1(0) to Text1(5).
inline constexpr const char* kHeaderTextCaptions[6] = {"File", "Job No.", "Date", "Customer", "Project/Site",
                                                       "Designer"};

// The message for a header box's text (6 altitude, 7 basic snow load, 9
// basic wind speed, 2 date; 1 to 5, a character the project file cannot
// keep) that the box refuses; empty when it takes it.
std::string HeaderRefusal(int box, const std::string& text);
std::string TodayText();

// The section grid's "System" text of an entry.
std::string SystemText(const SectionRecord& record);
// The grid's "Centres" text: millimetres for floor beams, metres otherwise.
std::string CentresText(const SectionRecord& record);

// The copy that the copy command appends: sheet "12" -> "12.1", description
// "Copy of ...".
SectionRecord CopyOfSection(const SectionRecord& record);

// ---- Recent files and the project-number counter ----
void ReadRecent();
void AddRecent(const std::string& path);
void SaveRecent();
// "..." and the last 50 characters of a longer path.
std::string RecentCaption(const std::string& path);
std::string GetIncrement();
void PutIncrement(std::int16_t n);

}  // namespace modMain
