/* Aerix30: the UK site wind engine as a plain shared library (libAerix30.so).
 *
 * One engine state for the whole process: the current site, its options,
 * the last calculation's results and factors, the sector distances, the
 * error sink and four settings of the library's own. The engine starts on
 * the first call. Call every function from one thread; the windows it
 * shows are modal and run on the calling thread (with a Qt application the
 * host made, or one the library makes when a display can be reached).
 *
 * Types: integers are 32-bit, reals single precision, Booleans one byte
 * (0 false, 1 true).
 *
 * Texts are wide strings: UTF-16, the 32-bit byte length stored just before
 * the first unit and a 0 unit after the last (the A30_Sys... functions make
 * and free them). A text handed in only needs to end with a 0 unit; the
 * library copies it and never keeps or frees it. A text handed out goes
 * into the caller's variable: the library frees the string the variable
 * held (NULL or one made by these functions) and stores a new one, which
 * the caller frees with A30_SysFreeString.
 *
 * Indices: sectors 0 (north) to 11 (330 degrees), fetch steps 0 to 19. A
 * getter given an index outside its range returns its failure value (-999
 * for a real, 255 for a whole number, an empty text) and a setter ignores
 * the write; both report "A30_name: index out of range" through the error
 * sink. Seasons 0 to 5, topography modes 0 to 2 and start months 0 to 11:
 * another value is ignored with "A30_name: value out of range". A real that
 * is infinite or not a number is ignored with "A30_name: value not a finite
 * number" (A30_SetSiteAlt and A30_Calculate then return 0), and a site value
 * outside the site editor's limits with "A30_name: value must be 0 to
 * 999.9 m/s" (basic speeds 0 to 999.9 m/s, risk above 0 and below 1,
 * altitude 0 to 99999.9 m, obstruction height 0 to 999.99 m and spacing
 * above 0 up to 9999.9 m, distances 0 to 200 km). A calculation whose
 * results are not finite numbers returns 0. The error sink
 * only beeps until A30_setErrorMode chooses the error-list window (1) or a
 * message box (2); without a display both write to standard error.
 */
#ifndef AERIX30_H
#define AERIX30_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t A30_BOOL;
typedef uint8_t A30_BYTE;
typedef uint16_t A30_WCHAR;
typedef A30_WCHAR* A30_BSTR;

/* Codes the library adds to the engine's own in its messages. */
#define A30_ERROR_NO_DISPLAY 900  /* a window was asked for where none can be shown */
#define A30_ERROR_REPORT 901      /* a report could not be built, shown or written */
#define A30_ERROR_RANGE 902       /* an index, a value or a distance outside its range, or not a number */
#define A30_ERROR_SITE 903        /* the current site cannot be built or reworked as asked */

