// A program's version resource: the standard version block (fixed file
// information and one table of version texts), kept in the program file's
// section ".aerix_version", and TVersionInfo, which reads it from a file
// without running it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace aerix3 {

inline constexpr const char* kVersionSection = ".aerix_version";

// What a version block holds.
struct VersionResource {
  std::uint16_t fileVersion[4] = {0, 0, 0, 0};
  std::uint16_t productVersion[4] = {0, 0, 0, 0};
  std::string language = "080904E4";  // UK English, code page 1252
  std::vector<std::pair<std::string, std::string>> strings;  // key, value (ASCII)
};
// The block's bytes, laid out as the standard version resource.
std::string BuildVersionBlock(const VersionResource& resource);
// The wind application's own resource.
VersionResource Aerix3Version();
// The wind engine control's: its file version, and the "OleSelfRegister"
// entry that marks a server that registers itself.
VersionResource Arx31XControlVersion();

// The bytes of a named section of an ELF file; nothing when the file, its
// layout or the section is missing.
std::optional<std::string> ReadElfSection(const std::string& path, const std::string& section);

class TVersionInfo {
 public:
  // The running program's own file when path is empty.
  explicit TVersionInfo(std::string path = "");

  const std::string& ExecutableFileName() const { return fileName_; }
  std::string CompanyName() const { return GetValue("CompanyName"); }
  std::string FileDescription() const { return GetValue("FileDescription"); }
  std::string FileVersion() const { return GetValue("FileVersion"); }
  std::string InternalName() const { return GetValue("InternalName"); }
  std::string LegalCopyright() const { return GetValue("LegalCopyright"); }
  std::string LegalTrademarks() const { return GetValue("LegalTrademarks"); }
  std::string OriginalFilename() const { return GetValue("OriginalFilename"); }
  std::string ProductName() const { return GetValue("ProductName"); }
  std::string ProductVersion() const { return GetValue("ProductVersion"); }
  std::string Comments() const { return GetValue("Comments"); }
  const std::vector<std::string>& Keys() const { return keys_; }
  // The string table holds "OleSelfRegister": a server that registers itself.
  bool SelfRegistering() const;
  std::int32_t FileVersionHigh() const { return GetFixedValue(48); }
  std::int32_t FileVersionLow() const { return GetFixedValue(52); }
  std::int32_t ProductVersionHigh() const { return GetFixedValue(56); }
  std::int32_t ProductVersionLow() const { return GetFixedValue(60); }

  // "--not available--" without a block; "" for a key the table lacks;
  // keys compare with their letter case.
  std::string GetValue(const std::string& key) const;
  // -1 without a block.
  std::int32_t GetFixedValue(std::size_t offset) const;

  void LoadVersionBlock();
  // Throws std::runtime_error("Unrecognised version block") when the first
  // child is not the string information.
  void ParseStringTable();
  // The block as given, for reading a block that is not in a file.
  void SetBlock(std::string block);

 private:
  std::string fileName_;
  std::optional<std::string> block_;
  std::vector<std::string> keys_;
};

}  // namespace aerix3
