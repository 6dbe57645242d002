#include "shell/project.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <ctime>

#include "platform/atomicfile.h"
#include "platform/cp1252.h"
#include "platform/ui_services.h"
#include "platform/numtext.h"
#include "shell/modMain.h"
#include "shell/modRegistry.h"

namespace modMain {

std::vector<SectionRecord> ProjectSections(1);
std::vector<OldSectionRecord> OldProjectSections(1);
SectionRecord CurrentSection;
std::int16_t EditMode = 0;
std::int16_t EditIndex = 0;
std::int16_t ProjectDirty = 0;
std::string ReportKind;

namespace {

static_assert(sizeof(float) == 4);

void PutInt16(char* p, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  p[0] = static_cast<char>(u & 0xFF);
  p[1] = static_cast<char>(u >> 8);
}

std::int16_t GetInt16(const char* p) {
  const auto lo = static_cast<std::uint8_t>(p[0]);
  const auto hi = static_cast<std::uint8_t>(p[1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

void PutSingle(char* p, float v) {
  const auto u = std::bit_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

float GetSingle(const char* p) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[i])) << (8 * i);
  return std::bit_cast<float>(u);
}

std::string VersionTagText() {
  const std::string tag = platform::Trim(FileVersionTag);
  return tag.empty() ? std::string(kFileVersion) : tag;
}

[[noreturn]] void Damaged(const std::string& path, const std::string& why) {
  throw platform::FileError(0, "The project file " + path + " is damaged: " + why);
}

}  // namespace

// ---- Records ----

namespace {

// Each layout is written once, as a walk over its fields: storing them into
// a record's bytes or loading them back.
struct Storer {
  char* p;
  template <std::size_t N>
  void Text(const platform::FixedText<N>& f, int at) { f.Store(p + at); }
  void Int16(std::int16_t v, int at) { PutInt16(p + at, v); }
  void Single(float v, int at) { PutSingle(p + at, v); }
  template <std::size_t N>
  void Raw(const std::array<char, N>& a, int at) { std::memcpy(p + at, a.data(), N); }
};

struct Loader {
  const char* p;
  template <std::size_t N>
  void Text(platform::FixedText<N>& f, int at) { f.Load(p + at); }
  void Int16(std::int16_t& v, int at) { v = GetInt16(p + at); }
  void Single(float& v, int at) { v = GetSingle(p + at); }
  template <std::size_t N>
  void Raw(std::array<char, N>& a, int at) { std::memcpy(a.data(), p + at, N); }
};

// Both section layouts: the texts, the parameter slots from 1, then the
// revision date and the reserved text after the last slot.
template <class Record, class Io>
void SectionFields(Record& r, Io io) {
  io.Text(r.SheetNo, 0);
  io.Text(r.Description, 10);
  io.Text(r.SectionName, 60);
  io.Text(r.Product, 70);
  io.Text(r.InnerSection, 110);
  const int slots = static_cast<int>(r.Params.size()) - 1;
  for (int k = 1; k <= slots; ++k) io.Single(r.Params[static_cast<std::size_t>(k)], 120 + 4 * (k - 1));
  const int end = 120 + 4 * slots;
  io.Text(r.RevisionDate, end);
  io.Text(r.Reserved, end + 10);
}

// The job fields both header layouts share, from `at` on (the current
// layout puts its version tag before them).
template <class Header, class Io>
void HeaderFields(Header& h, Io io, int at) {
  io.Text(h.JobNo, at + 0);
  io.Text(h.JobDate, at + 50);
  io.Text(h.Customer, at + 60);
  io.Text(h.ProjectSite, at + 160);
  io.Text(h.Designer, at + 360);
  io.Int16(h.Altitude, at + 460);
  io.Single(h.BasicSnowLoad, at + 462);
  io.Single(h.BasicWindSpeed, at + 466);
  io.Int16(h.SectionCount, at + 470);
  io.Raw(h.Reserved, at + 472);
}

template <class Record>
std::string Encoded(const Record& r, void (*fields)(const Record&, Storer)) {
  std::string out(kRecordSize, ' ');
  fields(r, Storer{out.data()});
  return out;
}

}  // namespace

std::string SectionRecord::Encode() const { return Encoded<SectionRecord>(*this, SectionFields); }

SectionRecord SectionRecord::Decode(const char* p) {
  SectionRecord r;
  SectionFields(r, Loader{p});
  return r;
}

std::string ProjectHeader::Encode() const {
  return Encoded<ProjectHeader>(*this, [](const ProjectHeader& h, Storer io) {
    io.Text(h.VersionTag, 0);
    HeaderFields(h, io, 20);
  });
}

ProjectHeader ProjectHeader::Decode(const char* p) {
  ProjectHeader h;
  h.VersionTag.Load(p);
  HeaderFields(h, Loader{p}, 20);
  return h;
}

std::string OldProjectHeader::Encode() const {
  return Encoded<OldProjectHeader>(*this, [](const OldProjectHeader& h, Storer io) { HeaderFields(h, io, 0); });
}

OldProjectHeader OldProjectHeader::Decode(const char* p) {
  OldProjectHeader h;
  HeaderFields(h, Loader{p}, 0);
  return h;
}

std::string OldSectionRecord::Encode() const { return Encoded<OldSectionRecord>(*this, SectionFields); }

OldSectionRecord OldSectionRecord::Decode(const char* p) {
  OldSectionRecord r;
  SectionFields(r, Loader{p});
  return r;
}

// ---- The list ----

SectionRecord ConvertedSection(const OldSectionRecord& old) {
  SectionRecord r;
  r.SheetNo = old.SheetNo;
  r.Description = old.Description;
  r.SectionName = old.SectionName;
  r.Product = old.Product;
  r.InnerSection = old.InnerSection;
  for (int k = 1; k <= 5; ++k) r.Params[k] = old.Params[k];
  r.Params[6] = 0;  // the earlier layout had no lips
  r.Params[7] = 0;
  for (int k = 6; k <= 47; ++k) r.Params[k + 2] = old.Params[k];
  r.RevisionDate = old.RevisionDate;
  r.Reserved = platform::FixedText<186>();
  return r;
}

void ConvertProjectFile(std::int16_t index) {
  if (index < 1 || static_cast<std::size_t>(index) >= OldProjectSections.size() ||
      static_cast<std::size_t>(index) >= ProjectSections.size())
    return;
  ProjectSections[index] = ConvertedSection(OldProjectSections[index]);
}

void SortSections() {
  if (ProjectSections.size() <= 1) return;
  if (ProjectSections.size() > 2) {
    std::stable_sort(ProjectSections.begin() + 1, ProjectSections.end(),
                     [](const SectionRecord& a, const SectionRecord& b) { return a.SheetNo.Compare(b.SheetNo) < 0; });
  }
  std::vector<SectionRecord> kept;
  kept.reserve(ProjectSections.size());
  kept.emplace_back();
  for (std::size_t i = 1; i < ProjectSections.size(); ++i)
    if (!ProjectSections[i].SheetNo.IsBlank()) kept.push_back(std::move(ProjectSections[i]));
  ProjectSections = std::move(kept);
}

// ---- The file ----

ProjectFile ReadProjectFile(const std::string& path) {
  // The header's count is 16-bit: no project is larger than the header and
  // 32767 sections, so a larger file is not read into memory.
  constexpr std::size_t kMostBytes = kRecordSize * (32767 + 1);
  std::string data;
  try {
    data = platform::ReadWholeFile(path, kMostBytes);
  } catch (const platform::FileError& e) {
    if (e.Number() == EFBIG) throw platform::FileError(0, "The file " + path + " is not a Purlex project file.");
    throw;
  }
  // Both layouts start with a whole header record: an empty or shorter file
  // is no project at all.
  if (data.size() < kRecordSize) throw platform::FileError(0, "The file " + path + " is not a Purlex project file.");
  const std::string first = data.substr(0, kRecordSize);
  ProjectFile file;
  const ProjectHeader header = ProjectHeader::Decode(first.data());
  file.currentLayout = header.VersionTag.Trimmed() == VersionTagText();
  std::int16_t count = 0;
  if (file.currentLayout) {
    count = header.SectionCount;
    file.header = {header.JobNo.Trimmed(),       header.JobDate.Trimmed(),  header.Customer.Trimmed(),
                   header.ProjectSite.Trimmed(), header.Designer.Trimmed(), header.Altitude,
                   header.BasicSnowLoad,         header.BasicWindSpeed};
  } else {
    const OldProjectHeader old = OldProjectHeader::Decode(first.data());
    count = old.SectionCount;
    file.header = {old.JobNo.Trimmed(),       old.JobDate.Trimmed(),  old.Customer.Trimmed(),
                   old.ProjectSite.Trimmed(), old.Designer.Trimmed(), old.Altitude,
                   old.BasicSnowLoad,         old.BasicWindSpeed};
  }
  if (count < 0) Damaged(path, "its section count is " + std::to_string(count) + ".");
  // A file cut short keeps the sections it holds open to the user.
  const std::size_t held = data.size() / kRecordSize - 1;
  if (held < static_cast<std::size_t>(count)) {
    file.missing = count - static_cast<int>(held);
    count = static_cast<std::int16_t>(held);
  }
  file.sections.reserve(static_cast<std::size_t>(count) + 1);
  file.sections.emplace_back();
  for (int i = 1; i <= count; ++i) {
    const char* record = data.data() + kRecordSize * static_cast<std::size_t>(i);
    file.sections.push_back(file.currentLayout ? SectionRecord::Decode(record)
                                               : ConvertedSection(OldSectionRecord::Decode(record)));
  }
  return file;
}

std::string MissingSectionsText(const std::string& path, const ProjectFile& file) {
  const int held = file.sections.empty() ? 0 : static_cast<int>(file.sections.size()) - 1;
  return "The project file " + path + " is damaged: its header lists " + std::to_string(held + file.missing) +
         " sections but the file holds " + std::to_string(held) + ".\n" + std::to_string(file.missing) +
         (file.missing == 1 ? " section is" : " sections are") +
         " missing; the sections it holds are open. The file is not changed until you save the project.";
}

bool ConfirmStoredText(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& title) {
  std::string list;
  for (const auto& [caption, text] : fields) {
    const std::string misfits = platform::Cp1252Misfits(text);
    if (!misfits.empty()) list += caption + ": " + misfits + "\n";
  }
  if (list.empty()) return true;
  return platform::MsgBox("These characters cannot be kept in a project file and will be stored as \"?\":\n\n" +
                              list + "\nStore the text anyway?",
                          platform::YesNo | platform::Exclamation | platform::DefaultButton2,
                          title) == platform::ResultYes;
}

std::string EncodeProjectFile(const JobHeader& job, const std::vector<SectionRecord>& sections) {
  const std::size_t n = sections.empty() ? 0 : sections.size() - 1;
  if (n > 32767) throw platform::FileError(0, "A project holds at most 32767 sections.");
  ProjectHeader header;
  header.VersionTag = VersionTagText();
  header.JobNo = platform::Trim(job.JobNo);
  header.JobDate = platform::Trim(job.JobDate);
  header.Customer = platform::Trim(job.Customer);
  header.ProjectSite = platform::Trim(job.ProjectSite);
  header.Designer = platform::Trim(job.Designer);
  header.Altitude = job.Altitude;
  header.BasicSnowLoad = job.BasicSnowLoad;
  header.BasicWindSpeed = job.BasicWindSpeed;
  header.SectionCount = static_cast<std::int16_t>(n);
  std::string out = header.Encode();
  out.reserve(kRecordSize * (n + 1));
  for (std::size_t i = 1; i <= n; ++i) out += sections[i].Encode();
  return out;
}

void WriteProjectFile(const std::string& path, const JobHeader& header, const std::vector<SectionRecord>& sections) {
  platform::WriteFileAtomically(path, EncodeProjectFile(header, sections));
}

// ---- Project window rules ----

float SiteSnowLoad(float altitude, float basicSnowLoad) {
  const float k = static_cast<float>(0.1 * basicSnowLoad + 0.09);
  const float s = static_cast<float>(basicSnowLoad + (altitude - 100.0) / 100.0 * k);
  return s < 0 ? 0.0f : s;
}

std::int16_t AltitudeOf(double number) { return platform::ToInt16(number); }

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

bool ValidDate(int d, int m, int y) { return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysIn(m, y); }

std::string DateText(int d, int m, int y) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
  return buf;
}

}  // namespace

