/*
 * Works out the hill around a site, direction by direction, from a grid of terrain heights, and
 * hands the result to a site record. RunTopography turns the grid reference into a position and
 * takes a stored result if its values hold up; otherwise it loads the heights, averages them into
 * twelve profiles and fits slopes to each. Every sector is solved for a near and a far case, first
 * at the site itself (stage 0), then at the worst place within the site range (stage 1). The
 * result stays in the engine's topography record, where RecomputeTopography can redo stage 1 for
 * another range and ApplyTopography copies it to a site.
 */
#include "windengine/topography.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "platform/atomicfile.h"
#include "windengine/bsfactors.h"
#include "windengine/engine.h"
#include "windengine/mapdata.h"
#include "windengine/ngr.h"
#include "windengine/sitelimits.h"

namespace windengine {

namespace {

// One record size serves both kinds of record: the index fills it exactly with 53 * 100 entries of
// two bytes, and a tile of 50 * 50 singles takes 10000 of its bytes.
constexpr std::size_t kTerrainRecord = 10600;
constexpr float kFarLine = 10000.0f;  // a slope line that does not exist
constexpr float kEffectiveHeight = 10.0f;

TopographyState& Topo() { return Engine().Topography; }

// ---- the cache layout

class Writer {
 public:
  std::string bytes;
  void Byte(std::uint8_t v) { bytes.push_back(char(v)); }
  // Bytes go out one at a time, lowest first, so the file does not depend on the byte order of the
  // machine. Real does the same with the bit pattern of the single, which therefore comes back
  // unchanged.
  void Int16(std::int16_t v) {
    const auto u = std::uint16_t(v);
    Byte(std::uint8_t(u & 0xFF));
    Byte(std::uint8_t(u >> 8));
  }
  void Real(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int k = 0; k < 4; ++k) Byte(std::uint8_t((u >> (8 * k)) & 0xFF));
  }
};

class Reader {
 public:
  explicit Reader(const std::string& b) : bytes(b) {}
  // Reading past the end throws through at() instead of returning rubbish; ReadTopoCache turns
  // that into an unreadable cache.
  std::uint8_t Byte() { return std::uint8_t(bytes.at(pos++)); }
  std::int16_t Int16() {
    // Two separate initialisers, so the low byte is certain to be read first. In one combined
    // expression the order of the two calls would not be fixed.
    const unsigned lo = Byte(), hi = Byte();
    return std::int16_t(std::uint16_t(lo | (hi << 8)));
  }
  float Real() {
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= std::uint32_t(Byte()) << (8 * k);
    float v;
    std::memcpy(&v, &u, 4);
    return v;
  }
  // A reference, not a copy: the string must outlive the reader.
  const std::string& bytes;
  std::size_t pos = 0;
};

// One walk over the fields in file order, for writing and for reading.
template <typename Io, typename Rec>
void Fields(Io& io, Rec& r, void (*real)(Io&, float&), void (*byte)(Io&, std::uint8_t&)) {
  // The order of these calls is the file layout. Moving, adding or dropping one makes existing
  // cache files unreadable or, if the size stays the same, silently misread. The site identifier
  // goes before these fields and the class after them, both handled by the callers.
  real(io, r.Range);
  real(io, r.MaxAlt);
  real(io, r.MinAlt);
  for (auto& row : r.Profile)
    for (float& v : row) real(io, v);
  for (auto& row : r.HillProfile)
    for (float& v : row) real(io, v);
  for (auto& row : r.SlopeLines)
    for (float& v : row) real(io, v);
  auto perCase = [&](PerCase<float>& a) {
    for (auto& row : a)
      for (float& v : row) real(io, v);
  };
  auto perStage = [&](PerStage<float>& a) {
    for (auto& sector : a)
      for (auto& kase : sector)
        for (float& v : kase) real(io, v);
  };
  perCase(r.BaseAltCase);
  perCase(r.CrestAltCase);
  for (auto& sector : r.ShapeCase)
    for (auto& kase : sector)
      for (std::uint8_t& v : kase) byte(io, v);
  perStage(r.SitePosCase);
  perStage(r.SiteAltCase);
  perStage(r.SaCase);
  perStage(r.CrestXCase);
  perCase(r.UpwLenCase);
  perCase(r.DnwLenCase);
  perCase(r.EffLenCase);
  perCase(r.CrestHtCase);
  for (std::uint8_t& v : r.WideCase) byte(io, v);
}

// Sa = 1 + 0.001 base + 1.2 s H / Lu, never below the site's own altitude
// factor; ground below the sea counts as the sea.
float CaseAltitudeFactor(const TUDDRecord& r, int s, int c, float X, int shape, float floorAlt) {
  // Lu is a divisor here, so AnalyseSector must have stored the lengths first; it puts 10000 there
  // for ground without any height difference.
  const float H = r.CrestHtCase[s][c], Lu = r.UpwLenCase[s][c];
  const double f = TopographicLocationFactor(r.DnwLenCase[s][c], Lu, H, X, kEffectiveHeight,
                                             shape == 1 ? FeatureShape::HillOrRidge : FeatureShape::Escarpment);
  // By the formula above, base 100, H 50, Lu 500 and a location factor of 0.5 give 1.1 + 1.2 * 0.5
  // * 0.1 = 1.16.
  const double sa = AltitudeFactor(r.BaseAltCase[s][c]) + 1.2 * f * double(H) / double(Lu);
  return float(std::max(sa, AltitudeFactor(floorAlt)));
}

// Rounds down also below zero, where plain division rounds towards zero: -1 over 10 gives -1 and
// -11 gives -2. Without it, cells just west or south of the origin would fall into square 0. The
// divisor must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// ---- one sector of the analysis (stage 0)

void AnalyseSector(TUDDRecord& r, int s) {
  // Profile points are 200 m apart, with j from -5 upwind to 5 downwind and the site at 0; the
  // arrays hold them shifted by 5. The slope g(j) belongs to the step from j - 1 to j.
  auto P = [&](int j) { return double(r.Profile[s][j + 5]); };
  auto g = [&](int j) { return (P(j) - P(j - 1)) / 200; };
  auto foot = [&](int j) { return g(j) <= 0 && g(j + 1) > 0; };
  // A foot is a point where the ground stops falling and begins to rise. Both loops run towards
  // the site and let the last hit win, so each finds the foot nearest to it. Without one the whole
  // profile is used.
  int footU = -5, footD = 5;
  for (int j = -4; j <= 0; ++j)
    if (foot(j)) footU = j;
  for (int j = 4; j >= 0; --j)
    if (foot(j)) footD = j;

  auto& Qs = r.HillProfile[s];
  Qs[5] = r.Profile[s][5];
  // Beyond each foot the ground is held level at the foot's height, so a second hill across a
  // valley does not count. Each point copies its inner neighbour, so the loops have to run
  // outwards from the site.
  for (int j = -1; j >= -5; --j) Qs[j + 5] = j >= footU ? r.Profile[s][j + 5] : Qs[j + 6];
  for (int j = 1; j <= 5; ++j) Qs[j + 5] = j <= footD ? r.Profile[s][j + 5] : Qs[j + 4];
  auto Q = [&](int j) { return double(Qs[j + 5]); };
  auto q = [&](int j) { return (Q(j) - Q(j - 1)) / 200; };

  // Case 0 looks 600 m upwind for the base, case 1 looks 1000 m. The base is the lowest point
  // between there and the site, never one downwind of it.
  for (int c = 0; c < 2; ++c) {
    const int far = c == 0 ? -3 : -5;
    double base = Q(far);
    for (int j = far; j <= 0; ++j) base = std::min(base, Q(j));

    const int first = c == 0 ? -2 : -4;
    double up = q(first);
    int iu = first;
    // The steepest rise may lie up to 600 m past the site. On equal slopes the strict comparison
    // keeps the one furthest upwind.
    for (int j = first + 1; j <= 3; ++j)
      if (q(j) > up) {
        up = q(j);
        iu = j;
      }
    double down;
    int id;
    if (c == 0) {
      down = -q(-2);
      id = -3;
      for (int j = -1; j <= 3; ++j)
        if (-q(j) > down) {
          down = -q(j);
          // The falling step runs from j - 1 to j, so its upper end is kept, just as iu is the
          // upper end of the rising step. The lines below are drawn through these two points.
          id = j - 1;
        }
    } else {
      down = 0;
      id = -5;
      for (int j = -4; j <= 5; ++j)
        if (-q(j) > down) {
          down = -q(j);
          id = j - 1;
        }
    }
    // With hardly any rise the downwind slope stands in for the upwind one, anchored at the far
    // end of the profile.
    if (up < 0.05) {
      // Ground rising everywhere gives no downslope: no slope, not a negative one.
      up = std::max(0.0, down);
      iu = far;
    }
    // A fall of at most 0.05 does not count as a lee slope: the feature is then an escarpment (2),
    // otherwise a hill or ridge (1).
    const int shape = down <= 0.05 ? 2 : 1;
    double crest = Q(far);
    for (int j = far; j <= -far; ++j) crest = std::max(crest, Q(j));
    int ic = 5;
    for (int j = -5; j <= 4; ++j)
      if (Q(j) == crest) {
        ic = j;
        break;
      }

    // Defaults for slopes that do not exist: a missing rise sits at the site, a missing fall lies
    // 10 km downwind, so the level top seems to go on without end.
    double upBase = 0, upCrest = 0, downCrest = kFarLine, downBase = kFarLine;
    if (up != 0) {
      // Each value is where the straight slope meets the base or crest height. With Q(1) = 60,
      // base 20, crest 80 and a rise of 0.2, the line starts at 200 - 40 / 0.2 = 0 and tops out at
      // 200 + 20 / 0.2 = 300.
      upBase = 200 * iu - (Q(iu) - base) / up;
      upCrest = 200 * iu - (Q(iu) - crest) / up;
    }
    if (shape == 1) {
      downCrest = 200 * id + (Q(id) - crest) / down;
      downBase = 200 * id + (Q(id) - base) / down;
    }
    // Eight values per sector in pairs, near case then far case: rise at base, rise at crest, fall
    // at crest, fall at base. SectorCase reads them by the same offsets.
    r.SlopeLines[s][0 + c] = float(upBase);
    r.SlopeLines[s][2 + c] = float(upCrest);
    r.SlopeLines[s][4 + c] = float(downCrest);
    r.SlopeLines[s][6 + c] = float(downBase);

    const double H = crest - base;
    r.BaseAltCase[s][c] = float(base);
    r.CrestAltCase[s][c] = float(crest);
    r.CrestHtCase[s][c] = float(H);
    int shape0 = shape;
    // At the site itself a hill is treated as an escarpment when the site lies between the two
    // crest edges, or is nearer to the upwind edge than to the downwind one.
    if (shape == 1 && ((upCrest < 0 && downCrest > 0) || (upCrest > 0 && downCrest < 0) ||
                       std::fabs(upCrest) < std::fabs(downCrest)))
      shape0 = 2;
    r.ShapeCase[s][c][0] = std::uint8_t(shape0);
    const double site = Q(0);
    r.SiteAltCase[s][c][0] = float(site);
    double pos = 0;
    const bool onSlope = site > base && site < crest;
    // A site part way up is moved to where the fitted line has the site's own altitude. In the
    // example at the slope lines, a site at 50 goes to 300 - 30 / 0.2 = 150. Sites at the base or
    // the crest stay at 0.
    if (ic >= 1 && onSlope && up > 0) pos = upCrest - (crest - site) / up;
    if (down > 0 && ic < 0 && onSlope) pos = downCrest + (crest - site) / down;
    r.SitePosCase[s][c][0] = float(pos);

    double Lu = up != 0 ? H / up : 10000.0;
    const double Ld = shape == 1 ? H / down : 10000.0;
    // Slopes steeper than 0.3 get the length of a 0.3 slope: a height of 60 with a rise of 0.5 has
    // a real length of 120 but an effective one of 200.
    double Le = up < 0.3 ? Lu : H / 0.3;
    if (H <= 0) Lu = Le = 10000.0;
    r.UpwLenCase[s][c] = float(Lu);
    r.DnwLenCase[s][c] = float(Ld);
    r.EffLenCase[s][c] = float(Le);
    // Distance from the upwind crest edge, negative on the upwind side of it.
    r.CrestXCase[s][c][0] = float(pos - upCrest);
    r.SaCase[s][c][0] = CaseAltitudeFactor(r, s, c, r.CrestXCase[s][c][0], shape0, float(site));
    // Comes last, because it reads the lines, altitudes, lengths and stage 0 values stored above.
    SectorCase(r, s, c);
  }
}

// The folder is joined as it stands, so TopoDataFolder has to end with a separator.
std::string CachePath(const TopographyState& t) { return t.TopoDataFolder + "Vault/" + t.Record.SiteID.str() + ".kwp"; }

}  // namespace

