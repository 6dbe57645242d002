// The control: coclass Arx31X. An embeddable widget holding the engine
// component's button, implementing IArx31X with the wrapper rules (status
// plus out value, Booleans -1/0, failures with error information), and the
// same members as invokable methods and properties for late binding, the
// events as signals and through one connected sink, and persistence of
// its stored properties.
#pragma once

#include <QFont>
#include <QVariantMap>
#include <QWidget>
#include <string>

#include "platform/com.h"
#include "windengine/control/IArx31X.h"
#include "windengine/control/TArx31.h"

namespace windengine {

// Named ahead because Arx31XDispatch and the control each hold a pointer to the other.
class TArx31X;

// The control's late-bound face: the members of IArx31X as invokable
// methods and properties of a meta-object (their names and DISPIDs in the
// control's dispatch table), each calling the control's own member.
class Arx31XDispatch : public QObject {
  Q_OBJECT
  Q_PROPERTY(short GoodSite READ prop_GoodSite)
  Q_PROPERTY(short ExitSafe READ prop_ExitSafe)
  Q_PROPERTY(float BSBaseV READ prop_BSBaseV WRITE setProp_BSBaseV)
  Q_PROPERTY(float ENBaseV READ prop_ENBaseV WRITE setProp_ENBaseV)
  Q_PROPERTY(QString SiteID READ prop_SiteID WRITE setProp_SiteID)
  Q_PROPERTY(QString Title READ prop_Title WRITE setProp_Title)
  Q_PROPERTY(float Risk READ prop_Risk WRITE setProp_Risk)
  Q_PROPERTY(float SiteAltitude READ prop_SiteAltitude WRITE setProp_SiteAltitude)
  Q_PROPERTY(QString ShFile READ prop_ShFile WRITE setProp_ShFile)
  Q_PROPERTY(int Season READ prop_Season WRITE setProp_Season)
  Q_PROPERTY(int StartMonth READ prop_StartMonth WRITE setProp_StartMonth)
  Q_PROPERTY(int Errormode READ prop_Errormode WRITE setProp_Errormode)
  Q_PROPERTY(short DGmode READ prop_DGmode WRITE setProp_DGmode)
  Q_PROPERTY(short AutoSite READ prop_AutoSite WRITE setProp_AutoSite)
  Q_PROPERTY(short AutoWizard READ prop_AutoWizard WRITE setProp_AutoWizard)
  Q_PROPERTY(int TopogMode READ prop_TopogMode WRITE setProp_TopogMode)
  Q_PROPERTY(int Units READ prop_Units WRITE setProp_Units)
  Q_PROPERTY(short UKSd READ prop_UKSd WRITE setProp_UKSd)
  Q_PROPERTY(short Obstructions READ prop_Obstructions WRITE setProp_Obstructions)
  Q_PROPERTY(int Tick READ prop_Tick WRITE setProp_Tick)
  Q_PROPERTY(int BrowseMap READ prop_BrowseMap WRITE setProp_BrowseMap)
  Q_PROPERTY(float H READ prop_H WRITE setProp_H)
  Q_PROPERTY(float A READ prop_A WRITE setProp_A)
  Q_PROPERTY(int RTFMethods READ prop_RTFMethods WRITE setProp_RTFMethods)
  Q_PROPERTY(int SiteRange READ prop_SiteRange WRITE setProp_SiteRange)
  Q_PROPERTY(short Cancel READ prop_Cancel WRITE setProp_Cancel)
  Q_PROPERTY(QString Caption READ prop_Caption WRITE setProp_Caption)
  Q_PROPERTY(short Default READ prop_Default WRITE setProp_Default)
  Q_PROPERTY(short DragCursor READ prop_DragCursor WRITE setProp_DragCursor)
  Q_PROPERTY(int DragMode READ prop_DragMode WRITE setProp_DragMode)
  Q_PROPERTY(short Enabled READ prop_Enabled WRITE setProp_Enabled)
  Q_PROPERTY(QFont Font READ prop_Font WRITE setProp_Font)
  Q_PROPERTY(short Visible READ prop_Visible WRITE setProp_Visible)
  Q_PROPERTY(short DoubleBuffered READ prop_DoubleBuffered WRITE setProp_DoubleBuffered)
  Q_PROPERTY(int VisibleDockClientCount READ prop_VisibleDockClientCount)
  Q_PROPERTY(short Cursor READ prop_Cursor WRITE setProp_Cursor)
  Q_PROPERTY(int TopographyRange READ prop_TopographyRange)
  Q_PROPERTY(short HoldErrors READ prop_HoldErrors WRITE setProp_HoldErrors)

