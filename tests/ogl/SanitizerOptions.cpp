// The sanitizer build's options for the programs that keep a GL window open to the end.
//
// The leak checker crashes now and then while it reads the thread-local storage that the GL driver
// makes when it is loaded, and without that storage it takes the loader's and the driver's own
// data for leaks. These programs therefore run with the address and undefined-behaviour checks
// alone; the handles they test free their GL objects, which a leak check would not see anyway.

extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
