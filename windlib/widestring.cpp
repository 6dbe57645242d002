/*
 * Converts between the engine's UTF-8 and the boundary's UTF-16, and holds the memory layout of
 * the wide strings. Outgoing text is decoded to UTF-16 and copied into a malloc block whose handle
 * points just past a 4-byte count; incoming text is read up to its first 0 unit. Malformed input
 * becomes U+FFFD instead of failing. A handle made here must go back through A30_SysFreeString,
 * since free needs the start of the block.
 */
#include "windlib/widestring.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/cp1252.h"
#include "windengine/records.h"

namespace windlib {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::u16string ToUtf16(const std::string& utf8) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    std::size_t more;
    char32_t c;
    if (b < 0x80) more = 0, c = b;
    else if ((b & 0xE0) == 0xC0) more = 1, c = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) more = 2, c = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) more = 3, c = b & 0x07;
    else more = 4, c = 0;  // not a lead byte
    // The last continuation byte must lie inside the text: at i = 0 with more = 2, a text of 2
    // bytes fails.
    bool ok = more < 4 && i + more < n;
    for (std::size_t k = 1; ok && k <= more; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (p[i + k] & 0x3F);
    }
    if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += u'\uFFFD';
      // Skips one byte only, so a good character right after a bad byte survives; a cut-off E2 82
      // gives two U+FFFD.
      ++i;
      continue;
    }
    i += more + 1;
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which gives the pair D83D DE00.
      c -= 0x10000;
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

}  // namespace

std::string FromWide(const A30_WCHAR* text) {
  std::string out;
  if (!text) return out;
  for (std::size_t i = 0; text[i] != 0; ++i) {
    char32_t c = text[i];
    // For a high surrogate at the end, text[i + 1] is the 0 terminator, which fails the range
    // test.
    if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

A30_BSTR ToWide(const std::string& utf8) {
  const std::u16string wide = ToUtf16(utf8);
  return A30_SysAllocStringLen(reinterpret_cast<const A30_WCHAR*>(wide.data()), uint32_t(wide.size()));
}

void StoreWide(A30_BSTR* out, const std::string& utf8) {
  if (!out) return;
  // On entry *out must be null or a string from this allocator, as it is freed unseen.
  A30_SysFreeString(*out);
  *out = ToWide(utf8);
}

std::string SiteText(const std::string& utf8, std::size_t characters) {
  const std::string narrow = platform::Utf8ToCp1252(utf8);
  // The cut is made in Windows-1252, where a character is one byte, so no UTF-8 sequence is split.
  return platform::Cp1252ToUtf8(narrow.substr(0, characters));
}

}  // namespace windlib

// ---- The wide strings: a 32-bit byte count, the units, a 0 unit.

extern "C" __attribute__((visibility("default"))) A30_BSTR A30_SysAllocStringLen(const A30_WCHAR* text, uint32_t units) {
  // Keeps the count plus the 6 extra bytes within 32 bits, so 2147483644 units is the most.
  if (units > (std::numeric_limits<uint32_t>::max() - 6) / 2) return nullptr;
  const std::size_t bytes = std::size_t(units) * 2;
  auto* block = static_cast<unsigned char*>(std::malloc(4 + bytes + 2));
  if (!block) return nullptr;
  const uint32_t count = uint32_t(bytes);
  std::memcpy(block, &count, 4);
  auto* s = reinterpret_cast<A30_WCHAR*>(block + 4);
  if (text) std::memcpy(s, text, bytes);
  else std::memset(s, 0, bytes);
  s[units] = 0;
  return s;
}

extern "C" __attribute__((visibility("default"))) A30_BSTR A30_SysAllocString(const A30_WCHAR* text) {
  if (!text) return nullptr;
  uint32_t n = 0;
  while (text[n] != 0) ++n;
  return A30_SysAllocStringLen(text, n);
}

extern "C" __attribute__((visibility("default"))) uint32_t A30_SysStringLen(A30_BSTR s) {
  if (!s) return 0;
  uint32_t bytes;
  // Read from the prefix, so 0 units inside the text count too.
  std::memcpy(&bytes, reinterpret_cast<unsigned char*>(s) - 4, 4);
  return bytes / 2;
}

extern "C" __attribute__((visibility("default"))) void A30_SysFreeString(A30_BSTR s) {
  if (s) std::free(reinterpret_cast<unsigned char*>(s) - 4);
}
