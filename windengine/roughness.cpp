/*
 * Turns category maps around a site into lists of roughness segments for each wind sector. A
 * RoughnessAnalysis owns the near and far maps and a stage counter. Its stages average each map
 * into ring profiles, merge the two profiles into segments and then thin those out. Profiles,
 * segments and status live in the one shared RoughnessState, so runs must not overlap, and a stage
 * works on what the stages before it left there. getGBfetches drives a run, in a window or
 * silently, and copies the segments out when the result is 1.
 */
#include "windengine/roughness.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/ui_services.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"
#include "windengine/ngr.h"

namespace windengine {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounding of the original's Round: halves to even.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Holds the registered window in a function-local static, so it is constructed at first use
// whatever the order of static initialisation. Until one is registered it is an empty function,
// which tests false.
RoughnessWindow& WindowHook() {
  static RoughnessWindow window;
  return window;
}

// Sectors are 30 degrees wide, centred on multiples of 30 and numbered clockwise from +dy. The
// angle from the dy axis is folded into one quadrant and then mirrored: dx = 10, dy = -10 gives 45
// degrees, (45 + 15) / 30 = 2, and 6 - 2 = sector 4. The point (0, 0) has no direction and would
// give 9, so the caller leaves it out.
int SectorOf(int dx, int dy) {
  if (dy == 0) return dx > 0 ? 3 : 9;
  if (dx == 0) return dy > 0 ? 0 : 6;
  const int a = RoundEven(std::atan(double(std::abs(dx)) / std::abs(dy)) * 180.0 / kPi);
  int s = (a + 15) / 30;
  if (dx > 0 && dy < 0) s = 6 - s;
  else if (dx < 0 && dy < 0) s = s + 6;
  else if (dx < 0 && dy > 0) s = 12 - s;
  // Just left of +dy the mirroring gives 12 - 0 = 12, which is sector 0 again.
  return s == 12 ? 0 : s;
}

}  // namespace

RoughnessState& Roughness() { return Engine().Roughness; }

void SetAutoSite(bool flag) { Roughness().AutoSite = flag; }
// The lower limit lets ReduceChanges finish: DiscardChanges can bring a sector down to 2 changes
// but no further, so a limit below 3 might not be reached. Clamping comes before the cast so that
// a large n cannot wrap.
void SetMaxChanges(int n) { Roughness().MaxChanges = static_cast<std::uint8_t>(std::clamp(n, 3, 50)); }
void SetTick(int ms) { Roughness().Tick = static_cast<std::uint16_t>(std::clamp(ms, 0, 65535)); }

// ---------------------------------------------------------------- steps

bool FromDigits(KmTile& map) {
  for (auto& row : map)
    for (auto& cell : row) {
      const std::uint8_t category = CategoryOfByte(cell);
      if (category == kNoCategory) return false;
      cell = category;
    }
  return true;
}

void ToDigits(KmTile& map) {
  for (auto& row : map)
    for (auto& cell : row) cell = static_cast<std::uint8_t>('0' + cell);
}