/* The export table's fixed numbers (A30_setDGMode has two). */
enum A30_Ordinal {
  A30_ORD_Version = 2, A30_ORD_DefaultSite = 3, A30_ORD_setDGMode = 4, A30_ORD_getDGMode = 6,
  A30_ORD_setDGMode_2 = 7, A30_ORD_setSiteRange = 8, A30_ORD_getSiteRange = 9, A30_ORD_UDDRun = 10,
  A30_ORD_getSaMin = 11, A30_ORD_setSaMin = 12, A30_ORD_getSaMax = 13, A30_ORD_setSaMax = 14,
  A30_ORD_SetSiteAlt = 23, A30_ORD_getSiteAlt = 24, A30_ORD_EditArx = 25, A30_ORD_setOptions = 26,
  A30_ORD_ReadKwo = 27, A30_ORD_WriteKwo = 28, A30_ORD_DataPath = 29, A30_ORD_Wizard = 30, A30_ORD_AutoWiz = 31,
  A30_ORD_ManWiz = 32, A30_ORD_setSHF = 33, A30_ORD_Browse = 34, A30_ORD_GBSite = 35, A30_ORD_Ss = 36,
  A30_ORD_Height = 37, A30_ORD_Diagonal = 38, A30_ORD_BSStdVal = 39, A30_ORD_BSMean = 40, A30_ORD_BSTurb = 41,
  A30_ORD_BSGust = 42, A30_ORD_BSDirVal = 43, A30_ORD_ENMean = 44, A30_ORD_ENTurb = 45, A30_ORD_ENGust = 46,
  A30_ORD_BSDGVal = 47, A30_ORD_DGSx = 48, A30_ORD_BSDGMean = 49, A30_ORD_BSDGTurb = 50, A30_ORD_BSDGGust = 51,
  A30_ORD_ENDGMean = 52, A30_ORD_ENDGTurb = 53, A30_ORD_ENDGGust = 54, A30_ORD_ENDGVal = 55,
  A30_ORD_ENCsZone = 56, A30_ORD_He = 57, A30_ORD_StdSite = 58, A30_ORD_Zd = 59, A30_ORD_Zg = 60, A30_ORD_Sd = 61,
  A30_ORD_Sh = 62, A30_ORD_Sa = 63, A30_ORD_StdSb = 64, A30_ORD_Sb = 65, A30_ORD_Sc = 66, A30_ORD_St = 67,
  A30_ORD_Tc = 68, A30_ORD_Tt = 69, A30_ORD_gt = 70, A30_ORD_Calt = 71, A30_ORD_Cr = 72, A30_ORD_CrT = 73,
  A30_ORD_Iv = 74, A30_ORD_kIT = 75, A30_ORD_Ce = 76, A30_ORD_CeT = 77, A30_ORD_DGMeanFac = 78,
  A30_ORD_DGGustFac = 79, A30_ORD_DGTurbFac = 80, A30_ORD_BSMeanFac = 81, A30_ORD_BSTurbFac = 82,
  A30_ORD_Duration = 83, A30_ORD_NearestInTown = 84, A30_ORD_NearestToSea = 85, A30_ORD_BiggestHe = 86,
  A30_ORD_BiggestSa = 87, A30_ORD_Calculate = 88, A30_ORD_getTitle = 89, A30_ORD_setTitle = 90,
  A30_ORD_getSiteID = 91, A30_ORD_setSiteID = 92, A30_ORD_getBaseV = 93, A30_ORD_setBaseV = 94,
  A30_ORD_getENukV = 95, A30_ORD_setENukV = 96, A30_ORD_getRisk = 97, A30_ORD_setRisk = 98,
  A30_ORD_getBaseAlt = 99, A30_ORD_setBaseAlt = 100, A30_ORD_getObsHt = 101, A30_ORD_setObsHt = 102,
  A30_ORD_getObsSep = 103, A30_ORD_setObsSep = 104, A30_ORD_getCat = 105, A30_ORD_setCat = 106,
  A30_ORD_getFetch = 107, A30_ORD_setFetch = 108, A30_ORD_getCrestHt = 109, A30_ORD_setCrestHt = 110,
  A30_ORD_getCrestX = 111, A30_ORD_setCrestX = 112, A30_ORD_getUpwLen = 113, A30_ORD_setUpwLen = 114,
  A30_ORD_getDnwLen = 115, A30_ORD_setDnwLen = 116, A30_ORD_getShFile = 117, A30_ORD_setShFile = 118,
  A30_ORD_getSeason = 119, A30_ORD_setSeason = 120, A30_ORD_getStartMonth = 121, A30_ORD_setStartMonth = 122,
  A30_ORD_getTopog = 123, A30_ORD_setTopog = 124, A30_ORD_getUnits = 125, A30_ORD_setUnits = 126,
  A30_ORD_getUKSd = 127, A30_ORD_setUKSd = 128, A30_ORD_getObstructions = 129, A30_ORD_setObstructions = 130,
  A30_ORD_setErrorCaption = 131, A30_ORD_setErrorMode = 132, A30_ORD_ShowError = 133,
  A30_ORD_FetchOfTown = 134, A30_ORD_FetchBeforeSea = 135, A30_ORD_setInTown = 136, A30_ORD_setToSea = 137,
  A30_ORD_getInTown = 138, A30_ORD_getToSea = 139, A30_ORD_Sp = 140, A30_ORD_BSStdCa = 145,
  A30_ORD_BSHybCa = 146, A30_ORD_getTick = 147, A30_ORD_setTick = 148, A30_ORD_getAutoWizard = 149,
  A30_ORD_setAutoWizard = 150, A30_ORD_getAutoSite = 151, A30_ORD_setAutoSite = 152,
  A30_ORD_getBrowseMap = 153, A30_ORD_setBrowseMap = 154, A30_ORD_QuickReport = 155, A30_ORD_RTFReport = 156,
  A30_ORD_RTFFile = 157, A30_ORD_SelectDlg = 158, A30_ORD_ShowPanel = 159
};

