// A rich-text document as one line of text per paragraph, each run that is
// not plain marked with its size, style and colour, tabs as " | ": what the
// report goldens compare.
#pragma once

#include <string>

#include "platform/richtext.h"

namespace testenv {

inline std::string Marked(const platform::RichDocument& doc, double plainSize = 8) {
  std::string out;
  for (const auto& p : doc.paragraphs) {
    for (const auto& run : p.runs) {
      std::string mark;
      const auto& f = run.format;
      if (f.size != plainSize) mark += std::to_string(int(f.size)) + "pt ";
      if (f.style & platform::RichBold) mark += "b ";
      if (f.style & platform::RichItalic) mark += "i ";
      if (f.colour) mark += *f.colour == 0x0000FF ? "red " : "colour ";
      std::string text = run.text;
      for (std::size_t t = text.find('\t'); t != std::string::npos; t = text.find('\t', t)) text.replace(t, 1, " | ");
      out += mark.empty() ? text : "[" + mark.substr(0, mark.size() - 1) + ": " + text + "]";
    }
    out += "\n";
  }
  return out;
}

}  // namespace testenv
