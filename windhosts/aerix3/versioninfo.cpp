/*
 * Builds a version block as bytes and reads one back from an ELF file. BuildVersionBlock nests
 * nodes that carry their own length, each begun by Open and finished by Close, with the texts of a
 * VersionResource. The other way, TVersionInfo fetches the section with ReadElfSection, SetBlock
 * checks the root's name and ParseStringTable turns the entries into "key=value" lines, which
 * GetValue searches. The reader works with fixed offsets that follow from the layout written here,
 * so the two must change together.
 */
#include "windhosts/aerix3/versioninfo.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include <filesystem>

namespace aerix3 {

namespace {

// Overwrites two bytes that are already in b, low byte first; Close uses it to fill in the length
// that Open left as 0.
void Put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}
void Append16(std::string& b, std::uint16_t v) {
  b += char(v & 0xFF);
  b += char(v >> 8);
}
void Append32(std::string& b, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b += char((v >> (8 * k)) & 0xFF);
}
void AppendWide(std::string& b, const std::string& ascii) {
  for (unsigned char c : ascii) Append16(b, c);
  Append16(b, 0);
}
// Counts from the start of the string, so a block must begin at offset 0 of b.
void Align4(std::string& b) {
  while (b.size() % 4) b += '\0';
}

// A node: length, value length, type, key, padding; the caller appends the
// value and children, then closes it.
std::size_t Open(std::string& b, const std::string& key, std::uint16_t valueLength, std::uint16_t type) {
  const std::size_t start = b.size();
  Append16(b, 0);
  Append16(b, valueLength);
  Append16(b, type);
  AppendWide(b, key);
  Align4(b);
  return start;
}
// The length runs from the node's start to the present end of b, so value and children must be
// appended first. It is stored in 16 bits, which bounds a node at 65535 bytes.
void Close(std::string& b, std::size_t start) { Put16(b, start, std::uint16_t(b.size() - start)); }

// Two parts packed in one number: {3, 0, 3, 1} gives 0x00030000 here and 0x00030001 from Low.
std::uint32_t High(const std::uint16_t v[4]) { return (std::uint32_t(v[0]) << 16) | v[1]; }
std::uint32_t Low(const std::uint16_t v[4]) { return (std::uint32_t(v[2]) << 16) | v[3]; }

// Little-endian on every machine. No bounds are checked here: the caller makes sure that at +
// bytes stays within b.
std::uint64_t Read(const std::string& b, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + std::size_t(k)]);
  return v;
}

// A null-terminated UTF-16 text at `at` (ASCII kept, others '?'); the
// offset after its null in `end`. Nothing when it runs past `limit`.
std::optional<std::string> WideAt(const std::string& b, std::size_t at, std::size_t limit, std::size_t& end) {
  std::string text;
  for (std::size_t p = at; p + 1 < limit; p += 2) {
    const auto c = std::uint16_t(Read(b, p, 2));
    if (c == 0) {
      end = p + 2;
      return text;
    }
    text += c < 0x80 ? char(c) : '?';
  }
  return std::nullopt;
}

// When the link cannot be read the path is empty, and LoadVersionBlock then loads nothing.
std::string SelfPath() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "" : exe.string();
}

}  // namespace

std::string BuildVersionBlock(const VersionResource& r) {
  std::string b;
  const std::size_t root = Open(b, "VS_VERSION_INFO", 52, 0);
  // Thirteen 32-bit numbers fill the 52 bytes announced as the root's value length. They start at
  // offset 40, so the file version lands at 48 and 52 and the product version at 56 and 60, where
  // the accessors in the header read them.
  for (std::uint32_t v : {0xFEEF04BDu, 0x00010000u, High(r.fileVersion), Low(r.fileVersion), High(r.productVersion),
                          Low(r.productVersion), 0x3Fu, 0u, 0x40004u, 1u, 0u, 0u, 0u})
    Append32(b, v);
  const std::size_t info = Open(b, "StringFileInfo", 0, 1);
  const std::size_t table = Open(b, r.language, 0, 1);
  for (const auto& [key, value] : r.strings) {
    // The value length counts 16-bit units with the null, not bytes: a text of 8 letters gives 9.
    const std::size_t entry = Open(b, key, std::uint16_t(value.size() + 1), 1);
    AppendWide(b, value);
    // Closed before the padding, so an entry's length leaves it out, while the table's length,
    // closed later, takes it in.
    Close(b, entry);
    Align4(b);
  }
  Close(b, table);
  Close(b, info);
  Close(b, root);
  return b;
}

namespace {

// A resource of the maker's: file and product version alike, its version
// text the four numbers, and `extra` entries after the common ones.
VersionResource MakerResource(const std::uint16_t (&version)[4], const std::string& description,
                              const std::string& internalName, const std::string& fileName,
                              const std::string& productName, const std::string& productVersion,
                              std::vector<std::pair<std::string, std::string>> extra = {}) {
  VersionResource r;
  std::memcpy(r.fileVersion, version, sizeof version);
  std::memcpy(r.productVersion, version, sizeof version);
  std::string text;
  for (std::uint16_t part : version) text += (text.empty() ? "" : ".") + std::to_string(part);
  r.strings = {{"CompanyName", "ZEF Wind"},
               {"FileDescription", description},
               {"FileVersion", text},
               {"InternalName", internalName},
               {"LegalCopyright", "Copyright (c) ZEF Wind"},
               {"LegalTrademarks", ""},
               {"OriginalFilename", fileName},
               {"ProductName", productName},
               {"ProductVersion", productVersion}};
  r.strings.insert(r.strings.end(), extra.begin(), extra.end());
  return r;
}

}  // namespace

