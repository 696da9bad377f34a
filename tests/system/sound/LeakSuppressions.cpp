// SDL connects to the desktop bus when it starts a subsystem, and the bus library keeps its
// own static data until the process ends: that is not a leak of ours. Read by the leak
// checker of sanitized builds; unused elsewhere.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