 public:
  // The owner must not be null: the members call through it without a test.
  explicit Arx31XDispatch(TArx31X* owner);

  // The members are declared by hand, while their bodies come from ARX31X_MEMBERS in TArx31X.cpp.
  // Name, result and parameter types must match what the macros produce there, or the build stops.
  Q_INVOKABLE QString Version();
  Q_INVOKABLE float getSaMax();
  Q_INVOKABLE float getSaMin();
  // A Boolean result is a short, -1 or 0. A 0 can be the component's own "no" as well as the
  // default left by a failed call; only the failure goes through Check.
  Q_INVOKABLE short LoadSite(const QString& filepath);
  Q_INVOKABLE short SaveSite(const QString& filepath);
  Q_INVOKABLE short setDefaultSite();
  Q_INVOKABLE int Edit();
  Q_INVOKABLE short setOptions();
  Q_INVOKABLE int Wizard();
  Q_INVOKABLE short Browse();
  Q_INVOKABLE int GBSite();
  // Has no result, so a failure shows only through Check.
  Q_INVOKABLE void showerror(const QString& S);
  Q_INVOKABLE short Calculate();
  Q_INVOKABLE short Select(const QString& Site);
  Q_INVOKABLE short SelectDlg();
  Q_INVOKABLE void QuickReport();
  Q_INVOKABLE void RTFReport();
  Q_INVOKABLE void RTFFile(const QString& S);
  Q_INVOKABLE void showpanel();
  Q_INVOKABLE void setErrorCaption(const QString& A);
  // Property readers and writers have no Q_INVOKABLE, because the meta-object reaches them through
  // the Q_PROPERTY lines above.
  short prop_GoodSite();
  short prop_ExitSafe();
  Q_INVOKABLE float HH();
  Q_INVOKABLE float aa();
  Q_INVOKABLE float BSStdVal();
  // The index is handed to the component unchanged. No range is applied on the way, so its limits
  // are those of the component.
  Q_INVOKABLE float BSMean(int i);
  Q_INVOKABLE float BSTurb(int i);
  Q_INVOKABLE float BSGust(int i);
  Q_INVOKABLE float BSDirVal(int i);
  Q_INVOKABLE float ENMean(int i);
  Q_INVOKABLE float ENTurb(int i);
  Q_INVOKABLE float ENGust(int i);
  Q_INVOKABLE float BSDGMean(int i);
  Q_INVOKABLE float ENDGMean(int i);
  Q_INVOKABLE float BSDGTurb(int i);
  Q_INVOKABLE float ENDGTurb(int i);
  Q_INVOKABLE float BSDGGust(int i);
  Q_INVOKABLE float ENDGGust(int i);
  Q_INVOKABLE float BSDGVal(int i);
  Q_INVOKABLE float ENDGVal(int i);
  Q_INVOKABLE float He(int i);
  Q_INVOKABLE float BSHybCa(int i);
  Q_INVOKABLE float BSStdCa();
  Q_INVOKABLE QString BSStdSite();
  Q_INVOKABLE float Sp();
  Q_INVOKABLE float Ss();
  Q_INVOKABLE float StdZd();
  Q_INVOKABLE float BSStdHe();
  Q_INVOKABLE float StdSa();
  Q_INVOKABLE float StdSb();
  Q_INVOKABLE float DGSx(int i);
  Q_INVOKABLE float Zd(int i);
  Q_INVOKABLE float Sd(int i);
  Q_INVOKABLE float Sh(int i);
  Q_INVOKABLE float Sa(int i);
  Q_INVOKABLE float Sb(int i);
  Q_INVOKABLE float Sc(int i);
  Q_INVOKABLE float St(int i);
  Q_INVOKABLE float Tc(int i);
  Q_INVOKABLE float Tt(int i);
  Q_INVOKABLE float gt(int i);
  Q_INVOKABLE float DGMeanFac(int i);
  Q_INVOKABLE float DGGustFac(int i);
  Q_INVOKABLE float DGTurbFac(int i);
  Q_INVOKABLE float BSMeanFac(int i);
  Q_INVOKABLE float BSTurbFac(int i);
  Q_INVOKABLE float DGDuration(int i);
  Q_INVOKABLE float Calt(int i);
  Q_INVOKABLE float Cr(int i);
  Q_INVOKABLE float CrT(int i);
  Q_INVOKABLE float Iv(int i);
  Q_INVOKABLE float kIT(int i);
  Q_INVOKABLE float Ce(int i);
  Q_INVOKABLE float CeT(int i);
  Q_INVOKABLE QString CsZone(int i);
  Q_INVOKABLE float getBaseAlt(int i);
  Q_INVOKABLE float getObsHt(int i);
  Q_INVOKABLE float getObsSep(int i);
  Q_INVOKABLE float getCrestHt(int i);
  Q_INVOKABLE float getCrestX(int i);
  Q_INVOKABLE float getUpwLen(int i);
  Q_INVOKABLE float getDnwLen(int i);
  // The order of i and j matters: both are plain integers, so swapping them compiles without a
  // word.
  Q_INVOKABLE int getCat(int i, int j);
  Q_INVOKABLE float getFetch(int i, int j);
  Q_INVOKABLE float getToSea(int i);
  Q_INVOKABLE float getInTown(int i);
  Q_INVOKABLE QString datapath();
  // Setters take the index first and the value last, and return nothing.
  Q_INVOKABLE void setBaseAlt(int i, float A);
  Q_INVOKABLE void setObsHt(int i, float A);
  Q_INVOKABLE void setObsSep(int i, float A);
  Q_INVOKABLE void setCat(int i, int j, int A);
  Q_INVOKABLE void setFetch(int i, int j, float A);
  Q_INVOKABLE void setCrestHt(int i, float A);
  Q_INVOKABLE void setCrestX(int i, float A);
  Q_INVOKABLE void setUpwLen(int i, float A);
  Q_INVOKABLE void setDnwLen(int i, float A);
  Q_INVOKABLE void setToSea(int i, float A);
  Q_INVOKABLE void setInTown(int i, float A);
  // ARX31X_L_P pastes prop_ and setProp_ in front of the member's name, so the spelling of these
  // pairs is fixed by that macro and by the Q_PROPERTY lines.
  float prop_BSBaseV();
  void setProp_BSBaseV(float value);
  float prop_ENBaseV();
  void setProp_ENBaseV(float value);
  QString prop_SiteID();
  void setProp_SiteID(const QString& value);
  QString prop_Title();
  void setProp_Title(const QString& value);
  float prop_Risk();
  void setProp_Risk(float value);
  float prop_SiteAltitude();
  void setProp_SiteAltitude(float value);
  QString prop_ShFile();
  void setProp_ShFile(const QString& value);
  int prop_Season();
  void setProp_Season(int value);
  int prop_StartMonth();
  void setProp_StartMonth(int value);
  int prop_Errormode();
  void setProp_Errormode(int value);
  short prop_DGmode();
  void setProp_DGmode(short value);
  short prop_AutoSite();
  void setProp_AutoSite(short value);
  short prop_AutoWizard();
  void setProp_AutoWizard(short value);
  int prop_TopogMode();
  void setProp_TopogMode(int value);
  int prop_Units();
  void setProp_Units(int value);
  short prop_UKSd();
  void setProp_UKSd(short value);
  short prop_Obstructions();
  void setProp_Obstructions(short value);
  int prop_Tick();
  void setProp_Tick(int value);
  int prop_BrowseMap();
  void setProp_BrowseMap(int value);
  float prop_H();
  void setProp_H(float value);
  float prop_A();
  void setProp_A(float value);
  int prop_RTFMethods();
  void setProp_RTFMethods(int value);
  int prop_SiteRange();
  void setProp_SiteRange(int value);
  // Presses the button in code, so OnClick is raised as it is for a user's click.
  Q_INVOKABLE void Click();
  short prop_Cancel();
  // Any non-zero value counts as true: writing 1 stores true, and the next read gives -1.
  void setProp_Cancel(short value);
  QString prop_Caption();
  void setProp_Caption(const QString& value);
  short prop_Default();
  void setProp_Default(short value);
  short prop_DragCursor();
  void setProp_DragCursor(short value);
  int prop_DragMode();
  void setProp_DragMode(int value);
  short prop_Enabled();
  void setProp_Enabled(short value);
  // Returns a copy, so changing it has no effect on the button until it is written back with
  // setProp_Font.
  QFont prop_Font();
  void setProp_Font(const QFont& value);
  short prop_Visible();
  void setProp_Visible(short value);
  short prop_DoubleBuffered();
  void setProp_DoubleBuffered(short value);
  int prop_VisibleDockClientCount();
  Q_INVOKABLE int DrawTextBiDiModeFlagsReadingOnly();
  Q_INVOKABLE void InitiateAction();
  Q_INVOKABLE short IsRightToLeft();
  Q_INVOKABLE short UseRightToLeftReading();
  Q_INVOKABLE short UseRightToLeftScrollBar();
  short prop_Cursor();
  void setProp_Cursor(short value);
  int prop_TopographyRange();
  short prop_HoldErrors();
  void setProp_HoldErrors(short value);

