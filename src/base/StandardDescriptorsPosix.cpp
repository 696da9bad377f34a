#include "base/StandardDescriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace vorlak::os {

void openClosedStandardDescriptors() {
    // An open takes the lowest free number, so going up from 0 fills exactly the closed ones.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        ::open("/dev/null", O_RDWR);
    }
}

} // namespace vorlak::os
