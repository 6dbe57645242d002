#include "windwizard/windbuilding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/ui_services.h"
#include "tests/support/test_env.h"

namespace {

using namespace windwizard;

template <typename T>
T At(const std::string& bytes, std::size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof(T));
  return v;
}

// Step-2 boxes of a roof type with eaves 6 m, span 20 m and the pitch.
Step2Boxes Boxes(int roofType, const char* pitch) {
  Step2Boxes b;
  b.roofType = roofType;
  b.H = "6";
  b.S = "20";
  b.Pitch = pitch;
  return b;
}

WindBuildingRecord Sample() {
  WindBuildingRecord r;
  r.RoofType = 4;
  r.GridRef.Set("TQ301802");
  r.ShowWizard = 1;
  r.Altitude = 12.5;
  r.BasicSpeed = 21.5;
  r.Length = 40;
  r.Span = 20;
  r.Pitch = 10;
  r.EavesHeight = 6;
  r.ApexHeight = 9.5;
  r.GableHeight = 9.5;
  r.DegreesToNorth = 30;
  r.CpiPos = 0.2;
  r.CpiNeg = -0.3;
  r.InternalVolume = 6000;
  r.ApplyFunnelling = -1;
  r.DomOpenRatio = 3;
  r.DomOpenFace = {0, 1, 0, 0};
  r.DomOpenDimA1 = 1.5;
  r.DcBuildingType = 3;
  r.DcCr = 0.1;
  r.SelectedFace = 2;
  r.DomOpenDimA2 = 4.25;
  r.DomOpenDimA4 = 7;
  r.FlatEavesStyle = 3;
  r.FlatParapetHeight = 1.2;
  r.GableParapets = 1;
  r.GableReturnCorners = -1;
  r.SideParapets = 1;
  r.SideParapetDimA = 8;
  r.FunnelGap = {5, 6, 7, 8};
  r.Funnelling = {-1, 0, 0, -1};
  return r;
}

TEST(WindBuildingFile, ByteExactLayoutAndReadBack) {
  const WindBuildingRecord r = Sample();
  const std::string bytes = SerializeWindBuilding(r);
  ASSERT_EQ(bytes.size(), 512u);
  EXPECT_EQ(At<std::int16_t>(bytes, 0), 4);
  EXPECT_EQ(bytes.substr(2, 8), "TQ301802");
  EXPECT_EQ(At<std::int16_t>(bytes, 10), 1);
  EXPECT_EQ(At<double>(bytes, 36), 12.5);
  EXPECT_EQ(At<double>(bytes, 44), 21.5);
  EXPECT_EQ(At<double>(bytes, 84), 9.5);
  EXPECT_EQ(At<double>(bytes, 128), 30.0);
  EXPECT_EQ(At<std::int16_t>(bytes, 160), -1);
  EXPECT_EQ(At<std::int16_t>(bytes, 162), 3);
  EXPECT_EQ(At<std::int16_t>(bytes, 166), 1);  // face 2
  EXPECT_EQ(At<double>(bytes, 172), 1.5);
  EXPECT_EQ(At<std::int16_t>(bytes, 180), 3);
  EXPECT_EQ(At<double>(bytes, 198), 0.1);
  EXPECT_EQ(At<std::int16_t>(bytes, 206), 2);
  EXPECT_EQ(At<double>(bytes, 208), 4.25);
  EXPECT_EQ(At<double>(bytes, 224), 7.0);
  EXPECT_EQ(At<std::int16_t>(bytes, 232), 3);
  EXPECT_EQ(At<double>(bytes, 234), 1.2);
  EXPECT_EQ(At<std::int16_t>(bytes, 258), 1);
  EXPECT_EQ(At<std::int16_t>(bytes, 276), -1);
  EXPECT_EQ(At<std::int16_t>(bytes, 286), 1);
  EXPECT_EQ(At<double>(bytes, 306), 8.0);
  EXPECT_EQ(At<double>(bytes, 314), 5.0);
  EXPECT_EQ(At<double>(bytes, 338), 8.0);
  EXPECT_EQ(At<std::int16_t>(bytes, 346), -1);
  EXPECT_EQ(At<std::int16_t>(bytes, 352), -1);
  EXPECT_EQ(bytes.substr(354), std::string(158, '\0'));  // never written
  const auto back = ParseWindBuilding(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, r);
  EXPECT_EQ(back->GridRef.Utf8(), "TQ301802");
  EXPECT_FALSE(ParseWindBuilding(bytes.substr(0, 511)));
  EXPECT_FALSE(ParseWindBuilding(bytes + "x"));
  // A blank record has zero bytes where the grid reference goes.
  EXPECT_EQ(SerializeWindBuilding({}), std::string(512, '\0'));
}

