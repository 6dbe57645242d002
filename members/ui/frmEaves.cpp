#include "members/ui/frmEaves.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/numtext.h"
#include "shell/designresults.h"
#include "shell/modMain.h"
#include "shell/project.h"

namespace members {

using platform::SSPanel;
using platform::TextBox;
using purlins::X;

namespace {


// Calculator boxes on the drawing: caption, unit, tool tip, bounds and
// where the box stands (pixels on the drawing).
struct CalcBox {
  const char* caption;
  const char* unit;
  const char* tip;
  double upper;
  int x, y;
};
const CalcBox kCalcBoxes[8] = {
    {"Roof dead load", "kN/m \xC2\xB2", "Enter the unfactored roof load", 2, 8, 34},
    {"Roof live load", "kN/m \xC2\xB2", "Enter the unfactored roof load", 2, 8, 58},
    {"Wind load", "kN/m \xC2\xB2", "Enter the unfactored wind load", 2, 8, 82},
    {"Gutter self weight", "kN/m", "Enter the gutter self-weight", 0.5, 8, 106},
    {"Eaves beam to 1st purlin", "m.", "Enter the distance from the eaves beam to the first purlin", 3, 300, 34},
    {"Eaves beam to 1st rail", "m.", "Enter the distance from the eaves beam to the first rail", 3, 256, 286},
    // Between the extension lines, its unit clear of the dimension arrow.
    {"", "m.", "Enter the gutter height", 0.5, 2, 214},
    {"", "m.", "Enter the gutter width", 0.5, 96, 300},
};
constexpr int kBoxWidth = 56;
constexpr int kCaptionWidth = 132;

}  // namespace

// ---- The drawing ----

EavesDiagram::EavesDiagram(QWidget* parent) : QWidget(parent) {
  setObjectName("picDiagram");
  setFixedSize(sizeHint());
  setAccessibleName("Eaves beam loading calculator");
}

QSize EavesDiagram::sizeHint() const { return {470, 450}; }

void EavesDiagram::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);
  p.setPen(QPen(Qt::darkGray, 1));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  // The detail stands below the calculator's load boxes.
  p.translate(0, 50);
  const QPen steel(QColor(0, 0, 128), 2.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  const QPen thin(Qt::black, 1);
  // Column and rafter.
  p.setPen(QPen(Qt::gray, 1));
  p.setBrush(QColor(230, 230, 230));
  p.drawRect(QRectF(196, 196, 12, 190));
  p.drawPolygon(QPolygonF({{196, 184}, {460, 134}, {460, 146}, {208, 196}, {196, 196}}));
  // Eaves beam: a channel on the column head, lips to the gutter.
  p.setPen(steel);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{176, 150}, {170, 150}, {170, 196}, {194, 196}, {194, 150}, {188, 150}}));
  // Gutter, open at the top, with its water.
  p.setPen(QPen(Qt::black, 1.5));
  p.drawPolyline(QPolygonF({{96, 150}, {96, 200}, {164, 200}, {164, 150}}));
  p.fillRect(QRectF(97, 167, 66, 32), QColor(150, 200, 255));
  // First purlin on the rafter and first rail on the column: Z sections.
  p.setPen(steel);
  p.drawPolyline(QPolygonF({{352, 136}, {352, 128}, {340, 128}, {340, 150}, {328, 150}, {328, 142}}));
  p.drawPolyline(QPolygonF({{226, 312}, {226, 318}, {208, 318}, {208, 334}, {226, 334}}));
  // Dimensions.
  p.setPen(thin);
  p.setBrush(Qt::black);
  auto arrow = [&p](QPointF tip, QPointF from) {
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    const QPointF u = d / len, n(-u.y(), u.x());
    p.drawPolygon(QPolygonF({tip, tip - u * 7 + n * 3, tip - u * 7 - n * 3}));
  };
  auto dim = [&](QPointF a, QPointF b) {
    p.drawLine(a, b);
    arrow(a, b);
    arrow(b, a);
  };
  // To the first purlin.
  p.drawLine(QPointF(182, 146), QPointF(182, 86));
  p.drawLine(QPointF(340, 124), QPointF(340, 86));
  dim({182, 92}, {340, 92});
  // To the first rail.
  p.drawLine(QPointF(198, 173), QPointF(250, 173));
  p.drawLine(QPointF(230, 326), QPointF(250, 326));
  dim({244, 173}, {244, 326});
  // Gutter height and width.
  p.drawLine(QPointF(92, 150), QPointF(78, 150));
  p.drawLine(QPointF(92, 200), QPointF(78, 200));
  dim({84, 150}, {84, 200});
  p.drawLine(QPointF(96, 204), QPointF(96, 246));
  p.drawLine(QPointF(164, 204), QPointF(164, 246));
  dim({96, 240}, {164, 240});
}

