/* A host of the flat library that is no Qt program: one plain Xlib window,
 * standing for the host's text box, that calls the library's windows as a
 * host would and then goes on reading its own keys.
 * Usage: xlib_host <call>   (libAerix30.so found on LD_LIBRARY_PATH)
 *   call: error    a message box (error mode 2, A30_ShowError)
 *         options  A30_setOptions
 *         edit     A30_EditArx
 * It prints a line for each of these, flushed: "window <id>" once its
 * window is up; "focus in" and "focus out" as X gives it the keys or takes
 * them; "key <name>" for each key pressed in it; "calling" and "returned"
 * around the call, made when F2 is pressed in it. It ends on F10, or after
 * five minutes. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "windlib/aerix30.h"

static void* Find(void* lib, const char* name) {
  void* f = dlsym(lib, name);
  if (!f) fprintf(stderr, "missing export: %s\n", name);
  return f;
}

static void Call(void* lib, const char* call) {
  printf("calling\n");
  fflush(stdout);
  if (strcmp(call, "error") == 0) {
    static const A30_WCHAR text[] = {'H', 'o', 's', 't', ' ', 'm', 'e', 's', 's', 'a', 'g', 'e', 0};
    void (*setErrorMode)(int32_t) = (void (*)(int32_t))Find(lib, "A30_setErrorMode");
    void (*showError)(const A30_WCHAR*) = (void (*)(const A30_WCHAR*))Find(lib, "A30_ShowError");
    if (setErrorMode && showError) {
      setErrorMode(2);
      showError(text);
    }
  } else if (strcmp(call, "options") == 0) {
    A30_BOOL (*setOptions)(void) = (A30_BOOL(*)(void))Find(lib, "A30_setOptions");
    if (setOptions) setOptions();
  } else if (strcmp(call, "edit") == 0) {
    int32_t (*editArx)(void) = (int32_t(*)(void))Find(lib, "A30_EditArx");
    if (editArx) editArx();
  }
  printf("returned\n");
  fflush(stdout);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: xlib_host error|options|edit\n");
    return 2;
  }
  void* lib = dlopen("libAerix30.so", RTLD_NOW);
  if (!lib) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "no display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 40, 320, 120, 1,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "Xlib host");
  XClassHint hint = {"xlibhost", "XlibHost"};
  XSetClassHint(display, window, &hint);
  /* The window takes the keys, as any text box's window does. */
  XWMHints wm = {0};
  wm.flags = InputHint;
  wm.input = True;
  XSetWMHints(display, window, &wm);
  XSelectInput(display, window, KeyPressMask | FocusChangeMask | ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);
  alarm(300);
  int announced = 0;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && !announced) {
      printf("window %lu\n", (unsigned long)window);
      fflush(stdout);
      announced = 1;
    } else if (event.type == FocusIn || event.type == FocusOut) {
      if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior) continue;
      printf(event.type == FocusIn ? "focus in\n" : "focus out\n");
      fflush(stdout);
    } else if (event.type == KeyPress) {
      char text[8];
      KeySym keysym = NoSymbol;
      XLookupString(&event.xkey, text, sizeof text, &keysym, NULL);
      const char* name = XKeysymToString(keysym);
      printf("key %s\n", name ? name : "?");
      fflush(stdout);
      if (keysym == XK_F10) break;
      if (keysym == XK_F2) Call(lib, argv[1]);
    }
  }
  XCloseDisplay(display);
  return 0;
}
