/* A program that uses the wind engine library as an outside caller would:
 * it loads libAerix30.so by name, finds every function by name and calls
 * them through the C header's types only. It checks what it can check by
 * itself and prints the numbers of a calculation for a comparison with the
 * engine run in-process.
 * Usage: aerix30_client <folder for files>   (the engine's data folder from
 * AERIX_DATA_DIR, or the one beside the library; the library found on
 * LD_LIBRARY_PATH) */
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "windlib/aerix30.h"

/* Handle from dlopen that each Find call searches. It is set once at the start of main and never
   closed, so the function pointers stay valid until the process ends. */
static void* lib;
/* Counts both missing names and failed checks. main reads it at two early gates and again for the
   exit code. */
static int failures;

/* A failed check is written to standard error and counted, but the run goes on, so code that
   depends on the result needs its own guard. The condition is evaluated once, so a call with
   effects may stand inside it. The do/while (0) makes the macro a single statement that takes a
   semicolon, even under an if. */
#define CHECK(cond)                                                      \
  do {                                                                   \
    if (!(cond)) {                                                       \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                        \
    }                                                                    \
  } while (0)

/* Returns NULL for a missing name after reporting and counting it. Looking up the same missing
   name twice counts twice. */
static void* Find(const char* name) {
  void* f = dlsym(lib, name);
  if (!f) {
    fprintf(stderr, "missing export: %s\n", name);
    ++failures;
  }
  return f;
}

/* Every function of the header, by name. */
static const char* const kNames[] = {
    "A30_SysAllocString", "A30_SysAllocStringLen", "A30_SysStringLen", "A30_SysFreeString", "A30_Version",
    "A30_setDGMode", "A30_getDGMode", "A30_UDDRun", "A30_getSiteRange", "A30_setSiteRange", "A30_setSaMax",
    "A30_getSaMax", "A30_setSaMin", "A30_getSaMin", "A30_DataPath", "A30_setTick", "A30_getTick",
    "A30_setAutoWizard", "A30_getAutoWizard", "A30_setAutoSite", "A30_getAutoSite", "A30_setBrowseMap",
    "A30_getBrowseMap", "A30_DefaultSite", "A30_setSiteID", "A30_getSiteID", "A30_setTitle", "A30_getTitle",
    "A30_setBaseV", "A30_getBaseV", "A30_setENukV", "A30_getENukV", "A30_setRisk", "A30_getRisk",
    "A30_SetSiteAlt", "A30_getSiteAlt", "A30_setBaseAlt", "A30_getBaseAlt", "A30_setObsHt", "A30_getObsHt",
    "A30_setObsSep", "A30_getObsSep", "A30_setCrestHt", "A30_getCrestHt", "A30_setCrestX", "A30_getCrestX",
    "A30_setUpwLen", "A30_getUpwLen", "A30_setDnwLen", "A30_getDnwLen", "A30_setCat", "A30_getCat",
    "A30_setFetch", "A30_getFetch", "A30_setShFile", "A30_setSHF", "A30_getShFile", "A30_setSeason",
    "A30_getSeason", "A30_setStartMonth", "A30_getStartMonth", "A30_setTopog", "A30_getTopog", "A30_setUnits",
    "A30_getUnits", "A30_setUKSd", "A30_getUKSd", "A30_setObstructions", "A30_getObstructions",
    "A30_getToSea", "A30_getInTown", "A30_setToSea", "A30_setInTown", "A30_FetchBeforeSea", "A30_FetchOfTown",
    "A30_ReadKwo", "A30_WriteKwo", "A30_EditArx", "A30_setOptions", "A30_ManWiz", "A30_AutoWiz", "A30_Wizard",
    "A30_Browse", "A30_GBSite", "A30_SelectDlg", "A30_ShowPanel", "A30_Calculate", "A30_Height",
    "A30_Diagonal", "A30_BSStdVal", "A30_StdSite", "A30_BSMean", "A30_BSTurb", "A30_BSGust", "A30_BSDirVal",
    "A30_ENMean", "A30_ENTurb", "A30_ENGust", "A30_BSDGMean", "A30_BSDGTurb", "A30_BSDGGust", "A30_BSDGVal",
    "A30_ENDGMean", "A30_ENDGTurb", "A30_ENDGGust", "A30_ENDGVal", "A30_Sp", "A30_Ss", "A30_StdSb",
    "A30_NearestInTown", "A30_NearestToSea", "A30_BiggestHe", "A30_BiggestSa", "A30_He", "A30_Zd", "A30_Zg",
    "A30_Sd", "A30_Sh", "A30_Sa", "A30_Sb", "A30_Sc", "A30_St", "A30_Tc", "A30_Tt", "A30_gt", "A30_Calt",
    "A30_Cr", "A30_CrT", "A30_Iv", "A30_kIT", "A30_Ce", "A30_CeT", "A30_DGMeanFac", "A30_DGGustFac",
    "A30_DGTurbFac", "A30_BSMeanFac", "A30_BSTurbFac", "A30_Duration", "A30_DGSx", "A30_ENCsZone",
    "A30_BSStdCa", "A30_BSHybCa", "A30_setErrorCaption", "A30_setErrorMode", "A30_ShowError",
    "A30_QuickReport", "A30_RTFReport", "A30_RTFFile"};