// ---- The window ----

frmEaves::frmEaves(QWidget* parent) : DesignWindow(parent, modMain::kProductEaves) {
  setObjectName("frmEaves");
  setWindowTitle("Purlex Eaves Beam Design");
  SetErrorTitle("Eaves Beams");
  FormLoading = -1;
  Build();
  Open();
  PlaceOnScreen(10380, 9285);
}

void frmEaves::Build() {
  for (int i = 0; i < 4; ++i) {
    Text2[static_cast<std::size_t>(i)] = new TextBox(this);
    Text2[static_cast<std::size_t>(i)]->setObjectName(QString("Text2(%1)").arg(i));
  }
  SSPanel1[1] = BuildSheetPanel(Text2[0], Text2[1], Text2[3], Text2[2]);

  SSPanel1[0] = new SSPanel(this);
  SSPanel1[0]->setObjectName("SSPanel1(0)");
  BuildInputs();
  BuildCalculator();
  auto* row = new QHBoxLayout(SSPanel1[0]);
  row->setContentsMargins(X(60), X(60), X(60), X(60));
  row->setSpacing(X(60));
  row->addWidget(SSPanel3[0]);
  row->addWidget(SSPanel3[1], 1);

  SSPanel* inset = nullptr;
  BuildSectionsPanel(SSPanel1[2], inset, MSFlexGrid1);
  SSPanel2 = new SSPanel(this);
  SSPanel2->setObjectName("SSPanel2");
  SSPanel2->setMinimumHeight(X(675));
  BuildButtonBar(SSPanel2, false);
  StackPanels(SSPanel1[1], SSPanel1[0], SSPanel1[2], SSPanel2);

  // Keyboard order: sheet details, design inputs, the calculator, grid, bar.
  std::vector<QWidget*> order = {Text2[0], Text2[1], Text2[3]};
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) order.push_back(Text1[static_cast<std::size_t>(i)]);
  order.insert(order.end(), {SSCommand2, MSFlexGrid1, SSCommand1[0], SSCommand1[1], SSCommand1[2], SSCommand1[3]});
  for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void frmEaves::BuildInputs() {
  SSPanel3[0] = new SSPanel(SSPanel1[0]);
  SSPanel3[0]->setObjectName("SSPanel3(0)");
  SSPanel* panel = SSPanel3[0];
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(X(120), X(120), X(120), X(120));
  grid->setVerticalSpacing(X(90));
  const char* captions[4] = {"Span", "Dead load", "Live load", "Horizontal load"};
  const char* units[4] = {"m.", "kN/m", "kN/m", "kN/m"};
  const char* tips[4] = {"Enter a span from 1 to 10 m.", "Enter the unfactored roof dead load", "",
                         "Enter the unfactored horizontal load"};
  const double upper[4] = {10, 8, 8, 3};
  for (int i = 0; i < 5; ++i)
    Text1[static_cast<std::size_t>(i)] =
        purlins::NewNumberBox(panel, QString("Text1(%1)").arg(i), i < 4 ? tips[i] : "Enter a deflection limit");
  purlins::AddField(grid, 0, captions[0], Text1[0], units[0]);
  auto* heading = new QLabel("Unfactored loads", panel);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  grid->addWidget(heading, 1, 0, 1, 3);
  for (int i = 1; i < 4; ++i) purlins::AddField(grid, i + 1, captions[i], Text1[static_cast<std::size_t>(i)], units[i]);
  purlins::AddField(grid, 5, "Deflection limit l/", Text1[4]);
  auto* limit = new QHBoxLayout;
  limit->addWidget(new QLabel("=", panel));
  lblDeflectionLimit = purlins::ValueBox(panel, "lblDeflectionLimit", "", "Deflection limit in mm");
  lblDeflectionLimit->setMinimumWidth(X(700));
  limit->addWidget(lblDeflectionLimit);
  limit->addWidget(new QLabel("mm.", panel));
  grid->addLayout(limit, 6, 1, 1, 2);
  lblSags = purlins::ValueBox(panel, "lblSags", "", "No. of lateral supports");
  lblSags->setMinimumWidth(X(700));
  grid->addWidget(new QLabel("No. of lateral supports", panel), 7, 0);
  grid->addWidget(lblSags, 7, 1);
  grid->setRowStretch(8, 1);

  for (int i = 0; i < 4; ++i) AddNumericBox(Text1[static_cast<std::size_t>(i)], {"0.##0", i == 0 ? 1.0 : 0.0, upper[i], {}});
  // A ratio of 0 gives no limit at all, so the least ratio is 1.
  AddNumericBox(Text1[4], {"0", 1, 999, {}});
  const char* initial[5] = {"5.000", "0.000", "0.000", "0.000", "200"};
  for (int i = 0; i < 5; ++i) SetBoxText(Text1[static_cast<std::size_t>(i)], initial[i]);
}