// Sums the cells by sector and rounded distance from (50, 50), then divides by the counts. Ring 0
// is the site cell itself, shared by all sectors, and corner cells that round beyond 50 are left
// out. A ring with no cell in a sector reads as 0.
RingProfile RingProfileOf(const KmTile& numbers) {
  std::array<std::array<int, kRings>, kSectors> sum{}, count{};
  for (int row = 0; row < 100; ++row)
    for (int col = 0; col < 100; ++col) {
      const int dx = col - 50, dy = row - 50;
      const int ring = RoundEven(std::sqrt(double(dx * dx + dy * dy)));
      if (ring < 1 || ring > 50) continue;
      const int value = numbers[std::size_t(row)][std::size_t(col)];
      const int s = SectorOf(dx, dy);
      sum[std::size_t(s)][std::size_t(ring)] += value;
      ++count[std::size_t(s)][std::size_t(ring)];
      // A cell on a diagonal counts in both sectors it touches.
      if (std::abs(dx) == std::abs(dy)) {
        // SectorOf puts a 45-degree cell in the sector nearer the dx axis, and this finds the one
        // on the other side. Ring 1 depends on it: its cells are the four on the axes and the four
        // diagonals, so sectors 1, 5, 7 and 11 would otherwise have no cell there and read 0.
        int other = -1;
        if (s == 2) other = 1;
        else if (s == 4) other = 5;
        else if (s == 8) other = 7;
        else if (s == 10) other = 11;
        if (other >= 0) {
          sum[std::size_t(other)][std::size_t(ring)] += value;
          ++count[std::size_t(other)][std::size_t(ring)];
        }
      }
    }
  RingProfile p{};
  const float centre = numbers[50][50];
  for (int s = 0; s < kSectors; ++s) {
    auto& P = p[std::size_t(s)];
    P[0] = centre;
    for (int r = 1; r < kRings; ++r) {
      const int n = count[std::size_t(s)][std::size_t(r)];
      P[std::size_t(r)] = n ? float(sum[std::size_t(s)][std::size_t(r)]) / float(n) : 0.0f;
    }
    // Each step uses the values as they were before it: in increasing ring
    // order the rings ahead are still unsmoothed.
    for (int r = 10; r <= 19; ++r) P[std::size_t(r)] = (P[std::size_t(r)] + P[std::size_t(r + 1)]) / 2;
    // The weights 1, 2, 1 reach two rings ahead, so 48 is the last ring that can be smoothed, and
    // rings 49 and 50 keep their plain means.
    for (int r = 20; r <= 48; ++r)
      P[std::size_t(r)] = (P[std::size_t(r)] + 2 * P[std::size_t(r + 1)] + P[std::size_t(r + 2)]) / 4;
  }
  return p;
}

// Adds up 1-km cells from the 5 x 5 block of squares around the site's own, each output cell
// taking 4 x 4 of them. The map is zeroed first and written after all squares are summed, so a
// failure on the way leaves it all zero bytes. e and n are expected in 0..99.
bool FarFieldMap(KmTile& map, int square, int e, int n) {
  for (auto& row : map) row.fill(0);
  auto national = std::make_unique<NationalCategoryMap>();
  if (!UK10Cat(*national)) return false;
  if (square < 0 || square >= kSquareCount) return false;
  const int x0 = SquareOrigin[std::size_t(square)].e, y0 = SquareOrigin[std::size_t(square)].n;
  std::array<std::array<int, 100>, 100> sum{};
  auto tile = std::make_unique<KmTile>();
  for (int X = x0 - 2; X <= x0 + 2; ++X)
    for (int Y = y0 - 2; Y <= y0 + 2; ++Y) {
      const std::uint8_t sq = SquareAt(X, Y);
      // A covered square whose tile cannot be read takes the 10-km map, as
      // an uncovered one does, never what the buffer last held; a tile that
      // is there but damaged (code 10) fails the map.
      const bool read = sq != kNoSquare && GBCkmBytes(*tile, 0, sq);
      if (sq != kNoSquare && !read && Engine().ErrorCode == 10) return false;
      if (!read) {
        // The substitute is written as characters because FromDigits converts the tile next,
        // whichever source it came from. One 10-km cell fills a 10 x 10 block, and squares with Y
        // above 12 take category 0 without consulting the 10-km map.
        for (int y = 0; y < 100; ++y)
          for (int x = 0; x < 100; ++x)
            (*tile)[std::size_t(y)][std::size_t(x)] =
                Y <= 12 ? UK10CatCell(*national, 10 * X + x / 10, 10 * Y + y / 10) : std::uint8_t('0');
      }
      if (!FromDigits(*tile)) return false;
      // Trims the outer squares so that exactly 400 km are covered. With e = 30 the first square
      // gives columns 30..99 and the last 0..29; with e = 0 the last gives none.
      const int colFrom = X == x0 - 2 ? e : 0, colTo = X == x0 + 2 ? e - 1 : 99;
      const int rowFrom = Y == y0 - 2 ? n : 0, rowTo = Y == y0 + 2 ? n - 1 : 99;
      for (int row = rowFrom; row <= rowTo; ++row)
        for (int col = colFrom; col <= colTo; ++col) {
          // Shifts the site to 200 km from the edge, so its column e lands in cell 200 / 4 = 50,
          // the centre RingProfileOf expects. With e = 30 the extremes are 0 / 4 = 0 and 399 / 4 =
          // 99, inside the map.
          const int oc = (col + 100 * (X - x0) - e + 200) / 4;
          const int orow = (row + 100 * (Y - y0) - n + 200) / 4;
          sum[std::size_t(orow)][std::size_t(oc)] += (*tile)[std::size_t(row)][std::size_t(col)];
        }
    }
  for (int row = 0; row < 100; ++row)
    for (int col = 0; col < 100; ++col)
      map[std::size_t(row)][std::size_t(col)] =
          static_cast<std::uint8_t>('0' + RoundEven(sum[std::size_t(row)][std::size_t(col)] / 16.0));
  return true;
}

