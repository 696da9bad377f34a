// The player's program: the words of its command line to the client's start-up, play and
// shutdown.

#include "base/StandardDescriptors.h"
#include "vorlak/startup/ProcessWords.h"
#include "vorlak/startup/StartUp.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build checks addresses and undefined behaviour but not leaks: the GL driver and the
// system's libraries that the window loads keep data to the end that the leak checker takes for
// leaks.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv) {
    // Before the display's connection or a server's link can land on standard output or error.
    vorlak::os::openClosedStandardDescriptors();
    return vorlak::runClient(vorlak::processWords(argc, argv));
}
