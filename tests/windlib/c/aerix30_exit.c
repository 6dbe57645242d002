/* A program without Qt that shows one message through the library and
 * returns: it must end normally, its buffered output written. It takes the
 * user's locale, as programs that show text to people do.
 * Usage: aerix30_exit            one message in the error-list window
 *        aerix30_exit calculate  a calculation that fails, in error mode 2
 *        aerix30_exit window     a window asked for in error mode 1, then
 *                                one in error mode 2 and a failing
 *                                calculation (where no desktop is: with one
 *                                the windows wait for their user)
 * (the library found on LD_LIBRARY_PATH) */
#include <dlfcn.h>
#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "windlib/aerix30.h"

int main(int argc, char** argv) {
  setlocale(LC_ALL, "");
  void* lib = dlopen("libAerix30.so", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "cannot load libAerix30.so: %s\n", dlerror());
    return 1;
  }
  void (*setErrorMode)(int32_t) = (void (*)(int32_t))dlsym(lib, "A30_setErrorMode");
  void (*showError)(const A30_WCHAR*) = (void (*)(const A30_WCHAR*))dlsym(lib, "A30_ShowError");
  A30_BOOL (*calculate)(float, float) = (A30_BOOL (*)(float, float))dlsym(lib, "A30_Calculate");
  void (*showPanel)(void) = (void (*)(void))dlsym(lib, "A30_ShowPanel");
  A30_BOOL (*selectDlg)(void) = (A30_BOOL (*)(void))dlsym(lib, "A30_SelectDlg");
  if (!setErrorMode || !showError || !calculate || !showPanel || !selectDlg) return 1;
  if (argc > 1 && strcmp(argv[1], "calculate") == 0) {
    /* Each message is a box with OK and Ignore: where nobody can answer
     * it, the call must come back all the same. */
    setErrorMode(2);
    printf("calculated %d\n", (int)calculate(-7.0f, 5.0f));
  } else if (argc > 1 && strcmp(argv[1], "window") == 0) {
    setErrorMode(1);
    showPanel();
    setErrorMode(2);
    printf("selected %d\n", (int)selectDlg());
    printf("calculated %d\n", (int)calculate(-7.0f, 5.0f));
  } else {
    static const A30_WCHAR hello[] = {'h', 'e', 'l', 'l', 'o', 0};
    printf("shown in mode 1\n");
    setErrorMode(1);
    showError(hello);
  }
  /* Buffered, so it is written only if the program ends normally. */
  printf("last line\n");
  return 0;
}