// Walks outwards and closes a segment wherever the rounded category changes. If the near profile
// rounds to 3, 3, 4 and stays at 4, and far ring 20 turns to 1, the segments are 3 to 1.5 km, 4 to
// 78 km and 1 to 200 km, with a ChangeCount of 2.
void CombineChanges(int s) {
  RoughnessState& r = Roughness();
  auto& C = r.ChangeCats[std::size_t(s)];
  auto& D = r.ChangeDists[std::size_t(s)];
  C.fill(0);
  D.fill(200.0f);
  int cur = RoundEven(r.NearProfile[std::size_t(s)][0]);
  int n = 0;
  for (int i = 0; i < kRings; ++i) {
    const int v = RoundEven(r.NearProfile[std::size_t(s)][std::size_t(i)]);
    if (v == cur) continue;
    C[std::size_t(n)] = std::uint8_t(cur);
    D[std::size_t(n)] = float(i) - 0.5f;
    ++n;
    cur = v;
    if (n > 50) {
      ReportError("Too many near field changes in sector " + std::to_string(s));
      r.ChangeCount[std::size_t(s)] = 50;
      D[50] = 200.0f;  // the last segment still reaches the far field
      return;
    }
  }
  // Far rings are 4 km apart, so the edge before ring j lies at 4j - 2. Starting at 14 puts the
  // first possible far edge at 54 km, past the last near one at 49.5, which keeps the ends in
  // increasing order.
  for (int j = 14; j < kRings; ++j) {
    const int v = RoundEven(r.FarProfile[std::size_t(s)][std::size_t(j)]);
    if (v == cur) continue;
    C[std::size_t(n)] = std::uint8_t(cur);
    D[std::size_t(n)] = float(4 * j - 2);
    ++n;
    cur = v;
    // The arrays hold entries 0..50, so at 51 there is no slot left for the segment still open.
    if (n > 50) {
      platform::MsgBox("Too many far field changes in sector " + std::to_string(s));
      r.ChangeCount[std::size_t(s)] = 50;
      D[50] = 200.0f;
      return;
    }
  }
  C[std::size_t(n)] = std::uint8_t(cur);
  D[std::size_t(n)] = 200.0f;
  r.ChangeCount[std::size_t(s)] = std::uint8_t(n);
}

// Closes the gap by moving the later segments down one place. The preceding segment keeps its end,
// so the following one now starts there and absorbs the removed stretch. A sector's sole segment
// is not removed. Removing the last one leaves the end before it as it was, so a caller must
// already have set that to 200.
void RemoveSegment(int s, int b) {
  RoughnessState& r = Roughness();
  auto& C = r.ChangeCats[std::size_t(s)];
  auto& D = r.ChangeDists[std::size_t(s)];
  const int count = r.ChangeCount[std::size_t(s)];
  if (b < 0 || b > count || count == 0) return;
  for (int j = b; j < count; ++j) {
    C[std::size_t(j)] = C[std::size_t(j + 1)];
    D[std::size_t(j)] = D[std::size_t(j + 1)];
  }
  C[std::size_t(count)] = 0;
  D[std::size_t(count)] = 200.0f;
  r.ChangeCount[std::size_t(s)] = std::uint8_t(count - 1);
}

