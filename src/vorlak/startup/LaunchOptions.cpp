/*
 * Holds one shared record, created on the first call.
 */
#include "vorlak/startup/LaunchOptions.h"

namespace vorlak {

LaunchOptions& currentLaunchOptions() {
    static LaunchOptions playing;
    return playing;
}

} // namespace vorlak