/* ---- Wide strings ---- */
A30_BSTR A30_SysAllocString(const A30_WCHAR* text);              /* NULL for NULL */
A30_BSTR A30_SysAllocStringLen(const A30_WCHAR* text, uint32_t units); /* text may be NULL: zeros */
uint32_t A30_SysStringLen(A30_BSTR s);                          /* units; 0 for NULL */
void A30_SysFreeString(A30_BSTR s);                             /* NULL is allowed */

/* ---- Version and settings ---- */
void A30_Version(A30_BSTR* s); /* "3.0.7" */
void A30_setDGMode(A30_BOOL mode);
A30_BOOL A30_getDGMode(void);
A30_BOOL A30_UDDRun(void);
int32_t A30_getSiteRange(void);
A30_BOOL A30_setSiteRange(int32_t range); /* held to 0..500, then the topography again */
void A30_setSaMax(float v);
float A30_getSaMax(void);
void A30_setSaMin(float v);
float A30_getSaMin(void);
void A30_DataPath(A30_BSTR* s); /* ends with '/' */
void A30_setTick(int32_t ms);
int32_t A30_getTick(void);
void A30_setAutoWizard(A30_BOOL on);
A30_BOOL A30_getAutoWizard(void);
void A30_setAutoSite(A30_BOOL on);
A30_BOOL A30_getAutoSite(void);
void A30_setBrowseMap(int32_t map); /* 0 categories, 1 topography, 2 land/sea/town */
int32_t A30_getBrowseMap(void);

/* ---- The current site ---- */
void A30_DefaultSite(void);
void A30_setSiteID(const A30_WCHAR* id); /* first 8 characters */
void A30_getSiteID(A30_BSTR* s);
void A30_setTitle(const A30_WCHAR* title); /* first 255 characters */
void A30_getTitle(A30_BSTR* s);
void A30_setBaseV(float v);
float A30_getBaseV(void);
void A30_setENukV(float v);
float A30_getENukV(void);
void A30_setRisk(float v);
float A30_getRisk(void);
A30_BOOL A30_SetSiteAlt(float alt); /* and a uniform hill's crest distances */
float A30_getSiteAlt(void);
void A30_setBaseAlt(int32_t i, float v);
float A30_getBaseAlt(int32_t i);
void A30_setObsHt(int32_t i, float v);
float A30_getObsHt(int32_t i);
void A30_setObsSep(int32_t i, float v);
float A30_getObsSep(int32_t i);
void A30_setCrestHt(int32_t i, float v);
float A30_getCrestHt(int32_t i);
void A30_setCrestX(int32_t i, float v);
float A30_getCrestX(int32_t i);
void A30_setUpwLen(int32_t i, float v);
float A30_getUpwLen(int32_t i);
void A30_setDnwLen(int32_t i, float v);
float A30_getDnwLen(int32_t i);
void A30_setCat(int32_t i, int32_t j, A30_BYTE cat);
int32_t A30_getCat(int32_t i, int32_t j);
void A30_setFetch(int32_t i, int32_t j, float km);
float A30_getFetch(int32_t i, int32_t j);
void A30_setShFile(const A30_WCHAR* path); /* first 40 characters, unchecked */
A30_BOOL A30_setSHF(const A30_WCHAR* path); /* "" clears; else an existing file of at most 40 characters */
void A30_getShFile(A30_BSTR* s);

/* ---- Options ---- */
void A30_setSeason(A30_BYTE v);
int32_t A30_getSeason(void);
void A30_setStartMonth(int32_t v);
int32_t A30_getStartMonth(void);
void A30_setTopog(A30_BYTE v);
int32_t A30_getTopog(void);
void A30_setUnits(A30_BYTE v); /* 0 wind speeds (m/s), 1 dynamic pressures (Pa) */
int32_t A30_getUnits(void);
void A30_setUKSd(A30_BOOL v);
A30_BOOL A30_getUKSd(void);
void A30_setObstructions(A30_BOOL v);
A30_BOOL A30_getObstructions(void);

