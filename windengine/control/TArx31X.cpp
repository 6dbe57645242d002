/*
 * Carries calls on the control to the engine component inside its button, and turns the outcome
 * into a status code plus an out value. A direct call goes through Guard or Out; a late-bound call
 * enters Arx31XDispatch, which converts Qt types, calls the same member and gives the status to
 * Check. Events run the other way, from the component and the button to a Qt signal and then to
 * the connected sink. Saving and loading share kStoredOrder: the stream is written from the
 * property bag and read back through it, so both forms keep one set of rules.
 */
#include "windengine/control/TArx31X.h"

#include <QVBoxLayout>
#include <stdexcept>

#include "platform/vclstream.h"

namespace windengine {

using arx31x::Float;
using arx31x::HRESULT;
using arx31x::Long;
using arx31x::Short;
using arx31x::Text;
using arx31x::VBool;
using platform::com::DispMember;
using platform::com::ErrorInfo;
using platform::com::S_OK;

namespace {

// Named as the source in the error records made here: by Guard, by LoadFromStream, and by Check
// when the thread has no record to read.
constexpr const char* kSource = "Arx31XControl1.Arx31X";

// The wrapper rules: a failure leaving the component becomes E_UNEXPECTED
// with its message as the thread's error information.
template <typename F>
HRESULT Guard(F f) {
  // No exception from f gets past this block, so members wrapped in Guard or Out report by status
  // alone. On success the thread's error information is left as it was, which is why Check looks
  // at the status before it reads that information.
  try {
    f();
    return S_OK;
  } catch (const std::exception& e) {
    platform::com::SetErrorInfo(ErrorInfo{e.what(), kSource, 0});
  } catch (...) {
    // A thrown value that is not a std::exception has no message to read, so a fixed text is used.
    platform::com::SetErrorInfo(ErrorInfo{"Unexpected failure", kSource, 0});
  }
  // Reached only from the two handlers, since the normal path has already returned S_OK.
  return platform::com::E_UNEXPECTED;
}

// An out value: cleared first (a text is empty until set), then the result.
template <typename T, typename F>
HRESULT Out(T* result, F f) {
  // A null out pointer ends the call before f runs: the component is not touched and no error
  // information is set.
  if (!result) return platform::com::E_POINTER;
  *result = T{};
  // The assignment happens only after f has returned. If f throws, the caller finds T{} beside the
  // failed status and not a leftover from an earlier call.
  return Guard([&] { *result = f(); });
}

// Gives -1 for true, so callers must test for non-zero and not compare with 1.
VBool VB(bool b) { return platform::com::ToVariantBool(b); }

// Maps an interface type to the type the late-bound members use: Out for results, In for
// parameters. Numbers and the short Booleans pass through this general form unchanged.
template <typename T>
struct QtMap {
  using Out = T;
  using In = T;
  static T To(T v) { return v; }
  static T From(T v) { return v; }
};
// Texts are std::string in the interface and QString in the meta-object; both conversions use
// UTF-8.
template <>
struct QtMap<std::string> {
  using Out = QString;
  using In = const QString&;
  static QString To(const std::string& s) { return QString::fromStdString(s); }
  static std::string From(const QString& s) { return s.toStdString(); }
};

}  // namespace

// ---------------------------------------------------------------- tables

const platform::com::DispatchTable& TArx31X::Members() {
// Each of these macros turns one entry of ARX31X_MEMBERS into a table row. #N makes the row's name
// from the token that names the method, so Calculate becomes "Calculate" and the two cannot drift
// apart. The dots swallow the result and parameter types, which a row does not hold.
#define ARX31X_D_M(id, N, ...) {id, #N, DispMember::Method, false},
// A form of its own for members with neither result nor parameters, because the variadic one
// expects something after the name.
#define ARX31X_D_V0(id, N) {id, #N, DispMember::Method, false},
#define ARX31X_D_P(id, N, T, hidden) {id, #N, DispMember::Property, hidden},
// For a property that can only be read; ARX31X_L_PG likewise writes a getter alone.
#define ARX31X_D_PG(id, N, T, hidden) {id, #N, DispMember::PropertyGetOnly, hidden},
#define ARX31X_D_PF(id, N) {id, #N, DispMember::PropertyWithPutRef, false},
  // Built on the first call and shared by all controls afterwards. The macro arguments go by
  // position: results with 0, 1 and 2 parameters, no result with 0 to 3 parameters, then
  // read-write, read-only and by-reference properties. The late-bound bodies below and the
  // declarations in the header pass theirs in the same order.
  static const platform::com::DispatchTable table({ARX31X_MEMBERS(ARX31X_D_M, ARX31X_D_M, ARX31X_D_M, ARX31X_D_V0,
                                                                  ARX31X_D_M, ARX31X_D_M, ARX31X_D_M, ARX31X_D_P,
                                                                  ARX31X_D_PG, ARX31X_D_PF)});
  return table;
}

// Pairs the DISPIDs sent to the sink with their names. The first thirteen rows are the events sent
// by TArx31X::Fire; OnClick and OnKeyPress are sent by the handlers set in the constructor. A new
// event needs a row here as well as a place that sends it.
const platform::com::DispatchTable& TArx31X::EventMembers() {
  static const platform::com::DispatchTable table({
      {kOnHchanged, "OnHchanged", DispMember::Method},     {kOnAchanged, "OnAchanged", DispMember::Method},
      {kOnIDChanged, "OnIDChanged", DispMember::Method},   {kOnBrowsed, "OnBrowsed", DispMember::Method},
      {kOnSelected, "OnSelected", DispMember::Method},     {kOnSiteLoaded, "OnSiteLoaded", DispMember::Method},
      {kOnSiteSaved, "OnSiteSaved", DispMember::Method},   {kOnEdited, "OnEdited", DispMember::Method},
      {kOnCalculated, "OnCalculated", DispMember::Method}, {kOnOptionsSet, "OnOptionsSet", DispMember::Method},
      {kOnSiteBuilt, "OnSiteBuilt", DispMember::Method},   {kOnWizardRun, "OnWizardRun", DispMember::Method},
      {kOnIDUnknown, "OnIDUnknown", DispMember::Method},   {kOnClick, "OnClick", DispMember::Method},
      {kOnKeyPress, "OnKeyPress", DispMember::Method},
  });
  return table;
}

// ---------------------------------------------------------------- life

TArx31X::TArx31X(QWidget* parent) : QWidget(parent) {
  setObjectName("Arx31X");
  // The button has to exist before anything below calls Component(), which reads button_. As a
  // child of the control it is deleted by Qt, so there is no delete for it; the dispatch object is
  // owned the same way.
  button_ = new TArx31(this);
  dispatch_ = new Arx31XDispatch(this);
  auto* layout = new QVBoxLayout(this);
  // With zero margins the button fills the whole control and follows its size.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(button_);
  resize(30, 30);
  // Focus given to the control passes to the button, so character keys arrive at the button's key
  // handler.
  setFocusProxy(button_);
  // The lambda holds a bare this pointer, so the hook must be gone before the control is; the
  // destructor removes it.
  Component().onEvent = [this](Arx31Event e) { Fire(e); };
  // Signal first, sink second, the order Fire keeps too. Click() also ends up here, since
  // button_->click() raises clicked. A disabled button raises nothing, and then neither listener
  // is told.
  connect(button_, &QPushButton::clicked, this, [this] {
    emit OnClick();
    events_.Fire(kOnClick);
  });
  // The key passes two listeners in turn. A slot may change it by reference, the sink then gets
  // the changed value in args, and whatever args[0] holds at the end goes back to the button. For
  // example, a slot that turns 97 into 65 makes the sink see 65; if args[0] is 0 after the sink
  // has run, the button receives 0.
  button_->keyPressed = [this](short& key) {
    emit OnKeyPress(key);
    QVariantList args{QVariant::fromValue<short>(key)};
    events_.Fire(kOnKeyPress, args);
    // args holds its own copy of the key, so without this line a change made there would be lost.
    key = args[0].value<short>();
  };
}

// The button and its component are child objects, deleted by the base class after this body has
// run. Clearing the hook first keeps a late component event from calling Fire on a control that is
// already half destroyed.
TArx31X::~TArx31X() { Component().onEvent = nullptr; }

// Finds the event in a fixed table, emits its signal and then tells the sink under the DISPID of
// the same row. An event without a row reaches nobody.
void TArx31X::Fire(Arx31Event e) {
  struct Link {
    Arx31Event event;
    int dispid;
    void (TArx31X::*signal)();
  };
  // One row ties an event to both its DISPID and its signal, so the two routes cannot disagree.
  // The table can be shared by all controls because it holds pointers to members, which are joined
  // to an object only at the call.
  static const Link links[] = {
      {Arx31Event::Hchanged, kOnHchanged, &TArx31X::OnHchanged},
      {Arx31Event::Achanged, kOnAchanged, &TArx31X::OnAchanged},
      {Arx31Event::IDChanged, kOnIDChanged, &TArx31X::OnIDChanged},
      {Arx31Event::Browsed, kOnBrowsed, &TArx31X::OnBrowsed},
      {Arx31Event::Selected, kOnSelected, &TArx31X::OnSelected},
      {Arx31Event::SiteLoaded, kOnSiteLoaded, &TArx31X::OnSiteLoaded},
      {Arx31Event::SiteSaved, kOnSiteSaved, &TArx31X::OnSiteSaved},
      {Arx31Event::Edited, kOnEdited, &TArx31X::OnEdited},
      {Arx31Event::Calculated, kOnCalculated, &TArx31X::OnCalculated},
      {Arx31Event::OptionsSet, kOnOptionsSet, &TArx31X::OnOptionsSet},
      {Arx31Event::SiteBuilt, kOnSiteBuilt, &TArx31X::OnSiteBuilt},
      {Arx31Event::WizardRun, kOnWizardRun, &TArx31X::OnWizardRun},
      {Arx31Event::IDUnknown, kOnIDUnknown, &TArx31X::OnIDUnknown},
  };
  for (const Link& l : links)
    if (l.event == e) {
      // The parentheses are needed because a call binds tighter than ->*. emit itself expands to
      // nothing.
      emit(this->*l.signal)();
      events_.Fire(l.dispid);
      return;
    }
}

// c starts at 0, so the caller gets a defined cookie even if the connection point does not set
// one.
HRESULT TArx31X::Advise(platform::com::EventSink sink, std::uint32_t* cookie) {
  std::uint32_t c = 0;
  const HRESULT hr = events_.Advise(std::move(sink), c);
  // The cookie pointer may be null, unlike the pointers that go through Out, but the caller then
  // has no number to give to Unadvise.
  if (cookie) *cookie = c;
  return hr;
}

HRESULT TArx31X::Unadvise(std::uint32_t cookie) { return events_.Unadvise(cookie); }

// Defined here and not in the class, because handing owner to QObject needs the complete TArx31X
// type. The control is both Qt parent and call target, which ties this object's life to owner_.
Arx31XDispatch::Arx31XDispatch(TArx31X* owner) : QObject(owner), owner_(owner) { setObjectName("Arx31XDispatch"); }

// Late-bound callers see no status code, so a failed one is passed to the control's Fail together
// with its error information. That information belongs to the thread and may be replaced by the
// next failure, so Check has to follow the call directly.
void Arx31XDispatch::Check(HRESULT hr) {
  if (!platform::com::Failed(hr)) return;
  // If the thread holds no record at all, Fail still gets one, with an empty message and the
  // control's name as source.
  ErrorInfo info = platform::com::GetErrorInfo().value_or(ErrorInfo{"", kSource, 0});
  owner_->Fail(hr, info);
}

// ---------------------------------------------------------------- IArx31X

#define C Component

// In this block C stands for Component, so C() is the engine component. The macro would replace
// any later token C as well, hence the #undef before the late binding.
HRESULT TArx31X::Version(Text* r) { return Out(r, [&] { return C().Version(); }); }
HRESULT TArx31X::getSaMax(Float* r) { return Out(r, [&] { return C().getSaMax(); }); }
HRESULT TArx31X::getSaMin(Float* r) { return Out(r, [&] { return C().getSaMin(); }); }
// A "no" from the component is not a failure: it comes back as S_OK with 0 in r. Only an exception
// gives E_UNEXPECTED, so callers have to look at both the status and the value.
HRESULT TArx31X::LoadSite(const Text& p, VBool* r) { return Out(r, [&] { return VB(C().LoadSite(p)); }); }
HRESULT TArx31X::SaveSite(const Text& p, VBool* r) { return Out(r, [&] { return VB(C().SaveSite(p)); }); }
HRESULT TArx31X::setDefaultSite(VBool* r) { return Out(r, [&] { return VB(C().setDefaultSite()); }); }
HRESULT TArx31X::Edit(Long* r) { return Out(r, [&] { return Long(C().Edit()); }); }
HRESULT TArx31X::setOptions(VBool* r) { return Out(r, [&] { return VB(C().setOptions()); }); }
HRESULT TArx31X::Wizard(Long* r) { return Out(r, [&] { return Long(C().Wizard()); }); }
HRESULT TArx31X::Browse(VBool* r) { return Out(r, [&] { return VB(C().Browse()); }); }
HRESULT TArx31X::GBSite(Long* r) { return Out(r, [&] { return Long(C().GBSite()); }); }
// With no out value Guard alone is enough, and S_OK means just that nothing was thrown.
HRESULT TArx31X::showerror(const Text& s) { return Guard([&] { C().showerror(s); }); }
HRESULT TArx31X::Calculate(VBool* r) { return Out(r, [&] { return VB(C().Calculate()); }); }
HRESULT TArx31X::Select(const Text& s, VBool* r) { return Out(r, [&] { return VB(C().Select(s)); }); }
HRESULT TArx31X::SelectDlg(VBool* r) { return Out(r, [&] { return VB(C().SelectDlg()); }); }
HRESULT TArx31X::QuickReport() { return Guard([&] { C().QuickReport(); }); }
HRESULT TArx31X::RTFReport() { return Guard([&] { C().RTFReport(); }); }
HRESULT TArx31X::RTFFile(const Text& s) { return Guard([&] { C().RTFFile(s); }); }
HRESULT TArx31X::showpanel() { return Guard([&] { C().ShowPanel(); }); }
HRESULT TArx31X::setErrorCaption(const Text& a) { return Guard([&] { C().setErrorCaption(a); }); }
HRESULT TArx31X::get_GoodSite(VBool* r) { return Out(r, [&] { return VB(C().GoodSite()); }); }
HRESULT TArx31X::get_ExitSafe(VBool* r) { return Out(r, [&] { return VB(C().ExitSafe()); }); }
HRESULT TArx31X::HH(Float* r) { return Out(r, [&] { return C().HH(); }); }
HRESULT TArx31X::aa(Float* r) { return Out(r, [&] { return C().aa(); }); }
HRESULT TArx31X::BSStdVal(Float* r) { return Out(r, [&] { return C().BSStdVal(); }); }

// N names the method and the TWindResults field at once: ARX31X_RESULT(BSGust) defines
// TArx31X::BSGust, which asks the component for &TWindResults::BSGust at index i. The index is
// passed on as given; if the component throws over it, the caller gets E_UNEXPECTED and 0.
#define ARX31X_RESULT(N) \
  HRESULT TArx31X::N(Long i, Float* r) { return Out(r, [&] { return C().Result(&TWindResults::N, i); }); }
ARX31X_RESULT(BSMean)
ARX31X_RESULT(BSTurb)
ARX31X_RESULT(BSGust)
ARX31X_RESULT(BSDirVal)
ARX31X_RESULT(ENMean)
ARX31X_RESULT(ENTurb)
ARX31X_RESULT(ENGust)
ARX31X_RESULT(BSDGMean)
ARX31X_RESULT(ENDGMean)
ARX31X_RESULT(BSDGTurb)
ARX31X_RESULT(ENDGTurb)
ARX31X_RESULT(BSDGGust)
ARX31X_RESULT(ENDGGust)
ARX31X_RESULT(BSDGVal)
ARX31X_RESULT(ENDGVal)
ARX31X_RESULT(He)

HRESULT TArx31X::BSHybCa(Long i, Float* r) { return Out(r, [&] { return C().BSHybCa(i); }); }
HRESULT TArx31X::BSStdCa(Float* r) { return Out(r, [&] { return C().BSStdCa(); }); }
HRESULT TArx31X::BSStdSite(Text* r) { return Out(r, [&] { return C().BSStdSite(); }); }
HRESULT TArx31X::Sp(Float* r) { return Out(r, [&] { return C().Sp(); }); }
HRESULT TArx31X::Ss(Float* r) { return Out(r, [&] { return C().Ss(); }); }
HRESULT TArx31X::StdZd(Float* r) { return Out(r, [&] { return C().StdZd(); }); }
HRESULT TArx31X::BSStdHe(Float* r) { return Out(r, [&] { return C().BSStdHe(); }); }
HRESULT TArx31X::StdSa(Float* r) { return Out(r, [&] { return C().StdSa(); }); }
HRESULT TArx31X::StdSb(Float* r) { return Out(r, [&] { return C().StdSb(); }); }
// Has its own method in the component, so it is written out and not made by ARX31X_FACTOR, which
// reads a field through a member pointer.
HRESULT TArx31X::DGSx(Long i, Float* r) { return Out(r, [&] { return C().DGSx(i); }); }

// The same pattern over the fields of TCalcFactors. A field renamed in the struct stops the build
// here and cannot silently return another value.
#define ARX31X_FACTOR(N) \
  HRESULT TArx31X::N(Long i, Float* r) { return Out(r, [&] { return C().Factor(&TCalcFactors::N, i); }); }
ARX31X_FACTOR(Zd)
ARX31X_FACTOR(Sd)
ARX31X_FACTOR(Sh)
ARX31X_FACTOR(Sa)
ARX31X_FACTOR(Sb)
ARX31X_FACTOR(Sc)
ARX31X_FACTOR(St)
ARX31X_FACTOR(Tc)
ARX31X_FACTOR(Tt)
ARX31X_FACTOR(gt)
ARX31X_FACTOR(DGMeanFac)
ARX31X_FACTOR(DGGustFac)
ARX31X_FACTOR(DGTurbFac)
ARX31X_FACTOR(BSMeanFac)
ARX31X_FACTOR(BSTurbFac)
ARX31X_FACTOR(DGDuration)
ARX31X_FACTOR(Calt)
ARX31X_FACTOR(Cr)
ARX31X_FACTOR(CrT)
ARX31X_FACTOR(Iv)
ARX31X_FACTOR(kIT)
ARX31X_FACTOR(Ce)
ARX31X_FACTOR(CeT)

HRESULT TArx31X::CsZone(Long i, Text* r) { return Out(r, [&] { return C().CsZone(i); }); }

// Makes a getter and a setter from one field name by pasting it after get and set: ObsHt gives
// getObsHt and setObsHt, both using &TSiteRecord::ObsHt, so the pair cannot read one field and
// write another.
#define ARX31X_SITE(Field)                                                                           \
  HRESULT TArx31X::get##Field(Long i, Float* r) {                                                    \
    return Out(r, [&] { return C().SiteValue(&TSiteRecord::Field, i); });                            \
  }                                                                                                  \
  HRESULT TArx31X::set##Field(Long i, Float a) {                                                     \
    return Guard([&] { C().SetSiteValue(&TSiteRecord::Field, i, a); });                              \
  }
