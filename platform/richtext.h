// A rich-text document as the report panes hold it: paragraphs of runs,
// each run with its own style, colour, font and size, each paragraph with
// its tab stops; and the RTF text of such a document. Plain code, so the
// reports can be built and saved without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum RichStyle : std::uint8_t { RichBold = 1, RichItalic = 2, RichUnderline = 4, RichStrike = 8 };

struct RichFormat {
  std::uint8_t style = 0;
  // 0x00BBGGRR (the Windows order); none: the pane's own text colour.
  std::optional<std::uint32_t> colour;
  std::string font;  // empty: the document's default font
  double size = 8;   // points
  bool operator==(const RichFormat&) const = default;
};

struct RichRun {
  std::string text;  // UTF-8; a tab is '\t'
  RichFormat format;
};

struct RichParagraph {
  std::vector<RichRun> runs;
  std::vector<double> tabs;  // points from the left margin
  std::string Text() const;
};

class RichDocument {
 public:
  std::string defaultFont = "Arial";
  // The format at the insertion point, taken by every paragraph added.
  double insertionSize = 8;
  std::vector<double> insertionTabs;
  std::vector<RichParagraph> paragraphs;
  // Called after each formatted line, so a long build lets the window
  // repaint; empty without one.
  std::function<void()> lineAdded;

  void Clear() { paragraphs.clear(); }
  // A paragraph of runs (neighbours of one format merged), in the
  // insertion size and with the insertion tab stops.
  void Append(std::vector<RichRun> runs);
  // Paragraph texts joined by '\n'.
  std::string PlainText() const;
};

// The whole document as RTF: font and colour tables, one \par per
// paragraph with its tab stops, each run in its own group.
std::string WriteRtf(const RichDocument& document);

}  // namespace platform