// ---------------------------------------------------------------- layout

std::string SerializeUdd(const TUDDRecord& record) {
  Writer w;
  const std::string& id = record.SiteID.str();
  w.Byte(std::uint8_t(id.size()));
  // The identifier always takes nine bytes, its length and eight characters padded with zeros, so
  // the fields after it keep their place.
  for (std::size_t k = 0; k < 8; ++k) w.Byte(k < id.size() ? std::uint8_t(id[k]) : 0);
  // Fields walks over references it could write to, as reading needs, so the constant record is
  // copied first.
  TUDDRecord copy = record;
  Fields<Writer, TUDDRecord>(
      w, copy, [](Writer& io, float& v) { io.Real(v); }, [](Writer& io, std::uint8_t& v) { io.Byte(v); });
  w.Int16(record.TopoClass);
  return w.bytes;
}

bool DeserializeUdd(const std::string& bytes, TUDDRecord& record) {
  if (bytes.size() != kUddRecordSize) return false;
  // Filled apart and assigned at the end: a false return leaves the caller's record as it was.
  TUDDRecord r;
  Reader rd(bytes);
  // A damaged length byte is held to 8, and all eight characters are consumed whatever the length,
  // so the fields that follow stay aligned.
  const std::size_t length = std::min<std::size_t>(rd.Byte(), 8);
  std::string id;
  for (std::size_t k = 0; k < 8; ++k) {
    const char ch = char(rd.Byte());
    if (k < length) id.push_back(ch);
  }
  r.SiteID = id;
  Fields<Reader, TUDDRecord>(
      rd, r, [](Reader& io, float& v) { v = io.Real(); }, [](Reader& io, std::uint8_t& v) { v = io.Byte(); });
  r.TopoClass = rd.Int16();
  record = r;
  return true;
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
double RoundHalfEven(double x) {
  const double f = std::floor(x);
  const double d = x - f;
  if (d < 0.5) return f;
  if (d > 0.5) return f + 1;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// From steps of 100 m to cells of 200 m: 37 is 18.5 cells and gives 18, while 7 is 3.5 and gives
// 4.
int WindowOffset(int units100FromGridPoint) { return int(RoundHalfEven(units100FromGridPoint / 2.0)); }

// ---------------------------------------------------------------- heights

namespace {
bool TerrainFailure(std::uint16_t code, const std::string& message) {
  MapFailure(code, message);
  return false;
}
}  // namespace

bool LoadHeightBlock(int c, int r, HeightBlock& block) {
  // Zero is sea level, so a cell without a tile needs no further work. After a failure the block
  // may be partly filled and must not be used.
  for (auto& row : block) row.fill(0.0f);
  Engine().ErrorCode = 0;
  const std::string path = Engine().DataFolder + kTerrainHeightFile;
  // The reader for outside files: a FIFO or a device in the file's place is
  // refused at once, never waited on.
  std::unique_ptr<platform::RegularFile> file;
  try {
    file = std::make_unique<platform::RegularFile>(path);
  } catch (const platform::FileError& e) {
    if (e.Number() == ENOENT) return TerrainFailure(23, "LoadHeightBlock: Path not found - " + path);
    return TerrainFailure(24, "LoadHeightBlock: Failed read from " + path);
  }
  std::vector<char> buffer(kTerrainRecord);
  // Record 1 is the index, and tile numbers are record numbers in the same file. That leaves 0
  // free to mean no tile, and makes 1 an error where a tile is expected.
  auto read = [&](std::size_t record) {
    try {
      return file->ReadAt(std::uint64_t(kTerrainRecord) * record, buffer.data(), kTerrainRecord);
    } catch (const platform::FileError&) {
      return false;
    }
  };
  if (!read(1)) return TerrainFailure(24, "LoadHeightBlock: Failed read from " + path);
  // Copied out of the buffer because each tile is read into that same buffer afterwards.
  std::vector<std::uint16_t> index(53 * 100);
  for (std::size_t k = 0; k < index.size(); ++k)
    index[k] = std::uint16_t(std::uint8_t(buffer[2 * k]) | std::uint8_t(buffer[2 * k + 1]) << 8);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      const int ce = c - 1 + i, cn = r - 1 + j;
      // A cell outside the covered squares is sea, like a cell without a tile.
      const std::uint8_t square = SquareAt(FloorDiv(ce, 10), FloorDiv(cn, 10));
      if (square == kNoSquare) continue;
      // A hundred entries per square, easting first: the cell 3 across and 7 up within its square
      // is entry 100 * square + 37. FloorDiv keeps both parts within 0..9 for negative cells too.
      const int entry = 100 * square + 10 * (ce - 10 * FloorDiv(ce, 10)) + (cn - 10 * FloorDiv(cn, 10));
      const std::uint16_t tile = index[std::size_t(entry)];
      if (tile == 0) continue;
      if (tile == 1 || !read(tile)) return TerrainFailure(24, "LoadHeightBlock: Failed read from " + path);
      for (int a = 0; a < 50; ++a)
        for (int b = 0; b < 50; ++b) {
          std::uint32_t u = 0;
          for (int k = 0; k < 4; ++k) u |= std::uint32_t(std::uint8_t(buffer[4 * std::size_t(50 * a + b) + k])) << (8 * k);
          float v;
          std::memcpy(&v, &u, 4);
          // Written as a negated range so that a value that is not a number is refused as well.
          if (!(v >= kLowestGround && v <= kHighestGround)) {
            InvalidMapValue("LoadHeightBlock", path);
            return false;
          }
          block[std::size_t(50 * i + a)][std::size_t(50 * j + b)] = v;
        }
    }
  return true;
}

bool LoadHeightWindow(int E, int N, HeightWindow& window) {
  // Positions are in units of 100 m, so this is the nearest corner shared by four 10 km tiles. For
  // 5237 it is 52, with an offset of 18 cells.
  const int c = int(RoundHalfEven(E / 100.0)), r = int(RoundHalfEven(N / 100.0));
  HeightBlock block;
  if (!LoadHeightBlock(c, r, block)) return false;
  const int dx = WindowOffset(E - 100 * c), dy = WindowOffset(N - 100 * r);
  // The offset is at most 25 cells either way, so the indexes run from 50 - 25 - 25 = 0 to 50 + 25
  // + 24 = 99 and never leave the block.
  for (int u = -25; u < 25; ++u)
    for (int v = -25; v < 25; ++v)
      window[std::size_t(25 + u)][std::size_t(25 + v)] = block[std::size_t(50 + dx + u)][std::size_t(50 + dy + v)];
  return true;
}

// ---------------------------------------------------------------- analysis

void AnalyseWindow(const HeightWindow& window, TUDDRecord& r) {
  double sum[kSectors][6] = {}, count[kSectors][6] = {};
  for (int u = -8; u <= 8; ++u)
    for (int v = -8; v <= 8; ++v) {
      // The ring is the distance from the site in whole cells, so ring 5 lies about 1000 m out.
      const int ring = int(RoundHalfEven(std::sqrt(double(u * u + v * v))));
      if (ring > 5) continue;
      // Turns the mathematical angle into a compass bearing. A cell due east has bearing 90 and
      // falls in sector 3. Sectors are 30 degrees wide and centred on their bearing, so 350 counts
      // as sector 0.
      int b = 90 - int(RoundHalfEven(std::atan2(double(v), double(u)) * 180 / std::numbers::pi));
      if (b < 0) b += 360;
      const int sector = ((b + 15) / 30) % 12;
      sum[sector][ring] += std::trunc(window[std::size_t(25 + u)][std::size_t(25 + v)]);
      count[sector][ring] += 1;
    }
  // The centre cell has no direction; its angle comes out as 0, which puts it in sector 3. It is
  // shared with all sectors so that none divides by a count of 0.
  for (int s = 0; s < kSectors; ++s) {
    sum[s][0] = sum[3][0];
    count[s][0] = count[3][0];
  }
  // Ring 1 has only eight cells, and none of them falls in these four sectors. They take the sum
  // of both neighbours; without this their average would be 0 over 0.
  for (int s : {1, 4, 7, 10}) {
    sum[s][1] = sum[s - 1][1] + sum[s + 1][1];
    count[s][1] = count[s - 1][1] + count[s + 1][1];
  }
  for (int s = 0; s < kSectors; ++s) {
    const int opposite = (s + 6) % 12;
    r.Profile[s][5] = float(sum[s][0] / count[s][0]);
    for (int j = 1; j <= 5; ++j) {
      r.Profile[s][5 - j] = float(sum[s][j] / count[s][j]);
      // What lies downwind of one sector is the ground of the sector opposite.
      r.Profile[s][5 + j] = float(sum[opposite][j] / count[opposite][j]);
    }
  }
  for (int s = 0; s < kSectors; ++s) AnalyseSector(r, s);
}

void SectorCase(TUDDRecord& r, int s, int c) {
  const double range = r.Range;
  const double upBase = r.SlopeLines[s][0 + c], upCrest = r.SlopeLines[s][2 + c];
  const double downCrest = r.SlopeLines[s][4 + c], downBase = r.SlopeLines[s][6 + c];
  const double base = r.BaseAltCase[s][c], crest = r.CrestAltCase[s][c];
  // True when even the downwind crest edge lies further upwind than the site can be moved. The
  // worst place is then sought on the lee slope, otherwise at the upwind edge.
  const bool crestUpwind = downCrest < -range;
  const int shape = r.ShapeCase[s][c][0] == 2 ? 2 : crestUpwind ? 1 : 2;
  r.ShapeCase[s][c][1] = std::uint8_t(shape);
  const double m = crestUpwind ? downCrest : upCrest;
  // The site moves to that edge or as far towards it as the range allows. With the edge at 300 and
  // a range of 100 it stops at 100, where a slope from 20 to 80 starting at 0 gives altitude 40.
  const double v = std::fabs(m) <= range ? m : std::copysign(range, m);
  double alt = base;
  // The later tests overrule the earlier ones, which matters where a missing rise has both its
  // ends at 0. The strict comparisons of the last two also keep their divisors from being 0.
  if (v <= upBase || v >= downBase) alt = base;
  if (v >= upCrest && v <= downCrest) alt = crest;
  if (v > upBase && v < upCrest) alt = base + (crest - base) * (v - upBase) / (upCrest - upBase);
  if (v > downCrest && v < downBase) alt = crest - (crest - base) * (v - downCrest) / (downBase - downCrest);
  r.SitePosCase[s][c][1] = float(v);
  r.SiteAltCase[s][c][1] = float(alt);
  r.CrestXCase[s][c][1] = float(v - upCrest);
  // The floor is the site's real altitude from stage 0, not the moved one, so stage 0 must be in
  // place before this runs.
  r.SaCase[s][c][1] = CaseAltitudeFactor(r, s, c, r.CrestXCase[s][c][1], shape, r.SiteAltCase[s][c][0]);
}

void AltitudeRange(TUDDRecord& r) {
  // One ring more than the range covers, at most 5: a range of 300 takes rings 1 and 2. Only the
  // downwind half is read, since the twelve sectors together cover every direction that way.
  const int n = std::min(int(r.Range / 200) + 1, 5);
  float hi = r.Profile[0][5], lo = r.Profile[0][5];
  for (int s = 0; s < kSectors; ++s)
    for (int j = 0; j <= n; ++j) {
      hi = std::max(hi, r.Profile[s][std::size_t(5 + j)]);
      lo = std::min(lo, r.Profile[s][std::size_t(5 + j)]);
    }
  r.MaxAlt = hi;
  r.MinAlt = lo;
}

void ClassifyTopography(TUDDRecord& r, float saMax, float saMin) {
  int count = 0;
  for (int s = 0; s < kSectors; ++s) {
    // Compares the factor of the far case with that of the near one. A sector outside the bounds
    // is marked wide, and ApplyTopography then takes its far case. The class grows with the number
    // of such sectors: none, up to 3, up to 6, more.
    const float ratio = r.SaCase[s][1][1] / r.SaCase[s][0][1];
    const bool wide = ratio > saMax || ratio < saMin;
    r.WideCase[s] = wide ? 1 : 0;
    if (wide) ++count;
  }
  r.TopoClass = std::int16_t(count == 0 ? 1 : count <= 3 ? 2 : count <= 6 ? 3 : 4);
}

// ---------------------------------------------------------------- unit

int RunTopography(const std::string& siteID, float range) {
  TopographyState& t = Topo();
  const std::string id = siteID.substr(0, 8);
  std::uint8_t square;
  std::int16_t easting, northing;
  // A reference that does not parse leaves the record of the last site.
  const int parsed = ParseNGR(siteID, square, easting, northing);
  if (parsed != 0) return parsed;
  t.Record.Range = range;
  // Set before the cache is looked up, because the file's path is built from this identifier and
  // ReadTopoCache compares the file's own with it.
  t.Record.SiteID = id;
  t.CacheDamaged = false;
  if (TopoCacheExists()) {
    if (ReadTopoCache()) {
      t.FromCache = true;
      // A cached site is not analysed again; a failed re-evaluation leaves
      // the stored stages as they were read.
      RecomputeTopography(range);
      return 0;
    }
    // A cache that cannot be read (empty, cut short, values no analysis
    // gives) is treated as absent: the site is analysed again and the cache
    // rewritten, instead of every later build of the site failing on it.
    t.CacheDamaged = true;
  }
  t.FromCache = false;
  int result = 0;
  TUDDRecord r;
  r.SiteID = id;
  r.Range = range;
  try {
    HeightWindow window;
    // Origins are given in squares of 100 km, which is 1000 units of 100 m.
    const int E = 1000 * SquareOrigin[square].e + easting, N = 1000 * SquareOrigin[square].n + northing;
    if (!LoadHeightWindow(E, N, window)) throw std::runtime_error("terrain heights unreadable");
    AnalyseWindow(window, r);
  } catch (...) {
    // The record keeps what was analysed so far; with result 1 no caller
    // applies it and it is never cached.
    result = 1;
  }
  t.Record = r;
  AltitudeRange(t.Record);
  ClassifyTopography(t.Record, t.SaMax, t.SaMin);
  // Result 4 means the analysis is complete and held in the record, but could not be stored.
  if (result == 0 && !WriteTopoCache()) result = 4;
  return result;
}

// Repeats only what depends on the range, from the stored lines and stage 0 values, so it needs no
// terrain file. Returns 2 when no site is held and 1 when the work failed.
int RecomputeTopography(float range) {
  TopographyState& t = Topo();
  t.Record.Range = range;
  if (t.Record.SiteID == "NullSite") return 2;
  try {
    for (int s = 0; s < kSectors; ++s)
      for (int c = 0; c < 2; ++c) SectorCase(t.Record, s, c);
    AltitudeRange(t.Record);
    ClassifyTopography(t.Record, t.SaMax, t.SaMin);
  } catch (...) {
    return 1;
  }
  return 0;
}

void ApplyTopography(TSiteRecord& site) {
  const TUDDRecord& r = Topo().Record;
  // A site on land below the sea stands at sea level: no site altitude lies
  // below 0, and its altitude factor is the sea's either way.
  const float top = std::max(r.MaxAlt, 0.0f);
  const double hi = RoundHalfEven(top), lo = RoundHalfEven(r.MinAlt);
  // Tested before the first assignment, so a throw leaves the site whole; the wizard's altitude
  // step counts on this. The negated form also catches values that are not numbers.
  if (!(hi >= -32768 && hi <= 32767 && lo >= -32768 && lo <= 32767))
    throw std::out_of_range("site altitude out of range");
  site.SiteAlt = top;
  site.SiteHi = std::int16_t(hi);
  site.SiteLo = std::int16_t(lo);
  for (int s = 0; s < kSectors; ++s) {
    const int c = r.WideCase[s] ? 1 : 0;
    site.CrestHt[s] = r.CrestHtCase[s][c];
    // The crest distance comes from stage 1, the worst place within the range, while the other
    // rows do not depend on the stage.
    site.CrestX[s] = r.CrestXCase[s][c][1];
    site.UpwLen[s] = r.UpwLenCase[s][c];
    site.DnwLen[s] = r.DnwLenCase[s][c];
    site.BaseAlt[s] = r.BaseAltCase[s][c];
  }
  // A copy of what was just written. KnownSiteRange compares the rows with it exactly, so a single
  // edited value is enough for the range to be no longer named.
  site.TopoSource = {r.Range, site.CrestHt, site.CrestX, site.UpwLen, site.DnwLen, site.BaseAlt};
}

std::optional<int> KnownSiteRange(const TSiteRecord& site) {
  const TopographySource& from = site.TopoSource;
  if (!(from.Range >= 0)) return std::nullopt;
  if (from.CrestHt != site.CrestHt || from.CrestX != site.CrestX || from.UpwLen != site.UpwLen ||
      from.DnwLen != site.DnwLen || from.BaseAlt != site.BaseAlt)
    return std::nullopt;
  return int(RoundHalfEven(from.Range));
}

int RecomputeForSiteRange() {
  // A record already evaluated for this range is left as it is.
  if (Topo().Record.Range == float(GetSiteRange())) return 0;
  return RecomputeTopography(float(GetSiteRange()));
}

void SetSaBounds(float max, float min) {
  Topo().SaMax = max;
  Topo().SaMin = min;
}

std::int32_t GetSiteRange() { return Topo().SiteRangeValue; }

// Keeps the range within the limits ReadTopoCache demands of a stored record.
void SetSiteRange(std::int32_t v) { Topo().SiteRangeValue = std::clamp(v, 0, kMaxSiteRange); }

// ---------------------------------------------------------------- cache

std::string TopoCachePath() { return CachePath(Topo()); }

namespace {
// A cache file exists only for a site named by a grid reference in a data
// folder: a site identifier read from a file must not steer the path.
bool CacheNamed() {
  const TopographyState& t = Topo();
  std::uint8_t square;
  std::int16_t easting, northing;
  return !t.TopoDataFolder.empty() && ParseNGR(t.Record.SiteID.str(), square, easting, northing) == 0;
}
}  // namespace

bool TopoCacheExists() {
  if (!CacheNamed()) return false;
  // With the error code passed in, a path that cannot be examined counts as no cache instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(TopoCachePath(), ec);
}

bool RecordValuesSound(const TUDDRecord& r) {
  // A value that is not a number fails both comparisons, so no separate test for it is needed
  // here.
  const auto height = [](float v) { return v >= kLowestGround && v <= kHighestGround; };
  const auto finite = [](float v) { return std::isfinite(v); };
  const auto all = [](const auto& rows, const auto& test) {
    for (const auto& row : rows)
      for (float v : row)
        if (!test(v)) return false;
    return true;
  };
  const auto allStages = [&](const PerStage<float>& values, const auto& test) {
    for (const auto& sector : values)
      if (!all(sector, test)) return false;
    return true;
  };
  const auto crestHeight = [](float v) { return v >= 0 && v <= kHighestGround - kLowestGround; };
  // Slopes as the calculation takes them: the analysis gives a downwind
  // one of 0 for a feature without one, never an upwind or effective one.
  const auto length = [](float v) { return LimitsOf(SiteValue::UpwindLength).Hold(v); };
  const auto lengthOrNone = [](float v) { return LimitsOf(SiteValue::DownwindLength).Hold(v); };
  return height(r.MaxAlt) && height(r.MinAlt) && all(r.Profile, height) && all(r.HillProfile, height) &&
         all(r.BaseAltCase, height) && all(r.CrestAltCase, height) && allStages(r.SiteAltCase, height) &&
         all(r.CrestHtCase, crestHeight) && all(r.SlopeLines, finite) && allStages(r.SitePosCase, finite) &&
         allStages(r.SaCase, finite) && allStages(r.CrestXCase, finite) && all(r.UpwLenCase, length) &&
         all(r.DnwLenCase, lengthOrNone) && all(r.EffLenCase, length);
}

bool ReadTopoCache() {
  if (!CacheNamed()) return false;
  try {
    // Read into a local record, so the one in use is replaced only after every check has passed.
    TUDDRecord r;
    if (!DeserializeUdd(platform::ReadWholeFile(TopoCachePath()), r)) return false;
    // Every analysis runs for a site range of 0..kMaxSiteRange; a record
    // with any other would pass it on to the next site's analysis.
    if (!(r.Range >= 0 && r.Range <= float(kMaxSiteRange))) return false;
    // Values no analysis gives (a height of 1e6 m, a base altitude of
    // 1e30) would be applied to the site or refused by every build.
    if (!RecordValuesSound(r)) return false;
    // The file of one site holds that site's record, never another's.
    if (r.SiteID.str() != Topo().Record.SiteID.str()) return false;
    Topo().Record = r;
    return true;
  } catch (...) {
    return false;
  }
}

bool WriteTopoCache() {
  // No data folder yet: never a cache in the working directory.
  if (!CacheNamed()) return false;
  try {
    const std::string path = TopoCachePath();
    std::error_code ec;
    // A failure here is ignored on purpose: if the folder is missing, the write that follows fails
    // and gives the false result.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    platform::WriteFileAtomically(path, SerializeUdd(Topo().Record));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace windengine
