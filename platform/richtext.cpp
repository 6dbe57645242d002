/*
 * Turns paragraphs of formatted runs into plain text or an RTF string. Append stores runs as a
 * paragraph under the insertion size and tab stops. WriteRtf walks the stored paragraphs twice,
 * first to gather fonts and colours, then to write text that refers to them by index. UTF-8 is
 * decoded character by character and escaped, so the RTF is plain ASCII.
 */
#include "platform/richtext.h"

#include <cmath>
#include <cstdio>

#include "platform/cp1252.h"

namespace platform {

std::string RichParagraph::Text() const {
  std::string text;
  for (const RichRun& run : runs) text += run.text;
  return text;
}

void RichDocument::Append(std::vector<RichRun> runs) {
  RichParagraph paragraph;
  paragraph.tabs = insertionTabs;
  for (RichRun& run : runs) {
    // Set before the comparison below, so runs that arrive with different sizes can still merge; a
    // size the caller put in a run is overwritten.
    run.format.size = insertionSize;
    if (run.text.empty()) continue;
    if (!paragraph.runs.empty() && paragraph.runs.back().format == run.format)
      paragraph.runs.back().text += run.text;
    else
      paragraph.runs.push_back(std::move(run));
  }
  // Added even when no run had text, which keeps blank lines.
  paragraphs.push_back(std::move(paragraph));
}

std::string RichDocument::PlainText() const {
  std::string text;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i) text += '\n';
    text += paragraphs[i].Text();
  }
  return text;
}

namespace {

// One UTF-8 character from text at i (advancing i); U+FFFD for a bad byte.
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return lead;
  }
  // A stray continuation byte or a sequence cut off by the end uses up one byte only, so decoding
  // resumes at the next.
  if (extra < 0 || i + std::size_t(extra) >= text.size()) {
    ++i;
    return U'\uFFFD';
  }
  // Keeps the lead byte's payload bits: 0x1F for one extra byte, 0x0F for two, 0x07 for three. E2
  // 82 AC gives 2, then 0x82, then 0x20AC.
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char c = byte(i + std::size_t(k));
    if ((c & 0xC0) != 0x80) {
      ++i;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return cp;
}

std::string EscapedText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t cp = NextCodePoint(text, i);
    if (cp == '\t') {
      out += "\\tab ";
    } else if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += char(cp);
    } else if (cp < 0x20) {
      // Control characters have no place in a paragraph.
    } else if (cp < 0x80) {
      out += char(cp);
    } else {
      // Unicode for readers that know it, the code-page byte for the rest.
      const long n = cp > 0xFFFF ? long('?') : cp > 0x7FFF ? long(cp) - 0x10000 : long(cp);
      const std::string fallback = Utf8ToCp1252(text.substr(start, i - start));
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(fallback.empty() ? '?' : fallback[0]));
      out += "\\u" + std::to_string(n) + hex;
    }
  }
  return out;
}

template <typename T>
int IndexOf(std::vector<T>& table, const T& value) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] == value) return int(i);
  table.push_back(value);
  return int(table.size() - 1);
}

}  // namespace

std::string WriteRtf(const RichDocument& document) {
  std::vector<std::string> fonts{document.defaultFont};
  std::vector<std::uint32_t> colours;
  for (const RichParagraph& p : document.paragraphs)
    for (const RichRun& run : p.runs) {
      // Registered now because the tables are written before the text; an index first handed out
      // in the second pass would have no entry.
      if (!run.format.font.empty()) IndexOf(fonts, run.format.font);
      if (run.format.colour) IndexOf(colours, *run.format.colour);
    }

  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (std::size_t i = 0; i < fonts.size(); ++i)
    rtf += "{\\f" + std::to_string(i) + "\\fnil " + EscapedText(fonts[i]) + ";}";
  rtf += "}\n{\\colortbl ;";
  for (std::uint32_t c : colours)
    rtf += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
           std::to_string((c >> 16) & 0xFF) + ";";
  rtf += "}\n";

  for (const RichParagraph& p : document.paragraphs) {
    rtf += "\\pard\\plain";
    for (double stop : p.tabs) rtf += "\\tx" + std::to_string(std::lround(stop * 20));
    rtf += ' ';
    for (const RichRun& run : p.runs) {
      const RichFormat& f = run.format;
      rtf += "{\\f" + std::to_string(f.font.empty() ? 0 : IndexOf(fonts, f.font));
      rtf += "\\fs" + std::to_string(std::lround(f.size * 2));
      if (f.style & RichBold) rtf += "\\b";
      if (f.style & RichItalic) rtf += "\\i";
      if (f.style & RichUnderline) rtf += "\\ul";
      if (f.style & RichStrike) rtf += "\\strike";
      // Plus one because the colour table opens with an empty entry, the automatic colour; the
      // first gathered colour is \cf1.
      if (f.colour) rtf += "\\cf" + std::to_string(IndexOf(colours, *f.colour) + 1);
      // The space ends the last control word; without it the text 12 after \fs16 would read as
      // \fs1612.
      rtf += ' ' + EscapedText(run.text) + '}';
    }
    rtf += "\\par\n";
  }
  rtf += "}\n";
  return rtf;
}

}  // namespace platform
