// SPDX-License-Identifier: GPL-3.0-or-later
#include "Permissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace glim::test {

namespace {
// These two capabilities let root pass file permission bits and directory read/search checks. Both
// numbers are below 32, so they live in caps[0].
constexpr unsigned Overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
}

PermissionChecksApply::PermissionChecksApply() {
    // Version 3 of the header uses two data structs, and pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    if (::syscall(SYS_capget, &header, caps) != 0)
        return;
    // Only the override capabilities actually held are saved, so the destructor raises no more
    // than were lowered. If none are held, nothing is changed.
    m_saved = caps[0].effective & Overrides;
    if (m_saved == 0)
        return;
    caps[0].effective &= ~Overrides;
    // m_changed becomes true only when capset succeeds, and only then does the destructor act.
    m_changed = ::syscall(SYS_capset, &header, caps) == 0;
}

PermissionChecksApply::~PermissionChecksApply() {
    if (!m_changed)
        return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    ::syscall(SYS_capget, &header, caps);
    // The current sets are read again and the saved bits are ORed back in, leaving any other
    // changes alone.
    caps[0].effective |= m_saved;
    ::syscall(SYS_capset, &header, caps);
}

} // namespace glim::test
