// Texts at the library's boundary: length-prefixed UTF-16 strings in and
// out, and the engine's UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "windlib/aerix30.h"

namespace windlib {

// A 0-terminated UTF-16 text as UTF-8 (NULL gives ""); lone surrogates
// become U+FFFD.
std::string FromWide(const A30_WCHAR* text);
// A new wide string of a UTF-8 text.
A30_BSTR ToWide(const std::string& utf8);
// Frees what *out holds and stores the text there.
void StoreWide(A30_BSTR* out, const std::string& utf8);

// A text as an 8-bit site field keeps it: characters Windows-1252 lacks
// become '?', and it is cut at `characters` characters.
std::string SiteText(const std::string& utf8, std::size_t characters);

}  // namespace windlib