ARX31X_SITE(BaseAlt)
ARX31X_SITE(ObsHt)
ARX31X_SITE(ObsSep)
ARX31X_SITE(CrestHt)
ARX31X_SITE(CrestX)
ARX31X_SITE(UpwLen)
ARX31X_SITE(DnwLen)

HRESULT TArx31X::getCat(Long i, Long j, Long* r) { return Out(r, [&] { return Long(C().getCat(i, j)); }); }
HRESULT TArx31X::getFetch(Long i, Long j, Float* r) { return Out(r, [&] { return C().getFetch(i, j); }); }
// ToSea and InTown share one getter and one setter in the component, and the member pointer picks
// the field. The pointer here must match the one in setToSea.
HRESULT TArx31X::getToSea(Long i, Float* r) { return Out(r, [&] { return C().Distance(&TSectorDistances::ToSea, i); }); }
HRESULT TArx31X::getInTown(Long i, Float* r) {
  return Out(r, [&] { return C().Distance(&TSectorDistances::InTown, i); });
}
HRESULT TArx31X::datapath(Text* r) { return Out(r, [&] { return C().datapath(); }); }
// The two indexes come first and the value last, and the component takes them in the same order.
HRESULT TArx31X::setCat(Long i, Long j, Long a) { return Guard([&] { C().setCat(i, j, a); }); }
HRESULT TArx31X::setFetch(Long i, Long j, Float a) { return Guard([&] { C().setFetch(i, j, a); }); }
HRESULT TArx31X::setToSea(Long i, Float a) { return Guard([&] { C().SetDistance(&TSectorDistances::ToSea, i, a); }); }
HRESULT TArx31X::setInTown(Long i, Float a) {
  return Guard([&] { C().SetDistance(&TSectorDistances::InTown, i, a); });
}

