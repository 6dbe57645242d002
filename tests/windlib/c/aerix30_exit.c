/* A program without Qt that shows one message in the library's error-list
 * window and returns: it must end normally, its buffered output written.
 * Usage: aerix30_exit   (the library found on LD_LIBRARY_PATH) */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>

#include "windlib/aerix30.h"

int main(void) {
  void* lib = dlopen("libAerix30.so", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "cannot load libAerix30.so: %s\n", dlerror());
    return 1;
  }
  void (*setErrorMode)(int32_t) = (void (*)(int32_t))dlsym(lib, "A30_setErrorMode");
  void (*showError)(const A30_WCHAR*) = (void (*)(const A30_WCHAR*))dlsym(lib, "A30_ShowError");
  if (!setErrorMode || !showError) return 1;
  static const A30_WCHAR hello[] = {'h', 'e', 'l', 'l', 'o', 0};
  printf("shown in mode 1\n");
  setErrorMode(1);
  showError(hello);
  /* Buffered, so it is written only if the program ends normally. */
  printf("last line\n");
  return 0;
}