TEST(WindBuildingFile, ProposedNames) {
  struct Case {
    const char* windFile;
    const char* project;
    const char* proposed;
  };
  const Case cases[] = {
      {"", "C:\\Jobs\\J1.pxj", "C:\\Jobs\\J1.pxw"},
      {"", "C:\\My.Jobs\\J1.pxj", "C:\\My.Jobs\\J1.pxw"},  // the folder stays whole
      {"", "/home/eng/my.jobs/J1", "/home/eng/my.jobs/J1.pxw"},
      {"", "  /jobs/J2.pxj  ", "/jobs/J2.pxw"},
      {"", "", ""},
      {"/jobs/last.pxw", "/jobs/J1.pxj", "/jobs/last.pxw"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProposedParamsName(c.windFile, c.project), c.proposed) << c.project;
}

class WindFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindWizard();
    platform::SetUi(&ui);
    folder = testenv::TempDir() + "/pxw/";
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    platform::SetUi(nullptr);
    ResetWindWizard();
  }
  platform::ScriptedUi ui;
  std::string folder;
};

TEST_F(WindFileTest, SaveAsksBeforeReplacingAnotherFileAndLoadRefusesBadFiles) {
  Building() = Sample();
  ui.fileAnswers.push_back(folder + "one.pxw");
  ASSERT_TRUE(SaveParams(folder + "J1.pxj"));
  EXPECT_EQ(ui.fileRequests.back().fileName, folder + "J1.pxw");
  EXPECT_EQ(std::filesystem::file_size(folder + "one.pxw"), 512u);
  EXPECT_EQ(Wizard().WindFileName, folder + "one.pxw");
  // The same file again: no question. Another existing one: asked.
  ui.fileAnswers.push_back(folder + "one.pxw");
  EXPECT_TRUE(SaveParams(""));
  EXPECT_TRUE(ui.shown.empty());
  std::ofstream(folder + "other.pxw") << "keep me";
  ui.fileAnswers.push_back(folder + "other.pxw");
  ui.msgBoxAnswers.push_back(platform::ResultNo);
  EXPECT_FALSE(SaveParams(""));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(folder + "other.pxw"), 7u);
  EXPECT_FALSE(SaveParams(""));  // cancelled

  // Loading: a file of another length is refused and changes nothing.
  Building() = {};
  ui.fileAnswers.push_back(folder + "other.pxw");
  EXPECT_FALSE(LoadParams());
  EXPECT_EQ(ui.shown.back().title, "Error loading parameters");
  EXPECT_EQ(Building(), WindBuildingRecord{});
  EXPECT_EQ(Wizard().WindFileName, folder + "one.pxw");
  ui.fileAnswers.push_back(folder + "one.pxw");
  ASSERT_TRUE(LoadParams());
  EXPECT_EQ(Building(), Sample());
}

TEST(WindBoxes, DerivedHeightsByRoofType) {
  struct Case {
    int roofType;
    const char *pitch, *apex, *gable;
    const char *apexAfter, *gableAfter;
  };
  // Eaves 6 m, span 20 m.
  const Case cases[] = {
      {0, "10", "", "", "7.763", "7.763"},     // 6 + 10 tan 10
      {1, "-10", "", "", "6.000", "6.000"},    // negative pitch: the eaves
      {3, "10", "", "", "7.763", "6.000"},     // hipped: the gable is the eaves
      {4, "10", "", "", "9.527", "9.527"},     // monopitch: 6 + 20 tan 10
      {2, "3", "99", "99", "9.000", "9.000"},  // curved: always eaves + rise
      {0, "10", "8", "", "8", ""},             // an apex given ends it
  };
  for (const Case& c : cases) {
    Step2Boxes b = Boxes(c.roofType, c.pitch);
    b.RoofHeight = c.apex;
    b.GableHeight = c.gable;
    LeaveH(b);
    EXPECT_EQ(b.RoofHeight, c.apexAfter) << c.roofType << " " << c.pitch;
    EXPECT_EQ(b.GableHeight, c.gableAfter) << c.roofType << " " << c.pitch;
    EXPECT_EQ(b.Height, "6.000");
  }
}

// Derived heights follow the pitch, span and eaves they came from; a typed
// apex stays, and the gable derived from it follows that.
TEST(WindBoxes, DerivedHeightsFollowTheirInputs) {
  Step2Boxes b = Boxes(0, "10");
  LeaveH(b);
  ASSERT_EQ(b.RoofHeight, "7.763");
  struct Step {
    void (*leave)(Step2Boxes&);
    std::string Step2Boxes::*box;
    const char *text, *apexAfter, *gableAfter;
  };
  const Step steps[] = {
      {LeavePitch, &Step2Boxes::Pitch, "15", "8.679", "8.679"},  // 6 + 10 tan 15
      {LeaveS, &Step2Boxes::S, "30", "10.019", "10.019"},        // 6 + 15 tan 15
      {LeaveH, &Step2Boxes::H, "5", "9.019", "9.019"},           // 5 + 15 tan 15
  };
  for (const Step& st : steps) {
    b.*st.box = st.text;
    st.leave(b);
    EXPECT_EQ(b.RoofHeight, st.apexAfter) << st.text;
    EXPECT_EQ(b.GableHeight, st.gableAfter) << st.text;
  }
  b.RoofHeight = "12";
  b.roofHeightDerived = false;
  b.Pitch = "20";
  LeavePitch(b);
  EXPECT_EQ(b.RoofHeight, "12");
  EXPECT_EQ(b.GableHeight, "12");
  // A curved roof's rise left in the pitch box: the pitch typed after the
  // change of type gives the apex.
  Step2Boxes c = Boxes(2, "3");
  LeavePitch(c);
  c.roofType = 0;
  RederiveHeights(c);
  c.Pitch = "10";
  LeavePitch(c);
  EXPECT_EQ(c.RoofHeight, "7.763");
  EXPECT_EQ(c.GableHeight, "7.763");
}