// Each pass takes the segment with the smallest length relative to its start, removes it and looks
// again, since the neighbours' lengths have changed. Every pass shortens the list, so the loop
// ends.
void DiscardChanges(int s, float threshold) {
  RoughnessState& r = Roughness();
  auto& C = r.ChangeCats[std::size_t(s)];
  auto& D = r.ChangeDists[std::size_t(s)];
  for (;;) {
    const int count = r.ChangeCount[std::size_t(s)];
    double best = threshold;
    int b = -1;
    // Ties keep the farthest; the first two segments and the last are kept.
    for (int j = count - 1; j >= 2; --j) {
      const double rel = (double(D[std::size_t(j)]) - D[std::size_t(j - 1)]) / D[std::size_t(j - 1)];
      if (rel < best) {
        best = rel;
        b = j;
      }
    }
    if (b < 0) return;
    const auto k = std::size_t(b);
    // With equal categories on both sides, dropping b and then b - 1 leaves one segment running
    // from the start of b - 1 to the end of b + 1. This also keeps the divisor of the fraction
    // below from being zero.
    if (C[k + 1] == C[k - 1]) {
      RemoveSegment(s, b);
      RemoveSegment(s, b - 1);
      continue;
    }
    // The boundary moves into segment b on a logarithmic scale; with a
    // category outside its neighbours' it may move beyond segment b.
    const double lo = std::log(double(D[k - 1])), hi = std::log(double(D[k]));
    // Shares segment b between its neighbours by how close its category is to each. For categories
    // 1, 2, 4 with b from 10 to 11 km the fraction is (2 - 4) / (1 - 4) = 2/3, and the edge moves
    // to 10 x 1.1^(2/3), about 10.66 km.
    const double fraction = (double(C[k]) - C[k + 1]) / (double(C[k - 1]) - C[k + 1]);
    const float moved = float(std::exp(lo + (hi - lo) * fraction));
    RemoveSegment(s, b);
    if (moved >= D[k]) {
      // Pushed past the end of the segment that followed: that segment is
      // taken in whole, so the edges stay in order.
      D[k - 1] = D[k];
      // After the first removal index b is the following segment. When it is the last, the line
      // above has already carried its 200 km end over.
      RemoveSegment(s, b);
    } else {
      D[k - 1] = moved;
    }
    // A category outside its neighbours' can also push the edge inwards, to or past the start of
    // segment b - 1, which then has no length left and goes.
    if (D[k - 1] <= D[k - 2]) RemoveSegment(s, b - 1);
  }
}

// Starts afresh at 0.2 for each sector. DiscardChanges works on the list the previous pass left,
// so raising the threshold continues the thinning.
void ReduceChanges(int s) {
  RoughnessState& r = Roughness();
  float threshold = 0.2f;
  do {
    DiscardChanges(s, threshold);
    threshold += 0.05f;
  } while (r.ChangeCount[std::size_t(s)] >= r.MaxChanges);
}

// ---------------------------------------------------------------- colours