// Get and Put are expressions pasted into the two bodies, and Put has to call the new value v, the
// name of the parameter. For a Boolean, v != 0 accepts any non-zero value: put_DGmode(5) passes
// true on to the component.
#define ARX31X_PROP(N, T, Get, Put)                                        \
  HRESULT TArx31X::get_##N(T* r) { return Out(r, [&] { return Get; }); }   \
  HRESULT TArx31X::put_##N(arx31x::In<T> v) { return Guard([&] { Put; }); }
ARX31X_PROP(BSBaseV, Float, C().BSBaseV(), C().SetBSBaseV(v))
ARX31X_PROP(ENBaseV, Float, C().ENBaseV(), C().SetENBaseV(v))
ARX31X_PROP(SiteID, Text, C().SiteID(), C().SetSiteID(v))
ARX31X_PROP(Title, Text, C().Title(), C().SetTitle(v))
ARX31X_PROP(Risk, Float, C().Risk(), C().SetRisk(v))
ARX31X_PROP(SiteAltitude, Float, C().SiteAltitude(), C().SetSiteAltitude(v))
ARX31X_PROP(ShFile, Text, C().ShFile(), C().SetShFile(v))
ARX31X_PROP(Season, Long, Long(C().Season()), C().SetSeason(v))
ARX31X_PROP(StartMonth, Long, Long(C().StartMonth()), C().SetStartMonth(v))
ARX31X_PROP(Errormode, Long, Long(C().Errormode()), C().SetErrormode(v))
ARX31X_PROP(DGmode, VBool, VB(C().DGmode()), C().SetDGmode(v != 0))
ARX31X_PROP(AutoSite, VBool, VB(C().AutoSite()), C().SetAutoSite(v != 0))
ARX31X_PROP(AutoWizard, VBool, VB(C().AutoWizard()), C().SetAutoWizard(v != 0))
ARX31X_PROP(TopogMode, Long, Long(C().TopogMode()), C().SetTopogMode(v))
ARX31X_PROP(Units, Long, Long(C().Units()), C().SetUnits(v))
ARX31X_PROP(UKSd, VBool, VB(C().UKSd()), C().SetUKSd(v != 0))
ARX31X_PROP(Obstructions, VBool, VB(C().Obstructions()), C().SetObstructions(v != 0))
ARX31X_PROP(Tick, Long, Long(C().Tick()), C().SetTick(v))
ARX31X_PROP(BrowseMap, Long, Long(C().BrowseMap()), C().SetBrowseMap(v))
ARX31X_PROP(H, Float, C().H(), C().SetH(v))
ARX31X_PROP(A, Float, C().A(), C().SetA(v))
ARX31X_PROP(RTFMethods, Long, Long(C().RTFMethods()), C().SetRTFMethods(v))
ARX31X_PROP(SiteRange, Long, Long(C().SiteRange()), C().SetSiteRange(v))
HRESULT TArx31X::get_TopographyRange(Long* r) { return Out(r, [&] { return Long(C().TopographyRange()); }); }
// Not among the names in kStoredOrder, so saving and loading leave it alone.
ARX31X_PROP(HoldErrors, VBool, VB(C().HoldErrors()), C().SetHoldErrors(v != 0))
// The push button's own.
ARX31X_PROP(Cancel, VBool, VB(cancel_), cancel_ = v != 0)
ARX31X_PROP(Caption, Text, button_->text().toStdString(), button_->setText(QString::fromStdString(v)))
ARX31X_PROP(Default, VBool, VB(button_->isDefault()), button_->setDefault(v != 0))
ARX31X_PROP(DragCursor, Short, dragCursor_, dragCursor_ = v)
ARX31X_PROP(DragMode, Long, Long(dragMode_), dragMode_ = v)
ARX31X_PROP(Enabled, VBool, VB(isEnabled()), setEnabled(v != 0))
ARX31X_PROP(Visible, VBool, VB(!ExplicitlyHidden()), setVisible(v != 0))
ARX31X_PROP(DoubleBuffered, VBool, VB(doubleBuffered_), doubleBuffered_ = v != 0)
ARX31X_PROP(Cursor, Short, cursor_, cursor_ = v)

