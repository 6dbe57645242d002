// The binary component stream ("TPF0"): one object with its class name, an
// empty object name and its published properties in order, as controls
// persist themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct StreamProperty {
  // Whole numbers, Booleans, singles, other floating values, texts and
  // identifiers (enumeration values written by name).
  struct Ident {
    std::string name;
    bool operator==(const Ident&) const = default;
  };
  using Value = std::variant<std::int32_t, bool, float, double, std::string, Ident>;
  std::string name;
  Value value;
  bool operator==(const StreamProperty&) const = default;
};

struct StreamObject {
  std::string className;
  std::string objectName;
  std::vector<StreamProperty> properties;
};

// Whole numbers in the smallest of 8, 16 or 32 bits; singles as singles;
// texts of up to 255 single-byte characters as short strings, others as
// UTF-8 strings.
std::string WriteComponentStream(const StreamObject& object);
// Nothing when the bytes are not one whole object of this form (child
// objects are skipped).
std::optional<StreamObject> ReadComponentStream(const std::string& bytes);

}  // namespace platform
