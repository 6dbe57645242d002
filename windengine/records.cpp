#include "windengine/records.h"

#include <cmath>
#include <stdexcept>

#include "platform/ui_services.h"
#include "windengine/engine.h"
#include "windengine/errorsink.h"

namespace windengine {

std::string_view CutCharacters(std::string_view text, std::size_t n) {
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size() && count < n; ++count) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;  // continuation bytes
  }
  return text.substr(0, at);
}

const TSiteRecord& DefaultSite() {
  static const TSiteRecord site = [] {
    TSiteRecord r;
    r.SiteID = "SV000000";
    r.Title = "Default site";
    r.BaseV = 25.0f;
    r.ENukV = 26.5f;
    r.Risk = 0.02f;
    r.ObsSep.fill(100.0f);
    for (int s = 0; s < kSectors; ++s) {
      r.Categories[s].fill(0);
      r.Categories[s][0] = 2;
      r.Fetches[s].fill(200.0f);
      r.Fetches[s][0] = 1.0f;
    }
    r.UpwLen.fill(1000.0f);
    r.DnwLen.fill(1000.0f);
    return r;
  }();
  return site;
}

void PutSiteReference(TSiteRecord& site, std::string_view ref) {
  const ShortString<8> next(ref);
  if (next == site.SiteID) return;
  if (!site.PriorSiteID) site.PriorSiteID = site.SiteID.str();
  else if (*site.PriorSiteID == next.str()) site.PriorSiteID.reset();  // back to its own
  site.SiteID = next;
}

TerrainFault SectorTerrainFault(const TSiteRecord& site, int s) {
  const auto& categories = site.Categories[std::size_t(s)];
  const auto& fetches = site.Fetches[std::size_t(s)];
  for (int k = 0; k < kSteps; ++k)
    if (!IsCategory(categories[std::size_t(k)])) return {TerrainFault::Category, k};
  // The reader takes every fetch of the list as a number, also past the far field.
  for (int k = 0; k < kSteps; ++k)
    if (!std::isfinite(fetches[std::size_t(k)])) return {TerrainFault::NotANumber, k};
  float previous = 0;  // the site itself
  for (int k = 0; k < kSteps; ++k) {
    const float edge = fetches[std::size_t(k)];
    if (edge < previous) return {k == 0 ? TerrainFault::BelowZero : TerrainFault::BelowPrevious, k};
    if (IsFarField(edge)) return {};
    previous = edge;
  }
  return {TerrainFault::NoFarField, kSteps - 1};
}

bool ValidateSite(const TSiteRecord& site) {
  for (int s = 0; s < kSectors; ++s)
    if (SectorTerrainFault(site, s)) return false;
  return true;
}

void SectorDistances(TSectorDistances& dist, const TSiteRecord& site, int s) {
  std::array<int, kSteps> c{};
  std::array<float, kSteps> f{};
  for (int k = 0; k < kSteps; ++k) {
    const int cat = site.Categories[s][k];
    c[k] = cat == 1 || cat == 3 ? 2 : cat == 5 ? 4 : cat;
    f[k] = site.Fetches[s][k];
  }

  // Neighbouring steps of one kind become one step with the farther edge.
  // Bounded by the steps still unmerged, so a sector without a far-field
  // step ends at its last step instead of looping.
  int count = kSteps;
  int i = 0;
  do {
    if (c[i] == c[i + 1]) {
      for (int j = i; j < kSteps - 1; ++j) {
        c[j] = c[j + 1];
        f[j] = f[j + 1];
      }
      --count;
    } else {
      ++i;
    }
  } while (!IsFarField(f[i]) && i + 1 < count);

  float inTown = 0;
  if (c[0] == 4) {
    float d = f[0];
    int k = 0;
    while (true) {
      do ++k;
      while (k < 19 && c[k] != 4);
      if (k >= 19) break;
      const float gap = f[k - 1] - d, next = f[k] - f[k - 1];
      if (d >= gap && next >= gap) d = f[k];
      else break;
    }
    inTown = d;
  }
  dist.InTown[s] = inTown;

  float toSea = 0;
  if (c[0] != 0) {
    int k = 0;
    float d = 0;
    while (true) {
      do ++k;
      while (k < 18 && c[k] != 0);
      d = f[k - 1];
      if (k >= 18) break;
      const float sea = f[k] - d, land = f[k + 1] - f[k];
      if (!(d >= sea && land >= sea)) break;
    }
    toSea = d;
  }
  dist.ToSea[s] = toSea;

  auto stepOf = [&](float distance) {
    for (int k = 0; k < kSteps; ++k)
      if (distance - site.Fetches[s][k] <= 0.01f) return std::int16_t(k);
    return std::int16_t(kSteps - 1);
  };
  dist.FetchOfTown[s] = inTown == 0 ? std::int16_t(-1) : stepOf(inTown);
  dist.FetchBeforeSea[s] = site.Categories[s][0] == 0 ? std::int16_t(-1) : stepOf(toSea);
}