// Eaves 6 m, span 20 m, pitch 10: the heights derived for one roof type
// follow a change of type; typed ones stay.
TEST(WindBoxes, DerivedHeightsFollowAChangeOfRoofType) {
  struct Case {
    int from, to;
    bool apexTyped, gableTyped;
    const char *apexAfter, *gableAfter;
  };
  const Case cases[] = {
      {0, 4, false, false, "9.527", "9.527"},  // 6 + 20 tan 10
      {4, 0, false, false, "7.763", "7.763"},  // 6 + 10 tan 10
      {0, 3, false, false, "7.763", "6.000"},  // hipped: the gable is the eaves
      {0, 4, true, false, "7.763", "7.763"},   // the typed apex stays, the gable is the apex
      {0, 4, false, true, "9.527", "7.763"},   // the typed gable stays
      {0, 1, false, false, "6.000", "6.000"},  // negative pitch (typed -10 then): the eaves
  };
  for (const Case& c : cases) {
    Step2Boxes b = Boxes(c.from, "10");
    LeaveH(b);
    EXPECT_TRUE(b.roofHeightDerived && b.gableHeightDerived);
    if (c.apexTyped) b.roofHeightDerived = false;
    if (c.gableTyped) b.gableHeightDerived = false;
    b.roofType = c.to;
    if (c.to == 1) b.Pitch = "-10";
    RederiveHeights(b);
    EXPECT_EQ(b.RoofHeight, c.apexAfter) << c.from << " to " << c.to;
    EXPECT_EQ(b.GableHeight, c.gableAfter) << c.from << " to " << c.to;
  }
  // Heights never derived are left alone, and a curved roof takes its from
  // the rise at step 2.
  Step2Boxes typed;
  typed.H = "6";
  typed.RoofHeight = "8";
  typed.roofType = 4;
  RederiveHeights(typed);
  EXPECT_EQ(typed.RoofHeight, "8");
  Step2Boxes curved;
  curved.roofType = 2;
  curved.H = "6";
  curved.Pitch = "3";
  LeavePitch(curved);
  EXPECT_TRUE(curved.roofHeightDerived && curved.gableHeightDerived);
}

TEST(WindBoxes, LeavingTheOtherBoxes) {
  EXPECT_EQ(LeaveDegreesToNorth("359.9"), "360");
  EXPECT_EQ(LeaveDegreesToNorth("360.5"), "0");
  EXPECT_EQ(LeaveDegreesToNorth("-10"), "0");
  EXPECT_EQ(LeaveCpiNeg("0.3"), "-0.30");
  EXPECT_EQ(LeaveCpiPos("abc"), "0.00");
  EXPECT_EQ(LeavePlain("12.34567"), "12.346");
  EXPECT_EQ(LeaveFlatAlt("45.6", 1), "46");
  EXPECT_EQ(LeaveFlatAlt("0.5", 3), "0.500");
  EXPECT_EQ(LeaveFlatAlt("what", 0), "what");
  ASSERT_TRUE(CpiPresetOf(3));
  EXPECT_EQ(CpiPresetOf(3)->neg, "-0.30");
  EXPECT_FALSE(CpiPresetOf(4));
  WindBuildingRecord r;
  r.MansardAngle = 45;
  r.EavesRadius = 1.5;
  EXPECT_EQ(FlatEavesBoxOf(1, r).label, "Mansard angle (deg.)");
  EXPECT_EQ(FlatEavesBoxOf(1, r).value, "45");
  EXPECT_EQ(FlatEavesBoxOf(2, r).value, "1.500");
  EXPECT_FALSE(FlatEavesBoxOf(0, r).visible);
  Step2Boxes curved;
  curved.roofType = 2;
  curved.H = "6";
  curved.RoofHeight = "8.5";
  LeaveRoofHeight(curved);
  EXPECT_EQ(curved.Pitch, "2.500");
  EXPECT_EQ(curved.GableHeight, "8.500");
  EXPECT_EQ(RoofTypeName(4), "Monopitch");
  EXPECT_EQ(RoofTypeName(6), "");
}

}  // namespace