MapRgb MapColour(int value, int kind) {
  switch (kind) {
    case 0:
      switch (value) {
        case 0: return {0, 0, 255};
        case 1: return {0, 255, 0};
        case 2: return {0, 128, 0};
        case 3: return {255, 0, 255};
        case 4: return {255, 0, 0};
        case 5: return {128, 0, 0};
        default: return {};
      }
    case 1: {
      struct Band {
        int upTo;
        MapRgb colour;
      };
      static constexpr Band bands[] = {
          {0, {0, 0, 255}},     {1, {0, 128, 0}},     {3, {0, 192, 0}},     {5, {0, 255, 0}},
          {7, {64, 255, 64}},   {10, {128, 255, 0}},  {12, {192, 255, 0}},  {15, {255, 255, 0}},
          {20, {255, 192, 0}},  {30, {255, 128, 0}},  {50, {255, 64, 0}},   {75, {255, 0, 0}},
          {100, {192, 0, 0}},   {255, {128, 0, 0}},
      };
      // Without this test a negative value would match the first band. The bands are searched in
      // ascending order, so 8 passes 7 and takes the colour of the band up to 10.
      if (value < 0) return {};
      for (const Band& band : bands)
        if (value <= band.upTo) return band.colour;
      return {};
    }
    case 2:
      if (value == 0) return {0, 0, 255};
      if (value >= 1 && value <= 3) return {0, 128, 0};
      if (value == 4 || value == 5) return {255, 0, 0};
      return {};
    default:
      return {};
  }
}

std::uint8_t MapValue(std::uint8_t byte, int kind) {
  // The cast wraps for a byte below the offset: 30 in kind 1 becomes 246, which MapColour puts in
  // its top band.
  return static_cast<std::uint8_t>(byte - (kind == 1 ? 40 : '0'));
}

// ---------------------------------------------------------------- the run

RoughnessAnalysis::RoughnessAnalysis(int square, int easting, int northing)
    : square_(square), easting_(easting), northing_(northing) {}

// Resets the status and the stage, so the same object can be run again. A failure or exception
// while building the map becomes status 10, and the following call of Next goes straight to the
// final step.
RoughStep RoughnessAnalysis::Open() {
  RoughnessState& r = Roughness();
  r.RoughStatus = 0;
  r.Square = std::uint8_t(square_);
  r.Easting = std::int16_t(easting_);
  r.Northing = std::int16_t(northing_);
  stage_ = 1;
  bool built = false;
  try {
    built = square_ >= 0 && square_ < kSquareCount && CentreCKmBytes(near_, 0, square_, SiteKmEast(), SiteKmNorth());
  } catch (...) {
    built = false;
  }
  RoughStep step{RoughEvent::NearMap, "Generating near-field roughness map", false, false};
  if (!built) {
    ReportError("GBCategu ; Failed to get near-field roughness");
    r.RoughStatus = 10;
    step.failed = true;
  }
  return step;
}

std::string RoughnessAnalysis::Announce() const {
  if (Roughness().RoughStatus != 0) return "";
  switch (stage_) {
    case 1: return "Computing near-field roughness changes";
    case 3: return "Generating far-field roughness map";
    case 4: return "Computing far-field roughness changes";
    case 6: return "Combining near- and far-field roughness changes";
    case 7: return "Discarding insignificant roughness changes";
    default: return "";
  }
}