bool IsDateText(const std::string& text) {
  const std::string date = FormatDate(text);
  // Exactly "dd/mm/yyyy": a text left as typed ("2/4/200414") may still be
  // ten characters long.
  if (date.size() != 10) return false;
  for (std::size_t i = 0; i < date.size(); ++i) {
    const bool slash = i == 2 || i == 5;
    if (slash ? date[i] != '/' : (date[i] < '0' || date[i] > '9')) return false;
  }
  return ValidDate(std::stoi(date.substr(0, 2)), std::stoi(date.substr(3, 2)), std::stoi(date.substr(6)));
}

std::string HeaderRefusal(int box, const std::string& text) {
  const std::string t = platform::Trim(text);
  if (t.empty()) return "";
  // The file's fixed fields hold Windows-1252 only: a character outside it
  // would come back as "?".
  if (box >= 1 && box <= 5) {
    if (const std::string misfits = platform::Cp1252Misfits(t); !misfits.empty())
      return std::string(kHeaderTextCaptions[box]) + " cannot hold " + misfits +
             ": a project file keeps Western European characters only.";
  }
  const char* name = box == 6   ? "the altitude"
                     : box == 7 ? "the basic snow load"
                     : box == 9 ? "the basic wind speed"
                                : nullptr;
  if (name) {
    // A decimal comma would be read as the number before it ("0,6" as 0).
    // Text with no number and a number too large fall to the limits below.
    if (const std::string comma = platform::TypedNumberRefusal(t, name);
        !comma.empty() && !platform::BeyondSingle(t) && platform::TryLeadingNumber(t))
      return comma;
  }
  // A number no single can hold reads as no number, so the limits refuse it.
  const std::optional<double> v =
      platform::BeyondSingle(t) ? std::nullopt : platform::TryLeadingNumber(t);
  switch (box) {
    case 2:
      return IsDateText(t) ? "" : "The date must be a date in the form dd/mm/yyyy.";
    case 6:
      if (v && *v >= kMinAltitude && *v <= kMaxAltitude) return "";
      return "The altitude must be a number from -5 to 1345 m.";
    case 7:
      if (v && *v >= 0 && *v <= kMaxBasicSnowLoad) return "";
      return "The basic snow load must be a number from 0 to 1.5 kN/m\xC2\xB2.";
    case 9:
      if (v && (*v == 0 || (*v >= kMinBasicWindSpeed && *v <= kMaxBasicWindSpeed))) return "";
      return "The basic wind speed must be a number from 20 to 32 m/s, or 0 when it is not given.";
    default:
      return "";
  }
}

