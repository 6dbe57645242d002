// The members of the control's dispatch interface, in declaration order:
// the one list the C++ interface, the control's late-bound members and the
// DISPID table are all made from. Kinds: M0..M2 methods with a result and
// 0..2 arguments, V0..V3 methods without a result, P properties (get and
// put), PG get-only properties, PF the font property (get, put, put by
// reference). Types: Text, VBool (-1/0), Long, Float, Short; the last field
// of P and PG is whether the member is hidden.
#pragma once

// An X-macro: the user passes ten macros, one for each kind, and each row expands to a call of the
// one for its kind. A row gives the dispatch ID, the name, a result type for the M kinds, then a
// type and a name for each argument: M2(95, getCat, Long, Long, i, Long, j) is ID 95 with a Long
// result and two Long arguments. IDs are written out and have gaps (19 is followed by 21), so a
// new row must leave the others' numbers alone, as late-bound callers may hold them. Caption,
// Enabled and Font carry the standard negative IDs. Every row but the last needs its backslash.
#define ARX31X_MEMBERS(M0, M1, M2, V0, V1, V2, V3, P, PG, PF) \
  M0(1, Version, Text) \
  M0(2, getSaMax, Float) \
  M0(3, getSaMin, Float) \
  M1(4, LoadSite, VBool, Text, filepath) \
  M1(5, SaveSite, VBool, Text, filepath) \
  M0(6, setDefaultSite, VBool) \
  M0(7, Edit, Long) \
  M0(8, setOptions, VBool) \
  M0(9, Wizard, Long) \
  M0(10, Browse, VBool) \
  M0(11, GBSite, Long) \
  V1(12, showerror, Text, S) \
  M0(13, Calculate, VBool) \
  M1(14, Select, VBool, Text, Site) \
  M0(15, SelectDlg, VBool) \
  V0(16, QuickReport) \
  V0(17, RTFReport) \
  V1(18, RTFFile, Text, S) \
  V0(19, showpanel) \
  V1(21, setErrorCaption, Text, A) \
  PG(22, GoodSite, VBool, true) \
  PG(23, ExitSafe, VBool, true) \
  M0(35, HH, Float) \
  M0(36, aa, Float) \
  M0(37, BSStdVal, Float) \
  M1(38, BSMean, Float, Long, i) \
  M1(39, BSTurb, Float, Long, i) \
  M1(40, BSGust, Float, Long, i) \
  M1(41, BSDirVal, Float, Long, i) \
  M1(42, ENMean, Float, Long, i) \
  M1(43, ENTurb, Float, Long, i) \
  M1(44, ENGust, Float, Long, i) \
  M1(45, BSDGMean, Float, Long, i) \
  M1(46, ENDGMean, Float, Long, i) \
  M1(47, BSDGTurb, Float, Long, i) \
  M1(48, ENDGTurb, Float, Long, i) \
  M1(49, BSDGGust, Float, Long, i) \
  M1(50, ENDGGust, Float, Long, i) \
  M1(51, BSDGVal, Float, Long, i) \
  M1(52, ENDGVal, Float, Long, i) \
  M1(53, He, Float, Long, i) \
  M1(54, BSHybCa, Float, Long, i) \
  M0(55, BSStdCa, Float) \
  M0(56, BSStdSite, Text) \
  M0(57, Sp, Float) \
  M0(58, Ss, Float) \
  M0(59, StdZd, Float) \
  M0(60, BSStdHe, Float) \
  M0(61, StdSa, Float) \
  M0(62, StdSb, Float) \
  M1(63, DGSx, Float, Long, i) \
  M1(64, Zd, Float, Long, i) \
  M1(65, Sd, Float, Long, i) \
  M1(66, Sh, Float, Long, i) \
  M1(67, Sa, Float, Long, i) \
  M1(68, Sb, Float, Long, i) \
  M1(69, Sc, Float, Long, i) \
  M1(70, St, Float, Long, i) \
  M1(71, Tc, Float, Long, i) \
  M1(72, Tt, Float, Long, i) \
  M1(73, gt, Float, Long, i) \
  M1(74, DGMeanFac, Float, Long, i) \
  M1(75, DGGustFac, Float, Long, i) \
  M1(76, DGTurbFac, Float, Long, i) \
  M1(77, BSMeanFac, Float, Long, i) \
  M1(78, BSTurbFac, Float, Long, i) \
  M1(79, DGDuration, Float, Long, i) \
  M1(80, Calt, Float, Long, i) \
  M1(81, Cr, Float, Long, i) \
  M1(82, CrT, Float, Long, i) \
  M1(83, Iv, Float, Long, i) \
  M1(84, kIT, Float, Long, i) \
  M1(85, Ce, Float, Long, i) \
  M1(86, CeT, Float, Long, i) \
  M1(87, CsZone, Text, Long, i) \
  M1(88, getBaseAlt, Float, Long, i) \
  M1(89, getObsHt, Float, Long, i) \
  M1(90, getObsSep, Float, Long, i) \
  M1(91, getCrestHt, Float, Long, i) \
  M1(92, getCrestX, Float, Long, i) \
  M1(93, getUpwLen, Float, Long, i) \
  M1(94, getDnwLen, Float, Long, i) \
  M2(95, getCat, Long, Long, i, Long, j) \
  M2(96, getFetch, Float, Long, i, Long, j) \
  M1(97, getToSea, Float, Long, i) \
  M1(98, getInTown, Float, Long, i) \
  M0(99, datapath, Text) \
  V2(100, setBaseAlt, Long, i, Float, A) \
  V2(101, setObsHt, Long, i, Float, A) \
  V2(102, setObsSep, Long, i, Float, A) \
  V3(103, setCat, Long, i, Long, j, Long, A) \
  V3(104, setFetch, Long, i, Long, j, Float, A) \
  V2(105, setCrestHt, Long, i, Float, A) \
  V2(106, setCrestX, Long, i, Float, A) \
  V2(107, setUpwLen, Long, i, Float, A) \
  V2(108, setDnwLen, Long, i, Float, A) \
  V2(109, setToSea, Long, i, Float, A) \
  V2(110, setInTown, Long, i, Float, A) \
  P(111, BSBaseV, Float, true) \
  P(112, ENBaseV, Float, true) \
  P(113, SiteID, Text, true) \
  P(114, Title, Text, true) \
  P(115, Risk, Float, true) \
  P(116, SiteAltitude, Float, true) \
  P(117, ShFile, Text, true) \
  P(118, Season, Long, true) \
  P(119, StartMonth, Long, true) \
  P(120, Errormode, Long, false) \
  P(121, DGmode, VBool, false) \
  P(122, AutoSite, VBool, false) \
  P(123, AutoWizard, VBool, false) \
  P(124, TopogMode, Long, false) \
  P(125, Units, Long, false) \
  P(126, UKSd, VBool, false) \
  P(127, Obstructions, VBool, false) \
  P(128, Tick, Long, false) \
  P(129, BrowseMap, Long, false) \
  P(130, H, Float, false) \
  P(131, A, Float, false) \
  P(132, RTFMethods, Long, false) \
  P(133, SiteRange, Long, false) \
  V0(134, Click) \
  P(135, Cancel, VBool, false) \
  P(-518, Caption, Text, false) \
  P(136, Default, VBool, false) \
  P(137, DragCursor, Short, false) \
  P(138, DragMode, Long, false) \
  P(-514, Enabled, VBool, false) \
  PF(-512, Font) \
  P(139, Visible, VBool, false) \
  P(140, DoubleBuffered, VBool, true) \
  PG(141, VisibleDockClientCount, Long, true) \
  M0(143, DrawTextBiDiModeFlagsReadingOnly, Long) \
  V0(144, InitiateAction) \
  M0(145, IsRightToLeft, VBool) \
  M0(148, UseRightToLeftReading, VBool) \
  M0(149, UseRightToLeftScrollBar, VBool) \
  P(150, Cursor, Short, false) \
  PG(151, TopographyRange, Long, true) \
  P(152, HoldErrors, VBool, true)