/* ---- Sector distances (km) ---- */
float A30_getToSea(int32_t i);
float A30_getInTown(int32_t i);
void A30_setToSea(int32_t i, float km);  /* rewrites the sector's terrain; a negative distance is refused */
void A30_setInTown(int32_t i, float km); /* likewise */
int32_t A30_FetchBeforeSea(int32_t i);   /* -1 for none */
int32_t A30_FetchOfTown(int32_t i);      /* -1 for none */

/* ---- Site files and site dialogs ---- */
A30_BOOL A30_ReadKwo(const A30_WCHAR* path);
A30_BOOL A30_WriteKwo(const A30_WCHAR* path);
int32_t A30_EditArx(void);   /* 1 adopted, 2 cancelled */
A30_BOOL A30_setOptions(void);
int32_t A30_ManWiz(void);    /* 1 done, 2 cancelled */
A30_BOOL A30_AutoWiz(A30_BOOL flag);
int32_t A30_Wizard(void);    /* the one A30_getAutoWizard chooses */
A30_BOOL A30_Browse(void);   /* a cancelled browse keeps the site's reference */
int32_t A30_GBSite(void);    /* 1 built, 2 cancelled */
A30_BOOL A30_SelectDlg(void);
void A30_ShowPanel(void);

/* ---- Calculation and results ---- */
A30_BOOL A30_Calculate(float H, float a);
float A30_Height(void);
float A30_Diagonal(void);
float A30_BSStdVal(void);
void A30_StdSite(A30_BSTR* s);
float A30_BSMean(int32_t i);
float A30_BSTurb(int32_t i);
float A30_BSGust(int32_t i);
float A30_BSDirVal(int32_t i);
float A30_ENMean(int32_t i);
float A30_ENTurb(int32_t i);
float A30_ENGust(int32_t i);
float A30_BSDGMean(int32_t i);
float A30_BSDGTurb(int32_t i);
float A30_BSDGGust(int32_t i);
float A30_BSDGVal(int32_t i);
float A30_ENDGMean(int32_t i);
float A30_ENDGTurb(int32_t i);
float A30_ENDGGust(int32_t i);
float A30_ENDGVal(int32_t i);
float A30_Sp(void);
float A30_Ss(void);
float A30_StdSb(void);
float A30_NearestInTown(void);
float A30_NearestToSea(void);
float A30_BiggestHe(void);
float A30_BiggestSa(void);
float A30_He(int32_t i);
float A30_Zd(int32_t i);
float A30_Zg(int32_t i);
float A30_Sd(int32_t i);
float A30_Sh(int32_t i);
float A30_Sa(int32_t i);
float A30_Sb(int32_t i);
float A30_Sc(int32_t i);
float A30_St(int32_t i);
float A30_Tc(int32_t i);
float A30_Tt(int32_t i);
float A30_gt(int32_t i);
float A30_Calt(int32_t i);
float A30_Cr(int32_t i);
float A30_CrT(int32_t i);
float A30_Iv(int32_t i);
float A30_kIT(int32_t i);
float A30_Ce(int32_t i);
float A30_CeT(int32_t i);
float A30_DGMeanFac(int32_t i);
float A30_DGGustFac(int32_t i);
float A30_DGTurbFac(int32_t i);
float A30_BSMeanFac(int32_t i);
float A30_BSTurbFac(int32_t i);
float A30_Duration(int32_t i);
float A30_DGSx(int32_t i);
void A30_ENCsZone(A30_BSTR* s, int32_t i);
float A30_BSStdCa(void);
float A30_BSHybCa(int32_t i);

/* ---- Errors ---- */
void A30_setErrorCaption(const A30_WCHAR* caption);
void A30_setErrorMode(int32_t mode); /* 1 error-list window, 2 message box, else a beep */
void A30_ShowError(const A30_WCHAR* text);

/* ---- Reports ---- */
void A30_QuickReport(float H, float a);
void A30_RTFReport(float H, float a, int32_t flags);
/* The formatted report written as rich text to path with its extension
 * made ".RTF"; path is UTF-8. */
void A30_RTFFile(float H, float a, int32_t flags, const char* path);

#ifdef __cplusplus
}
#endif

#endif