HRESULT TArx31X::Click() { return Guard([&] { button_->click(); }); }
// Out first sets the caller's font to a default QFont, which is what remains if reading fails.
HRESULT TArx31X::get_Font(QFont* r) { return Out(r, [&] { return button_->font(); }); }
HRESULT TArx31X::put_Font(const QFont& v) { return Guard([&] { button_->setFont(v); }); }
// QFont is a value with no shared object to refer to, so putting by reference is the same as
// putting a copy.
HRESULT TArx31X::putref_Font(const QFont& v) { return put_Font(v); }
// A constant answer that asks neither the widget nor the component; a null pointer still gives
// E_POINTER.
HRESULT TArx31X::get_VisibleDockClientCount(Long* r) { return Out(r, [] { return Long(0); }); }
HRESULT TArx31X::DrawTextBiDiModeFlagsReadingOnly(Long* r) { return Out(r, [] { return Long(0); }); }
// Succeeds without doing anything, so a host that calls it goes on as normal.
HRESULT TArx31X::InitiateAction() { return S_OK; }
// This member and the two after it give the same answer, the widget's layout direction.
HRESULT TArx31X::IsRightToLeft(VBool* r) { return Out(r, [&] { return VB(isRightToLeft()); }); }
HRESULT TArx31X::UseRightToLeftReading(VBool* r) { return Out(r, [&] { return VB(isRightToLeft()); }); }
HRESULT TArx31X::UseRightToLeftScrollBar(VBool* r) { return Out(r, [&] { return VB(isRightToLeft()); }); }

