// The version resource reader of the wind application: the input as a
// version block and as a program file whose ELF section holds one. Reading
// never goes past the block and stops at an entry of no length; a block
// built from what was read reads back the same texts and numbers.
#include <array>
#include <stdexcept>

#include "tests/fuzz/fuzz_support.h"
#include "windhosts/aerix3/versioninfo.h"

namespace {

using namespace aerix3;

// The fixed numbers, -1 each without a block.
std::array<std::int32_t, 4> Fixed(const TVersionInfo& info) {
  return {info.FileVersionHigh(), info.FileVersionLow(), info.ProductVersionHigh(), info.ProductVersionLow()};
}

void CheckBlock(const std::string& block) {
  TVersionInfo info(fuzz::Home() + "/no-program");
  // An exact-size copy, so a read past its end is caught.
  try {
    info.SetBlock(std::string(block.data(), block.size()));
  } catch (const std::runtime_error&) {
    return;  // not the string information first: refused, as documented
  }
  if (info.FileVersion() == "--not available--") {
    FUZZ_CHECK(info.Keys().empty());
    FUZZ_CHECK(info.FileVersionHigh() == -1);
    return;
  }
  // Every entry takes at least four bytes of the table.
  FUZZ_CHECK(info.Keys().size() <= block.size() / 4);

  // The block rebuilt from what was read: texts and numbers read back. Its
  // lengths are 16-bit, so a table read from overlapping entries may be too
  // big to build.
  VersionResource r;
  const auto fixed = Fixed(info);
  for (int k = 0; k < 2; ++k) {
    r.fileVersion[2 * k] = std::uint16_t(std::uint32_t(fixed[std::size_t(k)]) >> 16);
    r.fileVersion[2 * k + 1] = std::uint16_t(fixed[std::size_t(k)]);
    r.productVersion[2 * k] = std::uint16_t(std::uint32_t(fixed[std::size_t(k + 2)]) >> 16);
    r.productVersion[2 * k + 1] = std::uint16_t(fixed[std::size_t(k + 2)]);
  }
  std::size_t bytes = 152;
  for (const std::string& line : info.Keys()) {
    const std::size_t eq = line.find('=');
    r.strings.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    bytes += 6 + 2 * line.size() + 2 + 8;
  }
  if (bytes > 0xFFFF) return;
  TVersionInfo rebuilt(fuzz::Home() + "/no-program");
  rebuilt.SetBlock(BuildVersionBlock(r));
  FUZZ_CHECK(rebuilt.Keys() == info.Keys());
  FUZZ_CHECK(Fixed(rebuilt) == fixed);
  for (const std::string& line : info.Keys()) {
    const std::string key = line.substr(0, line.find('='));
    FUZZ_CHECK(rebuilt.GetValue(key) == info.GetValue(key));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::PrepareHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(fuzz::Bytes(data, size));
  CheckBlock(input);

  // The input as a program file: its section, when it has one, is read as
  // the About box reads it.
  const std::string path = fuzz::WriteHomeFile("Aerix3", input);
  const auto section = ReadElfSection(path, kVersionSection);
  if (section) {
    FUZZ_CHECK(section->size() <= input.size());
    FUZZ_CHECK(input.find(*section) != std::string::npos);
    CheckBlock(*section);
    try {
      TVersionInfo info(path);
      FUZZ_CHECK(info.ExecutableFileName() == path);
    } catch (const std::runtime_error&) {
    }
  } else {
    TVersionInfo info(path);
    FUZZ_CHECK(info.FileVersion() == "--not available--");
  }
  return 0;
}
