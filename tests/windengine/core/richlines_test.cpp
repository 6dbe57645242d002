/*
 * Checks how a line of report markup becomes a paragraph of formatted runs and how a finished
 * document comes out as RTF. The markup cases reduce the platform's runs to Span values through
 * RunsOf and compare those. A second test follows the state a document hands to each new line,
 * such as text size and tab stops. The last one writes RTF, lets LibreOffice convert it and
 * searches the result, and is skipped where that program is not installed.
 */
#include "windengine/richlines.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_env.h"

namespace {

using platform::RichDocument;
using platform::RichFormat;
using windengine::AddFormattedLine;

// A run as the tests write it: text, style bits, colour (-1 default), font.
struct Span {
  // The defaults let a plain run be written as its text alone.
  Span(std::string t, int s = 0, long c = -1, std::string f = {})
      : text(std::move(t)), style(s), colour(c), font(std::move(f)) {}
  std::string text;
  int style;
  // The low byte is red, so 0x0000FF, or 255 in decimal, is red.
  long colour;
  std::string font;
  bool operator==(const Span&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Span's namespace;
// without it a failed comparison would print raw bytes.
void PrintTo(const Span& r, std::ostream* out) {
  *out << "{\"" << r.text << "\", " << r.style << ", " << r.colour << ", \"" << r.font << "\"}";
}

std::vector<Span> RunsOf(const platform::RichParagraph& p) {
  std::vector<Span> runs;
  for (const auto& r : p.runs)
    runs.push_back({r.text, r.format.style, r.format.colour ? long(*r.format.colour) : -1L, r.format.font});
  return runs;
}

TEST(ReportMarkup, LinesAndTheirRuns) {
  // Longer than the 255 characters that are kept, so the cases show both the cut and the loss of a
  // colour code behind it.
  const std::string x300(300, 'x');
  struct Case {
    std::string line;
    std::vector<Span> runs;
  };
  // The colour code takes the next seven characters whether or not they form a number: notanumberx
  // loses notanum and leaves berx. A code with no text after it leaves no run, and an unclosed
  // font name loses only its backslash.
  const Case cases[] = {
      {"Text \\Bbold\\B more", {{"Text ", 0}, {"bold", 1}, {" more", 0}}},
      {"\\Iital\\U both", {{"ital", 2}, {" both", 6}}},
      {"\\Sgone", {{"gone", 8}}},
      {"a\\\\b\\Tc", {{"a\\b\tc"}}},
      {"\\qx\\Qy\\by", {{"xyy"}}},  // no code: both characters vanish
      {"\\C$0000FFred \\C$00FF00green", {{"red ", 0, 0x0000FF}, {"green", 0, 0x00FF00}}},
      {"\\Cnotanumberx", {{"berx"}}},  // seven characters consumed, default colour
      {"\\C$0000FFa\\Cabcdefgb", {{"a", 0, 0x0000FF}, {"b"}}},
      {"\\C0000255x", {{"x", 0, 255}}},  // decimal reads too
      {"\\N{Courier}x\\Ny", {{"x", 0, -1, "Courier"}, {"y"}}},
      {"\\N{Courier New}", {}},
      {"\\N{Courier}", {}},
      {"\\Nz", {{"z"}}},
      {"\\N{Arial}x", {{"x"}}},  // the default font by name is the default
      {"\\N{open", {{"N{open"}}},
      {"keep\\", {{"keep"}}},
      {"\\B\\I", {}},
      {x300, {{std::string(255, 'x')}}},
      {x300 + "\\C$0000FFred", {{std::string(255, 'x')}}},
      {"45\xC2\xB0N", {{"45\xC2\xB0N"}}},  // one character, not two
  };
  for (const Case& c : cases) {
    RichDocument doc;
    AddFormattedLine(doc, c.line);
    // Even a line that yields no runs adds its paragraph, and the check below needs one to index.
    ASSERT_EQ(doc.paragraphs.size(), 1u) << c.line;
    EXPECT_EQ(RunsOf(doc.paragraphs[0]), c.runs) << c.line;
  }
}

TEST(ReportMarkup, EachLineStartsAfreshInTheInsertionFormat) {
  RichDocument doc;
  int added = 0;
  doc.lineAdded = [&] { ++added; };
  doc.insertionSize = 10;
  windengine::SetTabStops(doc, {0, 40, 80, 120, 160, 200, 240, 280, 320, 360, 400, 440});
  AddFormattedLine(doc, "\\B\\C$0000FFtitle");
  // The size is taken when a line is added, so the title keeps 10 and only later lines get 8.
  doc.insertionSize = 8;
  AddFormattedLine(doc, "plain");
  AddFormattedLine(doc, "");
  // The backslashes of a path would be read as codes by AddFormattedLine; AddPlainLine keeps them
  // as text.
  windengine::AddPlainLine(doc, "C:\\Data\\HILL.SHF \\B");
  ASSERT_EQ(doc.paragraphs.size(), 4u);
  EXPECT_EQ(doc.paragraphs[0].runs[0].format.size, 10);
  EXPECT_EQ(RunsOf(doc.paragraphs[1]), (std::vector<Span>{{"plain"}}));
  EXPECT_EQ(doc.paragraphs[1].runs[0].format.size, 8);
  EXPECT_EQ(doc.paragraphs[1].tabs.size(), 12u);
  EXPECT_EQ(doc.paragraphs[1].tabs[1], 40);
  EXPECT_TRUE(doc.paragraphs[2].runs.empty());
  EXPECT_EQ(doc.paragraphs[3].Text(), "C:\\Data\\HILL.SHF \\B");
  EXPECT_EQ(added, 2);  // an empty line lets nothing else run
  EXPECT_EQ(doc.PlainText(), "title\nplain\n\nC:\\Data\\HILL.SHF \\B");
}

// The RTF read back by an independent reader: LibreOffice (the Debian
// package), converting it to its flat XML document, which shows what a
// word processor takes from the file.
std::string ReadBackAsOpenDocument(const std::string& rtf) {
  const std::string folder = testenv::TempDir() + "/rtf_readback";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/report.rtf";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // converter opens it.
  std::ofstream(path, std::ios::binary) << rtf;
  // A profile inside the test folder keeps the conversion apart from the user's own LibreOffice
  // settings and running instance.
  const std::string command = "cd '" + folder + "' && soffice -env:UserInstallation=file://" + folder +
                              "/profile --headless --convert-to fodt report.rtf >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  std::ifstream in(folder + "/report.fodt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReportRtf, AWordProcessorKeepsStylesColoursSizesAndTabStops) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  RichDocument doc;
  doc.insertionSize = 10;
  windengine::SetTabStops(doc, {85, 117, 149, 181, 213, 245, 277, 309, 341, 373, 405, 437});
  AddFormattedLine(doc, "\\BProvenance");
  doc.insertionSize = 8;
  AddFormattedLine(doc, "Wind \\Iitalic\\I and \\C$0000FFred {brace}\\Tnext\\T45\xC2\xB0");
  windengine::AddPlainLine(doc, "C:\\path\\file.SHF");
  const std::string rtf = platform::WriteRtf(doc);
  EXPECT_NE(rtf.find("\\tx1700"), std::string::npos);  // 85 pt in twips

  const std::string odt = ReadBackAsOpenDocument(rtf);
  ASSERT_FALSE(odt.empty()) << "LibreOffice could not read the file";
  // The twelve stops in points, from the unit LibreOffice chose (inches, or
  // centimetres when it runs in a metric locale).
  std::vector<double> stops;
  const std::string key = "<style:tab-stop style:position=\"";
  for (std::size_t at = odt.find(key); at != std::string::npos; at = odt.find(key, at + 1)) {
    const char* first = odt.data() + at + key.size();
    double v = 0;
    // from_chars ignores the locale and returns a pointer just past the number, which is where the
    // unit begins.
    const auto [unit, ec] = std::from_chars(first, odt.data() + odt.size(), v);
    ASSERT_EQ(ec, std::errc());
    const std::string_view u(unit, 2);
    // Each factor turns the unit into points: 85 pt may appear as about 1.1806in or 2.9986cm, and
    // both come back to 85 within the 0.1 allowed below. An unknown unit gives 0 and fails the
    // next check.
    const double perUnit = u == "in" ? 72 : u == "cm" ? 72 / 2.54 : u == "mm" ? 72 / 25.4 : u == "pt" ? 1 : 0;
    ASSERT_NE(perUnit, 0) << u;
    stops.push_back(v * perUnit);
  }
  // Further styles may repeat the stops, so more than twelve are accepted and only the first
  // twelve compared.
  ASSERT_GE(stops.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(stops[std::size_t(i)], 85 + 32 * i, 0.1) << i;
  EXPECT_NE(odt.find("fo:font-weight=\"bold\""), std::string::npos);
  EXPECT_NE(odt.find("fo:font-style=\"italic\""), std::string::npos);
  EXPECT_NE(odt.find("fo:color=\"#ff0000\""), std::string::npos);
  EXPECT_NE(odt.find("fo:font-size=\"10pt\""), std::string::npos);
  EXPECT_NE(odt.find("fo:font-size=\"8pt\""), std::string::npos);
  EXPECT_NE(odt.find(">Provenance<"), std::string::npos);
  // Braces delimit groups in RTF, so they survive only if the writer escapes them. The match also
  // needs both tabs and the degree sign to stay within the red run.
  EXPECT_NE(odt.find("red {brace}<text:tab/>next<text:tab/>45\xC2\xB0"), std::string::npos);
  EXPECT_NE(odt.find("C:\\path\\file.SHF"), std::string::npos);
}

}  // namespace