#undef C

// ---------------------------------------------------------------- late binding

#define ARX31X_Q_OUT(T) QtMap<arx31x::T>::Out
// Makes a text parameter const QString& and leaves numbers by value, which must agree with the
// declarations in Arx31XDispatch.
#define ARX31X_Q_IN(T) QtMap<arx31x::T>::In
// For a text the result is a temporary that lasts until the call ends.
#define ARX31X_Q_FROM(T, v) QtMap<arx31x::T>::From(v)
// The pattern of the forms with a result: r starts at its default, the control's member fills it,
// Check looks at the status, and To gives the Qt type. Browse has VBool as R, so a true answer is
// -1 in r and returns as the short -1.
#define ARX31X_L_M0(id, N, R)                          \
  ARX31X_Q_OUT(R) Arx31XDispatch::N() {                       \
    arx31x::R r{};                                     \
    Check(static_cast<IArx31X*>(owner_)->N(&r));         \
    return QtMap<arx31x::R>::To(r);                    \
  }
// The parameter is converted on the way in, and &r goes last, as the interface puts the out value
// after the parameters.
#define ARX31X_L_M1(id, N, R, T1, a1)                                         \
  ARX31X_Q_OUT(R) Arx31XDispatch::N(ARX31X_Q_IN(T1) a1) {                            \
    arx31x::R r{};                                                            \
    Check(static_cast<IArx31X*>(owner_)->N(ARX31X_Q_FROM(T1, a1), &r));         \
    return QtMap<arx31x::R>::To(r);                                           \
  }