 private:
  // Does nothing for a success status, so the members can hand over their status untested.
  void Check(arx31x::HRESULT hr);
  // Not owned: the control is the parent of this object, not the reverse.
  TArx31X* owner_;
};

// A widget around one TArx31, whose component does the engine's work; the control adds status
// codes, events and storage. QWidget has to stay the first base, because moc expects the QObject
// side first when a class has several bases. The interfaces named in Q_INTERFACES can then be
// found with qobject_cast.
class TArx31X : public QWidget,
                public IArx31X,
                public platform::com::DispatchTarget,
                public platform::com::PersistPropertyBag {
  Q_OBJECT
  Q_INTERFACES(windengine::IArx31X platform::com::DispatchTarget platform::com::PersistPropertyBag)

 public:
  // Without a parent the control is a window of its own, and whoever created it has to delete it.
  explicit TArx31X(QWidget* parent = nullptr);
  ~TArx31X() override;

  // Lent to the caller; the control stays the owner.
  TArx31* Button() { return button_; }
  // The component lives inside the button and the control keeps no copy of its state. The
  // reference is good for as long as the button exists, and needs button_ to be set, which the
  // constructor does before its first use. The const form lets saving read the component.
  Arx31Component& Component() { return button_->Component(); }
  const Arx31Component& Component() const { return button_->Component(); }

  // The dispatch interface's members and DISPIDs, and the events'.
  static const platform::com::DispatchTable& Members();
  // Static like Members(), so both tables can be read without creating a control.
  static const platform::com::DispatchTable& EventMembers();
  // Late-bound callers work on this helper, whose meta-object lists the members of IArx31X; the
  // widget's own meta-object lists the properties of QWidget.
  QObject* DispatchObject() override { return dispatch_; }
  // The same table for all controls, reached here through an object.
  const platform::com::DispatchTable& DispatchMembers() const override { return Members(); }

  // ---- IArx31X
#define ARX31X_O_M0(id, N, R) arx31x::HRESULT N(arx31x::R* result) override;
// These macros only declare. With override on each, a member whose form differs from IArx31X stops
// the build and cannot become an unrelated overload. Parameters come first and the out pointer
// last.
#define ARX31X_O_M1(id, N, R, T1, a1) arx31x::HRESULT N(arx31x::In<arx31x::T1> a1, arx31x::R* result) override;
#define ARX31X_O_M2(id, N, R, T1, a1, T2, a2) \
  arx31x::HRESULT N(arx31x::In<arx31x::T1> a1, arx31x::In<arx31x::T2> a2, arx31x::R* result) override;
#define ARX31X_O_V0(id, N) arx31x::HRESULT N() override;
#define ARX31X_O_V1(id, N, T1, a1) arx31x::HRESULT N(arx31x::In<arx31x::T1> a1) override;
#define ARX31X_O_V2(id, N, T1, a1, T2, a2) arx31x::HRESULT N(arx31x::In<arx31x::T1> a1, arx31x::In<arx31x::T2> a2) override;
#define ARX31X_O_V3(id, N, T1, a1, T2, a2, T3, a3) \
  arx31x::HRESULT N(arx31x::In<arx31x::T1> a1, arx31x::In<arx31x::T2> a2, arx31x::In<arx31x::T3> a3) override;
// One entry of the list gives two methods: Risk becomes get_Risk and put_Risk.
#define ARX31X_O_P(id, N, T, hidden)                  \
  arx31x::HRESULT get_##N(arx31x::T* value) override; \
  arx31x::HRESULT put_##N(arx31x::In<arx31x::T> value) override;
// Declares get_ alone, as for TopographyRange, so there is no put to call.
#define ARX31X_O_PG(id, N, T, hidden) arx31x::HRESULT get_##N(arx31x::T* value) override;
// Gives three methods, because a font can be put by value or by reference.
#define ARX31X_O_PF(id, N)                                 \
  arx31x::HRESULT get_##N(QFont* value) override;         \
  arx31x::HRESULT put_##N(const QFont& value) override;   \
  arx31x::HRESULT putref_##N(const QFont& value) override;
  // Expands to the members of IArx31X, with the macros in the order the list expects. A member
  // added to the list also needs a body in TArx31X.cpp, written out or made by one of the macros
  // there.
  ARX31X_MEMBERS(ARX31X_O_M0, ARX31X_O_M1, ARX31X_O_M2, ARX31X_O_V0, ARX31X_O_V1, ARX31X_O_V2, ARX31X_O_V3,
                 ARX31X_O_P, ARX31X_O_PG, ARX31X_O_PF)
  arx31x::HRESULT Advise(platform::com::EventSink sink, std::uint32_t* cookie) override;
  // Expects the cookie that Advise wrote.
  arx31x::HRESULT Unadvise(std::uint32_t cookie) override;

  // ---- persistence of the stored properties
  // The binary component stream ("TPF0", one object of class TArx31).
  std::string SaveToStream() const;
  // Gives E_FAIL with error information, and changes nothing, if the bytes do not hold an object
  // of class TArx31.
  arx31x::HRESULT LoadFromStream(const std::string& bytes);
  // A property bag: name to value.
  QVariantMap SaveToPropertyBag() const override;
  // Unknown names are ignored and missing ones leave the present value. A failure halfway does not
  // undo what was already set.
  arx31x::HRESULT LoadFromPropertyBag(const QVariantMap& bag) override;


 signals:
  // Emitted before the sink is told of the same event, so directly connected slots have finished
  // by then.
  void OnHchanged();
  void OnAchanged();
  void OnIDChanged();
  void OnBrowsed();
  void OnSelected();
  void OnSiteLoaded();
  void OnSiteSaved();
  void OnEdited();
  void OnCalculated();
  void OnOptionsSet();
  void OnSiteBuilt();
  void OnWizardRun();
  void OnIDUnknown();
  // Comes from the button's clicked signal and not from a component event, so it does not pass
  // through the private Fire.
  void OnClick();
  // Passed by reference so that a slot can replace the character before the sink and the button
  // see it. That works for a direct connection, where the slot runs during the emit.
  void OnKeyPress(short& Key);

 private:
  // Serves the component's events; clicks and keys have their own handlers in the constructor.
  void Fire(Arx31Event e);
  // Visible as a host means it: not hidden on purpose (a control not yet
  // placed in a shown window is still visible).
  bool ExplicitlyHidden() const { return testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden(); }
  // Created in the constructor as a child widget and never replaced, so the other members use it
  // without a null test.
  TArx31* button_ = nullptr;
  // Also a child of the control, so Qt deletes it.
  Arx31XDispatch* dispatch_ = nullptr;
  // Takes the sink given to Advise; component events, clicks and keys all go out through it after
  // their signals.
  platform::com::ConnectionPoint events_;
  // The button's own properties the platform's button does not have.
  bool cancel_ = false;
  // Not stored while it has this value: SaveToPropertyBag compares with the same -12.
  short dragCursor_ = -12;  // crDrag
  // Stored by name and not by number: 1 is written as dmAutomatic, and 0 is left out.
  int dragMode_ = 0;        // dmManual
  // Has no stored name, so a loaded control keeps the value it had.
  bool doubleBuffered_ = false;
  // Stored only when it is not 0.
  short cursor_ = 0;  // crDefault
};

}  // namespace windengine