namespace {

// One sector's fetch steps with the edit operations of Updatedistances;
// every index is checked, a bad one raises like the original's range error.
struct SectorSteps {
  std::array<std::uint8_t, kSteps>& C;
  std::array<float, kSteps>& F;

  static void Check(int k) {
    if (k < 0 || k >= kSteps) throw std::out_of_range("fetch step");
  }
  void Delete(int k, bool beep = false) {
    Check(k);
    for (int j = k; j < kSteps - 1; ++j) {
      C[j] = C[j + 1];
      F[j] = F[j + 1];
    }
    if (beep && Engine().DGmode) platform::Ui().Beep();
  }
  void InsertFront(std::uint8_t category, float edge) { InsertAt(0, category, edge); }
  void InsertAt(int k, std::uint8_t category, float edge) {
    Check(k);
    for (int j = kSteps - 1; j > k; --j) {
      C[j] = C[j - 1];
      F[j] = F[j - 1];
    }
    C[k] = category;
    F[k] = edge;
  }
  float& Edge(int k) {
    Check(k);
    return F[k];
  }
  std::uint8_t Category(int k) const {
    Check(k);
    return C[k];
  }
};

}  // namespace

void Updatedistances(TSiteRecord& site, const TSectorDistances& dist, int s) {
  try {
    if (s < 0 || s >= kSectors) throw std::out_of_range("sector");
    SectorSteps st{site.Categories[s], site.Fetches[s]};
    int fbs = dist.FetchBeforeSea[s];
    int fot = dist.FetchOfTown[s];
    const float inTown = dist.InTown[s], toSea = dist.ToSea[s];
    // Each loop deletes a step per pass; at most a sector's worth of passes.
    constexpr int kMaxPasses = kSteps;

    if (inTown > 0.01f) {
      if (fot == -1) {
        st.InsertFront(4, inTown);
        ++fbs;
        fot = 0;
      } else {
        st.Edge(fot) = inTown;
      }
      for (int pass = 0; pass < kMaxPasses && fot + 1 < 19 && st.Edge(fot) >= st.Edge(fot + 1); ++pass) {
        st.Delete(fot + 1);
        --fbs;
      }
      while (fot > 0 && st.Edge(fot - 1) > inTown) {
        st.Delete(fot - 1, true);
        --fbs;
        --fot;
      }
      if (fot == 1) {
        st.Delete(0, true);
        --fbs;
        fot = 0;
      }
    } else {
      for (int pass = 0; pass < 19 && st.Category(0) > 3; ++pass) {
        st.Delete(0);
        --fbs;
      }
    }

    if (toSea > 0) {
      if (fbs == -1) {
        st.InsertFront(2, toSea);
        return;
      }
      // The step before the sea is the town itself (the land between them
      // ended inside the town): the country between town and sea is put
      // back rather than the town stretched to the sea.
      if (inTown > 0.01f && fbs == fot && toSea > inTown + 0.01f) {
        st.InsertAt(fbs + 1, 2, toSea);
        ++fbs;
      }
      st.Edge(fbs) = toSea;
      while (fbs > 0 && st.Edge(fbs - 1) >= st.Edge(fbs)) {
        st.Delete(fbs - 1, true);
        --fbs;
      }
      int j = fbs;
      for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (st.Edge(j + 1) > st.Edge(j) && st.Category(j + 1) == 0) break;
        if (j + 2 >= 19) break;
        st.Delete(j + 1);
        ++j;
      }
    } else {
      while (fbs >= 0) {
        st.Delete(0);
        --fbs;
      }
    }
  } catch (...) {
    ReportError("Updatedistances : Exception on sector " + std::to_string(s));
  }
}

}  // namespace windengine
