// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThreadInbox.h"

#include "RuntimeError.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

namespace glim {

int MakeEventCounter() {
    const int counter = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (counter < 0)
        //: %1 is the system's reason.
        throw RuntimeError(
            QCoreApplication::translate("glim::ThreadInbox", "No event counter could be made: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return counter;
}

void RingEventCounter(int counter) {
    const std::uint64_t one = 1;
    // Only a counter at its maximum refuses, and it is read long before: nothing is lost then,
    // as the receiver is already due to wake.
    while (::write(counter, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void QuietEventCounter(int counter) {
    std::uint64_t count = 0;
    while (::read(counter, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

void CloseEventCounter(int counter) {
    ::close(counter);
}

} // namespace glim