std::string FormatDate(const std::string& text) {
  const std::string t = platform::Trim(text);
  std::vector<std::string> parts(1);
  std::vector<char> separators;
  for (char c : t) {
    if (c >= '0' && c <= '9') {
      parts.back().push_back(c);
    } else if (c == '/' || c == '-' || c == '.') {
      separators.push_back(c);
      parts.emplace_back();
    } else {
      return text;
    }
  }
  if (parts.size() != 3) return text;
  for (const auto& p : parts)
    if (p.empty() || p.size() > 4) return text;
  int a = std::stoi(parts[0]), b = std::stoi(parts[1]), c = std::stoi(parts[2]);
  int d = 0, m = 0, y = 0;
  if (parts[0].size() == 4) {  // year first: yyyy-mm-dd
    y = a;
    m = b;
    d = c;
  } else {
    d = a;
    m = b;
    y = c;
    if (parts[2].size() <= 2) y += y < 30 ? 2000 : 1900;
  }
  if (!ValidDate(d, m, y)) return text;
  return DateText(d, m, y);
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateText(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

std::string SystemText(const SectionRecord& r) {
  const std::string product = r.Product.Trimmed();
  const float code = r.Params[10];
  if (product == kProductPurlin) {
    if (code == 0) return "Sleeved";
    if (code == 1) return "Butted";
    if (code == 2) return "Heavy End Bay";
    if (code == 3) return "Unrestrained";
  } else if (product == kProductSteep) {
    if (code == 0) return "Sleeved";
    if (code == 1) return "Butted";
  } else if (product == kProductSideRail) {
    std::string text;
    if (r.Params[20] == 0) text = "Z / ";
    if (r.Params[20] == 1) text = "C / ";
    if (code == 0) text += "Sleeved";
    if (code == 1) text += "Butted";
    return text;
  } else if (product == kProductFloor) {
    if (r.Params[12] == 1) return "Single Span";
    if (r.Params[12] == 2) return "Double Span";
  }
  return "";
}

std::string CentresText(const SectionRecord& r) {
  return platform::FormatPattern(r.Params[2], r.Product.Trimmed() == kProductFloor ? "0" : "0.##0");
}

SectionRecord CopyOfSection(const SectionRecord& record) {
  SectionRecord copy = record;
  const std::string first8 = platform::Cp1252ToUtf8(std::string_view(record.SheetNo.bytes.data(), 8));
  copy.SheetNo = platform::Trim(first8) + ".1";
  copy.Description = "Copy of " + record.Description.Trimmed();
  return copy;
}

// ---- Recent files ----

namespace {
std::string RecentKey() { return modRegistry::SubKey("Settings\\RecentFiles"); }
}  // namespace

void ReadRecent() {
  RecentFileList.resize(6);
  for (int n = 1; n <= 5; ++n)
    RecentFileList[n] = modRegistry::GetRegValue(RegistryRoot, RecentKey(), "Recent" + std::to_string(n), "");
}

void AddRecent(const std::string& path) {
  RecentFileList.resize(6);
  if (path == RecentFileList[1]) return;
  for (int n = 5; n >= 2; --n) RecentFileList[n] = RecentFileList[n - 1];
  RecentFileList[1] = path;
}

void SaveRecent() {
  RecentFileList.resize(6);
  std::vector<platform::registry::ValueWrite> writes;
  for (int n = 1; n <= 5; ++n) writes.push_back({RecentKey(), "Recent" + std::to_string(n), RecentFileList[n]});
  modRegistry::SetRegValues(RegistryRoot, writes);
}

std::string RecentCaption(const std::string& path) {
  // Count characters, not bytes, of the UTF-8 path.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < path.size(); ++i)
    if ((static_cast<unsigned char>(path[i]) & 0xC0) != 0x80) starts.push_back(i);
  if (starts.size() <= 50) return path;
  return "..." + path.substr(starts[starts.size() - 50]);
}

std::string GetIncrement() {
  const std::string text =
      modRegistry::GetRegValue(RegistryRoot, modRegistry::SubKey("Settings"), "Last Increment", "1");
  const std::string full = "0000" + std::to_string(platform::ToInt16(platform::LeadingNumber(text)));
  return full.substr(full.size() - 4);
}

void PutIncrement(std::int16_t n) {
  modRegistry::SetRegValue(RegistryRoot, modRegistry::SubKey("Settings"), "Last Increment",
                           std::to_string(static_cast<int>(n) + 1));
}

}  // namespace modMain
