// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace glim::test {

/// While alive, the calling thread is held to files' permission bits even when it runs as root:
/// the capabilities that let root pass them are lowered, and raised again at the end.
class PermissionChecksApply {
public:
    PermissionChecksApply();
    ~PermissionChecksApply();
    PermissionChecksApply(const PermissionChecksApply&) = delete;
    PermissionChecksApply& operator=(const PermissionChecksApply&) = delete;

private:
    unsigned m_saved = 0;
    bool m_changed = false;
};

} // namespace glim::test
