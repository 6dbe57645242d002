#include "platform/vclstream.h"

#include <cmath>
#include <cstring>

#include "platform/cp1252.h"

namespace platform {

namespace {

enum ValueType : std::uint8_t {
  vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6, vaIdent = 7,
  vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11, vaLString = 12, vaNil = 13, vaCollection = 14,
  vaSingle = 15, vaCurrency = 16, vaDate = 17, vaWString = 18, vaInt64 = 19, vaUTF8String = 20, vaDouble = 21,
};

void PutShort(std::string& out, const std::string& text) {
  const std::string bytes = Utf8ToCp1252(text).substr(0, 255);
  out += char(bytes.size());
  out += bytes;
}

template <typename T>
void PutRaw(std::string& out, T v) {
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));  // little-endian, as the stream is
  out.append(b, sizeof(T));
}

bool IsShortText(const std::string& s) {
  if (s.size() > 255) return false;
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

class Reader {
 public:
  explicit Reader(const std::string& b) : b_(b) {}
  bool Byte(std::uint8_t& v) {
    if (p_ >= b_.size()) return false;
    v = std::uint8_t(b_[p_++]);
    return true;
  }
  template <typename T>
  bool Raw(T& v) {
    if (b_.size() - p_ < sizeof(T)) return false;
    std::memcpy(&v, b_.data() + p_, sizeof(T));
    p_ += sizeof(T);
    return true;
  }
  bool Bytes(std::size_t n, std::string& out) {
    if (b_.size() - p_ < n) return false;
    out = b_.substr(p_, n);
    p_ += n;
    return true;
  }
  bool Short(std::string& out) {
    std::uint8_t n;
    return Byte(n) && Bytes(n, out) && (out = Cp1252ToUtf8(out), true);
  }
  bool AtEnd() const { return p_ == b_.size(); }

 private:
  const std::string& b_;
  std::size_t p_ = 0;
};

// An 80-bit extended value.
double Extended(const unsigned char* x) {
  std::uint64_t mantissa;
  std::memcpy(&mantissa, x, 8);
  const int exponent = (x[8] | (x[9] << 8)) & 0x7FFF;
  const bool negative = x[9] & 0x80;
  if (exponent == 0 && mantissa == 0) return negative ? -0.0 : 0.0;
  const double v = std::ldexp(double(mantissa), exponent - 16383 - 63);
  return negative ? -v : v;
}

bool SkipValue(Reader& r, std::uint8_t type);

bool ReadTyped(Reader& r, std::uint8_t type, StreamProperty::Value& value) {
  switch (type) {
    case vaInt8: { std::int8_t v; if (!r.Raw(v)) return false; value = std::int32_t(v); return true; }
    case vaInt16: { std::int16_t v; if (!r.Raw(v)) return false; value = std::int32_t(v); return true; }
    case vaInt32: { std::int32_t v; if (!r.Raw(v)) return false; value = v; return true; }
    case vaFalse: value = false; return true;
    case vaTrue: value = true; return true;
    case vaSingle: { float v; if (!r.Raw(v)) return false; value = v; return true; }
    case vaDouble: case vaDate: { double v; if (!r.Raw(v)) return false; value = v; return true; }
    case vaExtended: {
      unsigned char x[10];
      if (!r.Raw(x)) return false;
      value = Extended(x);
      return true;
    }
    case vaString: { std::string s; if (!r.Short(s)) return false; value = s; return true; }
    case vaIdent: { std::string s; if (!r.Short(s)) return false; value = StreamProperty::Ident{s}; return true; }
    case vaLString: case vaUTF8String: {
      std::int32_t n; std::string s;
      if (!r.Raw(n) || n < 0 || !r.Bytes(std::size_t(n), s)) return false;
      value = type == vaLString ? Cp1252ToUtf8(s) : s;
      return true;
    }
    case vaWString: {
      std::int32_t n;
      if (!r.Raw(n) || n < 0) return false;
      std::string utf8;
      for (std::int32_t i = 0; i < n; ++i) {
        std::uint16_t u;
        if (!r.Raw(u)) return false;
        if (u < 0x80) utf8 += char(u);
        else if (u < 0x800) { utf8 += char(0xC0 | (u >> 6)); utf8 += char(0x80 | (u & 0x3F)); }
        else { utf8 += char(0xE0 | (u >> 12)); utf8 += char(0x80 | ((u >> 6) & 0x3F)); utf8 += char(0x80 | (u & 0x3F)); }
      }
      value = utf8;
      return true;
    }
    default:
      return false;
  }
}

bool SkipValue(Reader& r, std::uint8_t type) {
  StreamProperty::Value ignored;
  switch (type) {
    case vaNull: case vaNil: return true;
    case vaInt64: case vaCurrency: { std::int64_t v; return r.Raw(v); }
    case vaBinary: { std::int32_t n; std::string s; return r.Raw(n) && n >= 0 && r.Bytes(std::size_t(n), s); }
    case vaSet: { std::string s; for (;;) { if (!r.Short(s)) return false; if (s.empty()) return true; } }
    case vaList: {
      for (;;) {
        std::uint8_t t;
        if (!r.Byte(t)) return false;
        if (t == vaNull) return true;
        if (!SkipValue(r, t)) return false;
      }
    }
    default: return ReadTyped(r, type, ignored);
  }
}

}  // namespace

std::string WriteComponentStream(const StreamObject& object) {
  std::string out = "TPF0";
  PutShort(out, object.className);
  PutShort(out, object.objectName);
  for (const StreamProperty& p : object.properties) {
    PutShort(out, p.name);
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::int32_t>) {
            if (v >= -128 && v <= 127) { out += char(vaInt8); PutRaw(out, std::int8_t(v)); }
            else if (v >= -32768 && v <= 32767) { out += char(vaInt16); PutRaw(out, std::int16_t(v)); }
            else { out += char(vaInt32); PutRaw(out, v); }
          } else if constexpr (std::is_same_v<T, bool>) {
            out += char(v ? vaTrue : vaFalse);
          } else if constexpr (std::is_same_v<T, float>) {
            out += char(vaSingle);
            PutRaw(out, v);
          } else if constexpr (std::is_same_v<T, double>) {
            out += char(vaDouble);
            PutRaw(out, v);
          } else if constexpr (std::is_same_v<T, std::string>) {
            if (IsShortText(v)) { out += char(vaString); PutShort(out, v); }
            else { out += char(vaUTF8String); PutRaw(out, std::int32_t(v.size())); out += v; }
          } else {
            out += char(vaIdent);
            PutShort(out, v.name);
          }
        },
        p.value);
  }
  out += char(vaNull);  // end of the properties
  out += char(vaNull);  // no child objects
  return out;
}

std::optional<StreamObject> ReadComponentStream(const std::string& bytes) {
  if (bytes.size() < 4 || bytes.compare(0, 4, "TPF0") != 0) return std::nullopt;
  Reader r(bytes);
  std::string sig;
  r.Bytes(4, sig);
  StreamObject object;
  if (!r.Short(object.className) || !r.Short(object.objectName)) return std::nullopt;
  for (;;) {
    std::string name;
    if (!r.Short(name)) return std::nullopt;
    if (name.empty()) break;
    std::uint8_t type;
    if (!r.Byte(type)) return std::nullopt;
    StreamProperty::Value value;
    if (ReadTyped(r, type, value)) {
      object.properties.push_back({name, value});
    } else {
      // A kind this reader does not keep (a set, binary data) is stepped over.
      if (type == vaNull || !SkipValue(r, type)) return std::nullopt;
    }
  }
  return object;
}

}  // namespace platform