#define ARX31X_L_M2(id, N, R, T1, a1, T2, a2)                                                  \
  ARX31X_Q_OUT(R) Arx31XDispatch::N(ARX31X_Q_IN(T1) a1, ARX31X_Q_IN(T2) a2) {                         \
    arx31x::R r{};                                                                             \
    Check(static_cast<IArx31X*>(owner_)->N(ARX31X_Q_FROM(T1, a1), ARX31X_Q_FROM(T2, a2), &r));   \
    return QtMap<arx31x::R>::To(r);                                                            \
  }
// With nothing to return, the status is the only sign of a failure, and it would be lost without
// Check.
#define ARX31X_L_V0(id, N) \
  void Arx31XDispatch::N() { Check(static_cast<IArx31X*>(owner_)->N()); }
#define ARX31X_L_V1(id, N, T1, a1) \
  void Arx31XDispatch::N(ARX31X_Q_IN(T1) a1) { Check(static_cast<IArx31X*>(owner_)->N(ARX31X_Q_FROM(T1, a1))); }
#define ARX31X_L_V2(id, N, T1, a1, T2, a2)                                                   \
  void Arx31XDispatch::N(ARX31X_Q_IN(T1) a1, ARX31X_Q_IN(T2) a2) {                                  \
    Check(static_cast<IArx31X*>(owner_)->N(ARX31X_Q_FROM(T1, a1), ARX31X_Q_FROM(T2, a2)));     \
  }
// The longest form, for a setter with two indexes and a value, such as setCat.
#define ARX31X_L_V3(id, N, T1, a1, T2, a2, T3, a3)                                                                  \
  void Arx31XDispatch::N(ARX31X_Q_IN(T1) a1, ARX31X_Q_IN(T2) a2, ARX31X_Q_IN(T3) a3) {                                     \
    Check(static_cast<IArx31X*>(owner_)->N(ARX31X_Q_FROM(T1, a1), ARX31X_Q_FROM(T2, a2), ARX31X_Q_FROM(T3, a3)));     \
  }
// The prop_ and setProp_ names have to match READ and WRITE in the Q_PROPERTY lines of the header.
// The property calls get_N and put_N of the control, so early and late binding share one path.
#define ARX31X_L_P(id, N, T, hidden)                                                   \
  ARX31X_Q_OUT(T) Arx31XDispatch::prop_##N() {                                                \
    arx31x::T v{};                                                                     \
    Check(owner_->get_##N(&v));                                                                \
    return QtMap<arx31x::T>::To(v);                                                    \
  }                                                                                    \
  void Arx31XDispatch::setProp_##N(ARX31X_Q_IN(T) value) { Check(owner_->put_##N(ARX31X_Q_FROM(T, value))); }
// Defines no writer, so the Q_PROPERTY line of such a member can name READ only.
#define ARX31X_L_PG(id, N, T, hidden)    \
  ARX31X_Q_OUT(T) Arx31XDispatch::prop_##N() {  \
    arx31x::T v{};                       \
    Check(owner_->get_##N(&v));                  \
    return QtMap<arx31x::T>::To(v);      \
  }