/* The shape of a getter that takes a sector index. dlsym gives an untyped pointer, so the compiler
   cannot check that a name cast to this type really has it. */
typedef float (*SectorGetter)(int32_t);

/* A wide string of an ASCII or Latin-1 text. */
static A30_BSTR Wide(const char* latin1) {
  /* Room for 299 units and the terminator; a longer text is cut at 299. */
  A30_WCHAR units[300];
  size_t n = 0;
  /* The cast to unsigned char matters where char is signed: byte 0xE9 must become unit 0x00E9, not
     a sign-extended negative value. */
  for (; latin1[n] && n < 299; ++n) units[n] = (unsigned char)latin1[n];
  units[n] = 0;
  A30_BSTR (*alloc)(const A30_WCHAR*) = (A30_BSTR(*)(const A30_WCHAR*))Find("A30_SysAllocString");
  /* The string comes from the library's allocator, so the caller must release it with
     A30_SysFreeString, not free(). */
  return alloc(units);
}

/* Prints one line per sector, 0 to 11. Nine significant digits are enough to recover a float
   exactly, so the comparison loses nothing to rounding in the text. */
static void PrintSector(const char* name) {
  SectorGetter get = (SectorGetter)Find(name);
  if (!get) return;
  for (int i = 0; i < 12; ++i) printf("value %s %d %.9g\n", name, i, (double)get(i));
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: aerix30_client <folder>\n");
    return 2;
  }
  /* RTLD_NOW resolves the library's undefined functions here, so a missing dependency is reported
     at once and not at some later call. RTLD_LOCAL keeps its symbols out of the global scope; they
     are reached through the handle. */
  lib = dlopen("libAerix30.so", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "cannot load libAerix30.so: %s\n", dlerror());
    return 1;
  }
  const size_t count = sizeof kNames / sizeof kNames[0];
  /* The pointers are dropped; this pass only proves that the names exist. It runs through the
     whole table before the exit below, so one run lists every missing name. */
  for (size_t k = 0; k < count; ++k) Find(kNames[k]);
  /* This is the size of the table, printed even when some lookups failed. */
  printf("exports %u\n", (unsigned)count);
  if (failures) return 1;

  /* Each cast must agree with the header's declaration by hand, because nothing checks it at
     compile or load time. A wrong argument or return type would show up as bad values or a crash. */
  void (*sysFree)(A30_BSTR) = (void (*)(A30_BSTR))Find("A30_SysFreeString");
  uint32_t (*sysLen)(A30_BSTR) = (uint32_t(*)(A30_BSTR))Find("A30_SysStringLen");
  void (*version)(A30_BSTR*) = (void (*)(A30_BSTR*))Find("A30_Version");
  float (*getENukV)(void) = (float (*)(void))Find("A30_getENukV");
  int32_t (*getTick)(void) = (int32_t(*)(void))Find("A30_getTick");
  A30_BOOL (*getAutoWizard)(void) = (A30_BOOL(*)(void))Find("A30_getAutoWizard");
  A30_BOOL (*getAutoSite)(void) = (A30_BOOL(*)(void))Find("A30_getAutoSite");
  int32_t (*getBrowseMap)(void) = (int32_t(*)(void))Find("A30_getBrowseMap");
  A30_BOOL (*getUKSd)(void) = (A30_BOOL(*)(void))Find("A30_getUKSd");
  A30_BOOL (*getObstructions)(void) = (A30_BOOL(*)(void))Find("A30_getObstructions");
  A30_BOOL (*getDGMode)(void) = (A30_BOOL(*)(void))Find("A30_getDGMode");
  float (*stdCa)(void) = (float (*)(void))Find("A30_BSStdCa");
  float (*height)(void) = (float (*)(void))Find("A30_Height");
  float (*diagonal)(void) = (float (*)(void))Find("A30_Diagonal");
  void (*setSiteID)(const A30_WCHAR*) = (void (*)(const A30_WCHAR*))Find("A30_setSiteID");
  void (*getSiteID)(A30_BSTR*) = (void (*)(A30_BSTR*))Find("A30_getSiteID");
  void (*setTitle)(const A30_WCHAR*) = (void (*)(const A30_WCHAR*))Find("A30_setTitle");
  void (*getTitle)(A30_BSTR*) = (void (*)(A30_BSTR*))Find("A30_getTitle");
  void (*setAutoSite)(A30_BOOL) = (void (*)(A30_BOOL))Find("A30_setAutoSite");
  int32_t (*gbSite)(void) = (int32_t(*)(void))Find("A30_GBSite");
  A30_BOOL (*calculate)(float, float) = (A30_BOOL(*)(float, float))Find("A30_Calculate");
  float (*getBaseAlt)(int32_t) = (float (*)(int32_t))Find("A30_getBaseAlt");
  void (*rtfFile)(float, float, int32_t, const char*) = (void (*)(float, float, int32_t, const char*))Find("A30_RTFFile");
  void (*csZone)(A30_BSTR*, int32_t) = (void (*)(A30_BSTR*, int32_t))Find("A30_ENCsZone");
  float (*scalar)(void);
  if (failures) return 1;

  /* The state right after loading. */
  A30_BSTR s = NULL;
  /* The text functions replace what the variable holds, so it must start as NULL or as a string
     from the library. */
  version(&s);
  /* The length leaves out the terminator: "3.0.7" gives 5, and unit 5 is the closing zero. */
  CHECK(sysLen(s) == 5 && s[0] == '3' && s[1] == '.' && s[2] == '0' && s[3] == '.' && s[4] == '7' && s[5] == 0);
  /* An exact comparison is sound here, since 26.5 has an exact binary form. These default checks
     must come before any setter call. */
  CHECK(getENukV() == 26.5f);
  CHECK(getTick() == 0);
  CHECK(getAutoWizard() == 0 && getAutoSite() == 0 && getBrowseMap() == 0);
  CHECK(getUKSd() == 1 && getObstructions() == 1 && getDGMode() == 0);
  CHECK(height() == 0.0f && diagonal() == 0.0f);
  CHECK(stdCa() == 1.0f);

  /* A site text and the old string given back in the same variable. */
  A30_BSTR title = Wide("Caf\xE9 \xDCnit");
  setTitle(title);
  /* Freed before the title is read back, so the check below holds only if the library kept its own
     copy. */
  sysFree(title);
  getTitle(&s); /* frees the version text */
  CHECK(sysLen(s) == 9 && s[3] == 0xE9 && s[5] == 0xDC && s[9] == 0);
  sysFree(s);
  /* Cleared after the free, or the next call given this variable would release the same string
     again. */
  s = NULL;
  A30_BSTR id = Wide("tq301802xyzw");
  setSiteID(id);
  sysFree(id);
  getSiteID(&s);
  /* Twelve characters go in and eight are expected back, "tq301802": the tail "xyzw" is cut and
     the small letters stay as typed. */
  CHECK(sysLen(s) == 8 && s[0] == 't' && s[7] == '2');
  sysFree(s);
  s = NULL;

  /* An index out of range: the failure value. */
  CHECK(getBaseAlt(12) == -999.0f);
  /* Sectors run from 0 to 11, so 12 and -1 are the nearest wrong indexes on either side. */
  CHECK(getBaseAlt(-1) == -999.0f);

  /* Where the data are read from. */
  void (*dataPath)(A30_BSTR*) = (void (*)(A30_BSTR*))Find("A30_DataPath");
  if (dataPath) {
    dataPath(&s);
    printf("datapath ");
    /* Units beyond ASCII are printed as a question mark, which keeps the output line plain. */
    for (uint32_t k = 0; k < sysLen(s); ++k) putchar(s[k] < 128 ? (char)s[k] : '?');
    printf("\n");
    sysFree(s);
    s = NULL;
  }

  /* The site from the national data, and a calculation. */
  id = Wide("TQ301802");
  setSiteID(id);
  sysFree(id);
  setAutoSite(1);
  /* The site reference and the automatic site setting are in place before this call, and the
     calculation follows it. */
  const int32_t built = gbSite();
  CHECK(built == 1);
  printf("built %d\n", built);
  CHECK(calculate(10.0f, 5.0f) == 1);
  /* Both were 0 after loading; now they give back the two arguments of the calculation. */
  CHECK(height() == 10.0f && diagonal() == 5.0f);

  /* Only names of functions taking a sector index and returning float belong here, because
     PrintSector casts them all to that type. */
  static const char* const kSector[] = {"A30_BSMean", "A30_BSTurb", "A30_BSGust", "A30_BSDirVal", "A30_ENMean",
                                        "A30_ENTurb", "A30_ENGust", "A30_He", "A30_Sd", "A30_Sa", "A30_Sb",
                                        "A30_Sc", "A30_St", "A30_Calt", "A30_Cr", "A30_Iv", "A30_Ce",
                                        "A30_getToSea", "A30_getInTown", "A30_BSHybCa", "A30_getBaseAlt",
                                        "A30_getObsHt"};
  for (size_t k = 0; k < sizeof kSector / sizeof kSector[0]; ++k) PrintSector(kSector[k]);
  static const char* const kScalar[] = {"A30_BSStdVal", "A30_BSStdCa", "A30_Sp", "A30_Ss", "A30_StdSb",
                                        "A30_NearestToSea", "A30_NearestInTown", "A30_BiggestHe",
                                        "A30_BiggestSa", "A30_getSiteAlt", "A30_getBaseV", "A30_getENukV"};
  for (size_t k = 0; k < sizeof kScalar / sizeof kScalar[0]; ++k) {
    scalar = (float (*)(void))Find(kScalar[k]);
    /* The fixed 0 stands in the place of the sector index, so these lines have the same four
       fields as the sector lines. */
    if (scalar) printf("value %s 0 %.9g\n", kScalar[k], (double)scalar());
  }
  for (int i = 0; i < 12; ++i) {
    /* The string of the previous pass is handed back in s and replaced, so a single free after the
       loop is enough. */
    csZone(&s, i);
    CHECK(sysLen(s) == 1);
    printf("zone %d %c\n", i, (char)s[0]);
  }
  sysFree(s);
  s = NULL;

  /* The formatted report written to a file: its extension becomes .RTF. */
  char path[4096];
  snprintf(path, sizeof path, "%s/x.txt", argv[1]);
  /* The path is a narrow char string, unlike the wide texts passed elsewhere. The name given ends
     in .txt, while the file opened below ends in .RTF. */
  rtfFile(10.0f, 5.0f, 127, path);
  snprintf(path, sizeof path, "%s/x.RTF", argv[1]);
  FILE* rtf = fopen(path, "rb");
  CHECK(rtf != NULL);
  if (rtf) {
    /* Six zeroed bytes for five read, so the text is always terminated for strcmp. The signature
       is five characters: brace, backslash, r, t, f. */
    char head[6] = {0};
    CHECK(fread(head, 1, 5, rtf) == 5 && strcmp(head, "{\\rtf") == 0);
    fclose(rtf);
  }

  /* No desktop here: the windows are refused in the console, not shown. */
  void (*setErrorMode)(int32_t) = (void (*)(int32_t))Find("A30_setErrorMode");
  void (*showPanel)(void) = (void (*)(void))Find("A30_ShowPanel");
  A30_BOOL (*selectDlg)(void) = (A30_BOOL(*)(void))Find("A30_SelectDlg");
  if (setErrorMode && showPanel && selectDlg) {
    /* Set before the first window call, and still in force for the dialogs below. */
    setErrorMode(2);
    showPanel();
    CHECK(selectDlg() == 0);
  }
  /* The dialogs likewise: said, and not passed off as cancelled. */
  int32_t (*editArx)(void) = (int32_t(*)(void))Find("A30_EditArx");
  A30_BOOL (*setOptions)(void) = (A30_BOOL(*)(void))Find("A30_setOptions");
  int32_t (*manWiz)(void) = (int32_t(*)(void))Find("A30_ManWiz");
  int32_t (*wizard)(void) = (int32_t(*)(void))Find("A30_Wizard");
  A30_BOOL (*browse)(void) = (A30_BOOL(*)(void))Find("A30_Browse");
  if (editArx && setOptions && manWiz && wizard && browse) {
    CHECK(editArx() == 0);
    CHECK(setOptions() == 0);
    /* The two wizards answer a refusal with 10, where the other dialogs here answer 0. */
    CHECK(manWiz() == 10);
    CHECK(wizard() == 10);
    CHECK(browse() == 0);
  }
  /* The error-list window's lines go to standard error without a desktop. */
  void (*showError)(const A30_WCHAR*) = (void (*)(const A30_WCHAR*))Find("A30_ShowError");
  if (setErrorMode && showError) {
    setErrorMode(1);
    A30_BSTR line = Wide("a line for the list");
    /* No check follows: the line on standard error is there to be read by whoever runs the
       program. */
    showError(line);
    sysFree(line);
  }

  /* The total goes to standard output with the values, while the details of each failure went to
     standard error. */
  printf("failures %d\n", failures);
  return failures ? 1 : 0;
}
