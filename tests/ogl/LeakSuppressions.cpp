// The GL driver and the desktop bus library keep data of their own for the window's context, which
// lives until the process ends: that is not a leak of ours. Read by the leak checker of the
// sanitizer build.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:libdbus-1.so\n"; }