void frmEaves::BuildCalculator() {
  SSPanel3[1] = new SSPanel(SSPanel1[0]);
  SSPanel3[1]->setObjectName("SSPanel3(1)");
  picDiagram = new EavesDiagram(SSPanel3[1]);
  auto* centre = new QGridLayout(SSPanel3[1]);
  centre->setContentsMargins(X(60), X(60), X(60), X(60));
  centre->addWidget(picDiagram, 0, 0, Qt::AlignCenter);

  Label7 = new QLabel("EAVES BEAM LOADING CALCULATOR", picDiagram);
  Label7->setObjectName("Label7");
  QFont heading("Arial");
  heading.setPointSizeF(9.75);
  heading.setBold(true);
  Label7->setFont(heading);
  QPalette blue = Label7->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 128));
  Label7->setPalette(blue);
  Label7->move(8, 6);

  QPalette cyan;
  cyan.setColor(QPalette::Base, QColor(192, 255, 255));
  for (int i = 0; i < 8; ++i) {
    const CalcBox& c = kCalcBoxes[i];
    TextBox* box = purlins::NewNumberBox(picDiagram, QString("Text1(%1)").arg(i + 5), c.tip);
    Text1[static_cast<std::size_t>(i + 5)] = box;
    box->setFixedWidth(kBoxWidth);
    box->setPalette(cyan);
    int x = c.x;
    if (*c.caption) {
      auto* label = new QLabel(c.caption, picDiagram);
      label->setBuddy(box);
      box->setAccessibleName(c.caption);
      // Captions beside the box on the left column, above it on the drawing.
      if (i < 4) {
        label->setGeometry(x, c.y + 2, kCaptionWidth, 18);
        x += kCaptionWidth;
      } else {
        label->move(x, c.y - 18);
      }
    } else {
      box->setAccessibleName(i == 6 ? "Gutter height" : "Gutter width");
    }
    box->move(x, c.y);
    auto* unit = new QLabel(QString::fromUtf8(c.unit), picDiagram);
    unit->setObjectName(QString("lblUnit(%1)").arg(i + 5));
    unit->move(x + kBoxWidth + 3, c.y + 3);
    AddNumericBox(box, {"0.##0", 0, c.upper, {}});
    SetBoxText(box, "0.000");
  }
  SSCommand2 = new platform::SSCommand("Calculate ", picDiagram);
  SSCommand2->setObjectName("SSCommand2");
  QFont arial("Arial");
  arial.setPointSizeF(8.25);
  SSCommand2->setFont(arial);
  SSCommand2->setAutoDefault(false);
  SSCommand2->setGeometry(340, 350, 110, 28);
  connect(SSCommand2, &platform::SSCommand::Click, this, &frmEaves::CalculateLoads);
  auto* note = new QLabel(" Water assumed to fill 2/3 of gutter depth", picDiagram);
  note->setObjectName("lblWaterNote");
  note->setFont(arial);
  QPalette green = note->palette();
  green.setColor(QPalette::WindowText, QColor(0, 128, 0));
  note->setPalette(green);
  note->move(8, 422);
}

// ---- Opening ----

