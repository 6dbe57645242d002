// The report line mark-up: one line of text with inline codes for bold
// (\B), italic (\I), underline (\U), strike-out (\S), colour (\C$BBGGRR),
// font (\N{name}, \N back to the default), tab (\T) and backslash (\\),
// appended to a rich-text document as one formatted paragraph.
#pragma once

#include <array>
#include <string_view>

#include "platform/richtext.h"

namespace windengine {

// At most this many characters of a line are kept (codes removed).
constexpr std::size_t kMaxLineCharacters = 255;

// Appends the line with its codes applied, in the document's insertion
// size and tab stops. Each line starts plain, in the default colour and
// font; an empty line appends an empty paragraph.
void AddFormattedLine(platform::RichDocument& document, std::string_view line);
// Appends the line as it stands, without reading codes (file paths keep
// their backslashes).
void AddPlainLine(platform::RichDocument& document, std::string_view line);
// The tab stops (points) of the paragraphs added from now on.
void SetTabStops(platform::RichDocument& document, const std::array<double, 12>& stops);

}  // namespace windengine