// QFont is already a Qt type and needs no QtMap. Writing uses put_N; putref_N would have the same
// effect.
#define ARX31X_L_PF(id, N)                                              \
  QFont Arx31XDispatch::prop_##N() {                                           \
    QFont v;                                                            \
    Check(owner_->get_##N(&v));                                                 \
    return v;                                                           \
  }                                                                     \
  void Arx31XDispatch::setProp_##N(const QFont& value) { Check(owner_->put_##N(value)); }
// Writes the bodies of Arx31XDispatch, each of which needs its declaration in the header. A member
// added to the list but not to the class stops the build here.
ARX31X_MEMBERS(ARX31X_L_M0, ARX31X_L_M1, ARX31X_L_M2, ARX31X_L_V0, ARX31X_L_V1, ARX31X_L_V2, ARX31X_L_V3, ARX31X_L_P,
               ARX31X_L_PG, ARX31X_L_PF)

// ---------------------------------------------------------------- persistence

namespace {
// The stored properties in stream order: position and size, the button's
// properties that differ from its defaults, then the control's own.
const char* const kStoredOrder[] = {"Left",       "Top",       "Width",     "Height",     "Caption",   "Default",
                                    "Cancel",     "Enabled",   "Visible",   "DragMode",   "DragCursor", "Cursor",
                                    "Errormode",  "DGmode",    "AutoSite",  "AutoWizard", "TopogMode", "Units",
                                    "UKSd",       "Obstructions", "Tick",   "BrowseMap",  "H",         "a",
                                    "RTFMethods", "SiteRange"};
}  // namespace

// Gathers the state under its stored names. Position, size and most component settings always go
// in; the button's other properties are left out at their defaults, and H and a at 0.
QVariantMap TArx31X::SaveToPropertyBag() const {
  // The lambda is called on the spot, so object can be const although it is filled step by step.
  const platform::StreamObject object = [this] {
    platform::StreamObject o;
    // Does not reach the bag, which has room for names and values only; SaveToStream sets the
    // class name again.
    o.className = "TArx31";
    auto add = [&](const char* name, platform::StreamProperty::Value v) { o.properties.push_back({name, v}); };
    add("Left", std::int32_t(x()));
    add("Top", std::int32_t(y()));
    add("Width", std::int32_t(width()));
    add("Height", std::int32_t(height()));
    if (!button_->text().isEmpty()) add("Caption", button_->text().toStdString());
    if (button_->isDefault()) add("Default", true);
    if (cancel_) add("Cancel", true);
    if (!isEnabled()) add("Enabled", false);
    // Asks for deliberate hiding and not for isVisible(), which is also false while the parent
    // window is not shown. Otherwise a control saved before its window appears would be stored as
    // invisible.
    if (ExplicitlyHidden()) add("Visible", false);
    // Written as an identifier, which loading turns back into 1. Mode 0 is left out.
    if (dragMode_ != 0) add("DragMode", platform::StreamProperty::Ident{"dmAutomatic"});
    // Must equal the starting value of dragCursor_ in the header. If only one of them changed, a
    // left-out cursor would load as a different one.
    if (dragCursor_ != -12) add("DragCursor", std::int32_t(dragCursor_));
    if (cursor_ != 0) add("Cursor", std::int32_t(cursor_));
    const Arx31Component& c = Component();
    add("Errormode", std::int32_t(c.Errormode()));
    add("DGmode", c.DGmode());
    add("AutoSite", c.AutoSite());
    add("AutoWizard", c.AutoWizard());
    add("TopogMode", std::int32_t(c.TopogMode()));
    add("Units", std::int32_t(c.Units()));
    add("UKSd", c.UKSd());
    add("Obstructions", c.Obstructions());
    add("Tick", std::int32_t(c.Tick()));
    add("BrowseMap", std::int32_t(c.BrowseMap()));
    if (c.H() != 0) add("H", c.H());
    // The stored name is a lower-case a, although the property is A. Map keys are case-sensitive,
    // so kStoredOrder and LoadFromPropertyBag have to use the same spelling.
    if (c.A() != 0) add("a", c.A());
    add("RTFMethods", std::int32_t(c.RTFMethods()));
    add("SiteRange", std::int32_t(c.SiteRange()));
    return o;
  }();
  QVariantMap bag;
  for (const auto& p : object.properties)
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // decay_t strips the const reference from the type of v; without it none of these tests
          // would match. if constexpr drops the branches that do not fit T, so v.name is compiled
          // for Ident alone. Texts and identifiers both end up as QString.
          if constexpr (std::is_same_v<T, std::string>) bag.insert(QString::fromStdString(p.name), QString::fromStdString(v));
          else if constexpr (std::is_same_v<T, platform::StreamProperty::Ident>)
            bag.insert(QString::fromStdString(p.name), QString::fromStdString(v.name));
          else bag.insert(QString::fromStdString(p.name), QVariant::fromValue(v));
        },
        p.value);
  return bag;
}