void frmEaves::Open() {
  using namespace modMain;
  OpeningStep([this] {
    SetUpResultGrid(MSFlexGrid1, SSPanel1[2], Text2[2], &EavesSections, {1000, 1000, 1000, 1000, 1000},
                    {"Section", "Weight kg/m", "Actual Deflection", "Combined Ultimate Bend Ratio", "Result"});
  });
  OpeningStep([this] {
    SelectedRow = 0;
    SetBoxText(Text2[3], QString::fromStdString(TodayText()));
    SetNumber(Text1[0], Preferences[PrefEavesSpan]);
    SetNumber(Text1[1], Preferences[PrefEavesVertical]);
    SetNumber(Text1[3], Preferences[PrefEavesHorizontal]);
  });
  const bool editing = EditMode == 1 && EditIndex >= 1 && EditIndex <= SectionCount();
  const SectionRecord stored = editing ? ProjectSections[static_cast<std::size_t>(EditIndex)] : SectionRecord{};
  if (editing) {
    OpeningStep([&] {
      RestoreSheetDetails(stored);
      const auto& p = stored.Params;
      // Box and slot of every restored input.
      const int restored[13][2] = {{0, 1}, {1, 10}, {2, 11}, {3, 12},  {4, 25},  {5, 26},  {6, 27},
                                {7, 28}, {8, 20}, {9, 21}, {10, 22}, {11, 23}, {12, 24}};
      for (const auto& s : restored) SetNumber(Text1[static_cast<std::size_t>(s[0])], p[static_cast<std::size_t>(s[1])]);
    });
  }
  OpeningStep([this] { Recalculate(); });
  if (editing) OpeningStep([&] { ChooseStoredSection(stored.SectionName.Trimmed()); });
  EndOpening();
}

// ---- The design run ----

EavesInputs frmEaves::ReadInputs() const {
  return {Number(Text1[0]), Number(Text1[1]), Number(Text1[2]), Number(Text1[3]), Number(Text1[4])};
}

void frmEaves::Recalculate() {
  Design = DesignEaves(ReadInputs(), modMain::EavesSections, modMain::SectionResults);
  OptimumRow = Design.OptimumRow;
  lblDeflectionLimit->setText(QString::fromStdString(platform::FormatPattern(Design.DeflectionLimit, "0")));
  lblSags->setText(QString::number(Design.LateralSupports));
  const int rows = MSFlexGrid1->Rows() - 1;
  for (int i = 1; i <= rows; ++i) {
    const modMain::SectionResult& r = modMain::SectionResults[static_cast<std::size_t>(i)];
    purlins::SetCell(MSFlexGrid1, i, 2, purlins::ResultText(r.Values[EavesDeflection], "0.##0"));
    purlins::SetCell(MSFlexGrid1, i, 3, purlins::ResultText(r.Values[EavesCombinedRatio], "0.##0"));
  }
  WriteVerdicts();
  ApplyChoice();
  DesignRan();
}

void frmEaves::CalculateLoads() {
  if (!CommitEntry()) return;
  EavesRoof roof;
  roof.RoofDead = Number(Text1[5]);
  roof.RoofLive = Number(Text1[6]);
  roof.Wind = Number(Text1[7]);
  roof.GutterWeight = Number(Text1[8]);
  roof.ToFirstPurlin = Number(Text1[9]);
  roof.ToFirstRail = Number(Text1[10]);
  roof.GutterHeight = Number(Text1[11]);
  roof.GutterWidth = Number(Text1[12]);
  const EavesLoads loads = EavesLoadsFromRoof(roof);
  RunBatch batch(*this);
  SetNumber(Text1[1], loads.Dead);
  SetNumber(Text1[2], loads.Live);
  SetNumber(Text1[3], loads.Horizontal);
  RequestRun();
}

// ---- The record ----

void frmEaves::AssignParameters() {
  modMain::SectionRecord r = NewRecord(Number(Text1[0]), 0);
  const modMain::SectionResult none;
  const auto& results = modMain::SectionResults;
  const modMain::SectionResult& res =
      SelectedRow > 0 && static_cast<std::size_t>(SelectedRow) < results.size() ? results[std::size_t(SelectedRow)] : none;
  auto& p = r.Params;
  p[10] = Number(Text1[1]);
  p[11] = Number(Text1[2]);
  p[12] = Number(Text1[3]);
  p[13] = res.Pass != 0 ? -1.0f : 0.0f;
  p[14] = res.Values[EavesDeflection];
  p[15] = res.Values[EavesHorizontalRatio];
  p[16] = res.Values[EavesVerticalRatio];
  p[17] = res.Values[EavesCombinedRatio];
  p[18] = res.Values[EavesMcxx];
  p[19] = res.Values[EavesMcy];
  for (int i = 0; i < 5; ++i) p[static_cast<std::size_t>(20 + i)] = Number(Text1[static_cast<std::size_t>(8 + i)]);
  p[25] = Number(Text1[4]);
  p[26] = Number(Text1[5]);
  p[27] = Number(Text1[6]);
  p[28] = Number(Text1[7]);
  p[29] = EavesLateralSupports(Number(Text1[0]));
  modMain::CurrentSection = r;
}

}  // namespace members
