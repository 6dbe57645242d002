// Windows-1252 text, as stored in the fixed-width fields of the binary
// files; the program itself works in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to Windows-1252; a character the code page lacks becomes '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// The characters of a UTF-8 text that Windows-1252 lacks (each once, in
// order of appearance, as UTF-8); empty when the whole text fits.
std::string Cp1252Misfits(std::string_view utf8);
// Windows-1252 to UTF-8; the five unassigned bytes map to U+FFFD.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Writes a text into a fixed-width 8-bit field: converted to Windows-1252,
// cut at the width, padded with blanks.
void WriteFixedText(char* field, std::size_t width, std::string_view utf8);
// Reads a fixed-width 8-bit field back to UTF-8, padding included (as a
// fixed-length text holds it).
std::string ReadFixedText(const char* field, std::size_t width);

}  // namespace platform