VersionResource Aerix3Version() {
  return MakerResource({3, 0, 3, 1}, "Aerix3 Application", "Aerix3.0", "Aerix3.EXE", "Aerix3", "3.0");
}

VersionResource Arx31XControlVersion() {
  return MakerResource({3, 1, 5, 0}, "Arx31X Control", "Arx31XControl1", "Arx31XControl1.so",
                       "Arx31XControl1 Library", "3.1", {{"OleSelfRegister", ""}});
}

std::optional<std::string> ReadElfSection(const std::string& path, const std::string& section) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 64-bit little-endian ELF only.
  if (file.size() < 64 || file.compare(0, 4, "\x7F" "ELF") != 0 || file[4] != 2 || file[5] != 1) return std::nullopt;
  const std::uint64_t shoff = Read(file, 0x28, 8);
  const std::uint64_t shentsize = Read(file, 0x3A, 2), shnum = Read(file, 0x3C, 2), shstrndx = Read(file, 0x3E, 2);
  // The offset is tested before it is subtracted, so a huge one cannot wrap round; the product of
  // two 16-bit values always fits in 64 bits.
  if (shentsize < 64 || shstrndx >= shnum || shoff > file.size() || shnum * shentsize > file.size() - shoff)
    return std::nullopt;
  auto header = [&](std::uint64_t k) { return std::size_t(shoff + k * shentsize); };
  const std::uint64_t namesAt = Read(file, header(shstrndx) + 0x18, 8), namesSize = Read(file, header(shstrndx) + 0x20, 8);
  if (namesAt > file.size() || namesSize > file.size() - namesAt) return std::nullopt;
  for (std::uint64_t k = 0; k < shnum; ++k) {
    const std::uint64_t name = Read(file, header(k), 4);
    if (name >= namesSize) continue;
    const char* text = file.data() + namesAt + name;
    const std::size_t room = std::size_t(namesSize - name);
    // The comparison reads up to a null, so one must first be found inside the name table.
    if (strnlen(text, room) == room || section != text) continue;
    const std::uint64_t at = Read(file, header(k) + 0x18, 8), size = Read(file, header(k) + 0x20, 8);
    if (at > file.size() || size > file.size() - at) return std::nullopt;
    return file.substr(std::size_t(at), std::size_t(size));
  }
  return std::nullopt;
}

// A block whose first child is not the string information makes the constructor throw, by way of
// SetBlock and ParseStringTable.
TVersionInfo::TVersionInfo(std::string path) : fileName_(path.empty() ? SelfPath() : std::move(path)) {
  LoadVersionBlock();
}

void TVersionInfo::LoadVersionBlock() {
  block_.reset();
  keys_.clear();
  if (fileName_.empty()) return;
  auto bytes = ReadElfSection(fileName_, kVersionSection);
  if (!bytes) return;
  SetBlock(std::move(*bytes));
}

void TVersionInfo::SetBlock(std::string block) {
  block_.reset();
  keys_.clear();
  std::size_t end = 0;
  // 92 is the root's 40 bytes of header plus the 52 of fixed information. A shorter block, or one
  // with another name, leaves the object without a block.
  if (block.size() < 92 || WideAt(block, 6, block.size(), end) != "VS_VERSION_INFO") return;
  block_ = std::move(block);
  ParseStringTable();
}

void TVersionInfo::ParseStringTable() {
  if (!block_) return;
  const std::string& b = *block_;
  std::size_t end = 0;
  // The first child starts at 92, and its key follows three 16-bit fields, at 98. The table starts
  // at 128; with its eight-letter language key the first entry comes at 152.
  if (b.size() < 152 || WideAt(b, 98, b.size(), end) != "StringFileInfo")
    throw std::runtime_error("Unrecognised version block");
  keys_.clear();
  const std::size_t tableEnd = std::min<std::size_t>(128 + Read(b, 128, 2), b.size());
  std::size_t entry = 152;
  // Stops at an entry of no length or at the block's end.
  while (entry + 6 < tableEnd) {
    const std::size_t length = std::size_t(Read(b, entry, 2));
    if (length == 0) break;
    std::size_t keyEnd = 0, valueEnd = 0;
    const auto key = WideAt(b, entry + 6, tableEnd, keyEnd);
    if (!key) break;
    // Rounds up to a multiple of 4: an eleven-letter key in the entry at 152 ends at 182, and its
    // value starts at 184.
    const std::size_t valueAt = (keyEnd + 3) / 4 * 4;
    const auto value = valueAt < tableEnd ? WideAt(b, valueAt, tableEnd, valueEnd) : std::optional<std::string>("");
    keys_.push_back(*key + "=" + value.value_or(""));
    // The length leaves out the padding, so it is added here: an entry at 152 of length 50 leads
    // to 204. As the length is not 0, each step moves forward.
    entry = (entry + length + 3) / 4 * 4;
  }
}

bool TVersionInfo::SelfRegistering() const {
  for (const std::string& line : keys_)
    if (line.rfind("OleSelfRegister=", 0) == 0) return true;
  return false;
}

std::string TVersionInfo::GetValue(const std::string& key) const {
  if (!block_) return "--not available--";
  for (const std::string& line : keys_) {
    const std::size_t eq = line.find('=');
    if (line.compare(0, eq, key) == 0 && eq == key.size()) return line.substr(eq + 1);
  }
  return "";
}

std::int32_t TVersionInfo::GetFixedValue(std::size_t offset) const {
  if (!block_ || offset + 4 > block_->size()) return -1;
  return std::int32_t(std::uint32_t(Read(*block_, offset, 4)));
}

}  // namespace aerix3