// Runs one stage and moves on. The counter is advanced before the work, so a failing stage can
// override it. fail then calls Next again, which makes the failing call itself return the Finished
// step with the error text.
RoughStep RoughnessAnalysis::Next() {
  RoughnessState& r = Roughness();
  // A stage that fails reports, sets the status and leaves only the end.
  auto fail = [&](int status, const std::string& message) {
    ReportError(message);
    r.RoughStatus = std::int16_t(status);
    stage_ = kLastStage;
    return Next();
  };
  if (r.RoughStatus != 0 && stage_ < kLastStage) stage_ = kLastStage;
  const int stage = stage_++;
  try {
    switch (stage) {
      case 1:
        // Converts the map in place, so it can be done once per build. A bad byte throws to reach
        // the common handler below, which sets status 20.
        if (!FromDigits(near_)) throw std::runtime_error("category");
        r.NearProfile = RingProfileOf(near_);
        return {RoughEvent::NearRings, "Computing near-field roughness changes"};
      case 2:
        return {RoughEvent::NearProfile, "Displaying near-field roughness changes", true};
      case 3:
        if (!FarFieldMap(far_, square_, SiteKmEast(), SiteKmNorth()))
          return fail(40, "GBCategu : Error generating far-field roughness map");
        return {RoughEvent::FarMap, "Displaying far-field roughness map"};
      case 4:
        if (!FromDigits(far_)) throw std::runtime_error("category");
        r.FarProfile = RingProfileOf(far_);
        return {RoughEvent::FarRings, "Computing far-field roughness changes"};
      case 5:
        return {RoughEvent::FarProfile, "Displaying far-field roughness changes", true};
      case 6:
        for (int s = 0; s < kSectors; ++s) CombineChanges(s);
        return {RoughEvent::AllChanges, "Displaying all changes on logarithmic scale", true};
      case 7:
        for (int s = 0; s < kSectors; ++s) ReduceChanges(s);
        return {RoughEvent::SignificantChanges, "Displaying significant changes on logarithmic scale", true};
      default:
        stage_ = kLastStage + 1;
        if (r.RoughStatus != 0) return {RoughEvent::Finished, "ERROR : " + std::to_string(r.RoughStatus), true, true};
        return {RoughEvent::Finished, "Completed"};
    }
  } catch (...) {
    static const char* const messages[] = {
        "",
        "GBCategu ; Failed to compute near-field roughness changes",
        "GBCategu ; Failed to display near-field roughness changes",
        "GBCategu : Error generating far-field roughness map",
        "GBCategu : Error computing far-field roughness changes",
        "GBCategu : Error displaying far-field roughness changes",
        "GBCategu : Error displaying combined roughness changes",
        "GBCategu : Error discarding insignificant roughness changes",
    };
    // The status follows from the stage, 20 for stage 1 up to 80 for stage 7, in step with the 40
    // that stage 3 passes itself.
    return fail(10 + 10 * stage, messages[stage]);
  }
}

// Adding 1 here and 2 in Cancel keeps a failure apart from both good results: status 0 gives 1 or
// 2, while statuses from 10 up give at least 11.
int RoughnessAnalysis::Adopt() { return Roughness().RoughStatus + 1; }

int RoughnessAnalysis::Cancel() { return Roughness().RoughStatus + 2; }

// The step Open returns can be ignored, because its failure is held in the status and Next then
// finishes at once. A failure at status 40 comes back as 42.
int RunRoughnessUnattended(RoughnessAnalysis& analysis) {
  analysis.Open();
  while (!analysis.Finished()) analysis.Next();
  return analysis.Status() == 0 ? analysis.Adopt() : analysis.Cancel();
}

int RunRoughnessUnattended(int square, int easting, int northing) {
  RoughnessAnalysis analysis(square, easting, northing);
  return RunRoughnessUnattended(analysis);
}

void SetRoughnessWindow(RoughnessWindow window) { WindowHook() = std::move(window); }

// r refers to the shared state, so the copies below read what the run has just left there.
// ErrorCode is cleared on adopting and cancelling alike, so that a code set while maps were being
// read does not outlast the run.
std::int16_t getGBfetches(TFetchRecord& record, int square, int easting, int northing) {
  const RoughnessState& r = Roughness();
  RoughnessAnalysis analysis(square, easting, northing);
  // Unattended without pauses: nothing to see, so no window at all.
  const bool silent = (r.AutoSite && r.Tick == 0) || !WindowHook();
  const int result = silent ? RunRoughnessUnattended(analysis) : WindowHook()(analysis);
  if (result == 1) {
    record.Square = std::uint8_t(square);
    record.Easting = std::int16_t(easting);
    record.Northing = std::int16_t(northing);
    record.Counts = r.ChangeCount;
    record.Cats = r.ChangeCats;
    record.Ends = r.ChangeDists;
    Engine().ErrorCode = 0;
  } else if (result == 2) {
    Engine().ErrorCode = 0;
  } else {
    Engine().ErrorCode = std::uint16_t(result);
    ReportError("getGBfetches : Failed to fill fetch record");
  }
  return std::int16_t(result);
}

}  // namespace windengine