// Works from the bag, so that the stream and the bag leave out the same properties.
std::string TArx31X::SaveToStream() const {
  const QVariantMap bag = SaveToPropertyBag();
  platform::StreamObject o;
  // LoadFromStream accepts no other class name.
  o.className = "TArx31";
  // The bag keeps no order: the stream takes the stored order again.
  for (const char* name : kStoredOrder) {
    const auto it = bag.find(name);
    // A name missing from the bag was at its default, and the stream leaves it out in turn.
    if (it == bag.end()) continue;
    const QVariant& v = it.value();
    platform::StreamProperty::Value value;
    // The type that went into the bag decides the stream form: Default as true is a Bool, Caption
    // a QString, and Width as an int32_t falls to the default branch.
    switch (v.typeId()) {
      case QMetaType::Bool: value = v.toBool(); break;
      case QMetaType::Float: value = v.toFloat(); break;
      case QMetaType::QString:
        // The bag has lost the difference between a text and an identifier, so the name has to
        // tell them apart. Another property stored as an identifier would need the same test.
        if (std::string(name) == "DragMode") value = platform::StreamProperty::Ident{v.toString().toStdString()};
        else value = v.toString().toStdString();
        break;
      default: value = std::int32_t(v.toInt()); break;
    }
    o.properties.push_back({name, value});
  }
  return platform::WriteComponentStream(o);
}

// Names missing from the bag keep their present value and are not reset: a control whose Cancel is
// set keeps it if the bag says nothing. If a put throws, the status is E_UNEXPECTED and the puts
// before it stay in force.
HRESULT TArx31X::LoadFromPropertyBag(const QVariantMap& bag) {
  // The puts in stored order, each with its effect on the shared state.
  return Guard([&] {
    Arx31Component& c = Component();
    // Starting from the present geometry lets a bag with only some of the four values keep the
    // others.
    QRect g = geometry();
    // Walking the fixed list and not the bag puts the values in the same order each time and
    // passes over names that are not in the list.
    for (const char* name : kStoredOrder) {
      const auto it = bag.find(name);
      if (it == bag.end()) continue;
      const QVariant& v = it.value();
      // A std::string, so that == compares characters and not pointers.
      const std::string n = name;
      // moveLeft and moveTop keep the size, setWidth and setHeight keep the corner, so the four
      // can be applied one by one. From (0, 0) and 30 by 30, Left 10 and Width 100 give (10, 0)
      // and 100 by 30.
      if (n == "Left") g.moveLeft(v.toInt());
      else if (n == "Top") g.moveTop(v.toInt());
      else if (n == "Width") g.setWidth(v.toInt());
      else if (n == "Height") g.setHeight(v.toInt());
      else if (n == "Caption") button_->setText(v.toString());
      else if (n == "Default") button_->setDefault(v.toBool());
      else if (n == "Cancel") cancel_ = v.toBool();
      else if (n == "Enabled") setEnabled(v.toBool());
      else if (n == "Visible") setVisible(v.toBool());
      else if (n == "DragMode") dragMode_ = v.toString() == "dmAutomatic" ? 1 : 0;
      else if (n == "DragCursor") dragCursor_ = short(v.toInt());
      else if (n == "Cursor") cursor_ = short(v.toInt());
      else if (n == "Errormode") c.SetErrormode(v.toInt());
      else if (n == "DGmode") c.SetDGmode(v.toBool());
      else if (n == "AutoSite") c.SetAutoSite(v.toBool());
      else if (n == "AutoWizard") c.SetAutoWizard(v.toBool());
      else if (n == "TopogMode") c.SetTopogMode(v.toInt());
      else if (n == "Units") c.SetUnits(v.toInt());
      else if (n == "UKSd") c.SetUKSd(v.toBool());
      else if (n == "Obstructions") c.SetObstructions(v.toBool());
      else if (n == "Tick") c.SetTick(v.toInt());
      else if (n == "BrowseMap") c.SetBrowseMap(v.toInt());
      else if (n == "H") c.SetH(v.toFloat());
      else if (n == "a") c.SetA(v.toFloat());
      else if (n == "RTFMethods") c.SetRTFMethods(v.toInt());
      else if (n == "SiteRange") c.SetSiteRange(v.toInt());
      // Height is the last of the four in kStoredOrder, so the geometry is complete here and is
      // set before Caption, Visible and the component's settings follow.
      if (n == "Height") setGeometry(g);
    }
    // Needed for a bag without Height; with one, it sets the same rectangle again.
    setGeometry(g);
  });
}

// Checks the stream, copies its properties to a bag and lets LoadFromPropertyBag apply them, so
// both ways of loading have the same order and effects.
HRESULT TArx31X::LoadFromStream(const std::string& bytes) {
  const auto object = platform::ReadComponentStream(bytes);
  // The test for an empty result has to come first, as object-> needs a value. Nothing on the
  // control has changed yet, so a refused stream leaves it as it was.
  if (!object || object->className != "TArx31") {
    platform::com::SetErrorInfo(ErrorInfo{"Not a stored Arx31X control", kSource, 0});
    return platform::com::E_FAIL;
  }
  QVariantMap bag;
  // The reverse of the conversion in SaveToStream. If a name occurs twice, insert replaces the
  // first value and the last one counts.
  for (const auto& p : object->properties)
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          const QString name = QString::fromStdString(p.name);
          if constexpr (std::is_same_v<T, std::string>) bag.insert(name, QString::fromStdString(v));
          else if constexpr (std::is_same_v<T, platform::StreamProperty::Ident>) bag.insert(name, QString::fromStdString(v.name));
          else bag.insert(name, QVariant::fromValue(v));
        },
        p.value);
  return LoadFromPropertyBag(bag);
}

}  // namespace windengine
