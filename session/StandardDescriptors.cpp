#include "StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

void OpenStandardDescriptors()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1) continue;
        // open() takes the lowest free number: this one, as those below are open.
        open("/dev/null", O_RDWR);
    }
}
