// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the programs of the ThreadSanitizer build only.
//
// Qt starts a process with clone(CLONE_VM | CLONE_VFORK): the child runs in the parent's memory
// until it calls exec. The sanitizer's clone() assumes a child with a memory of its own: the
// child runs the sanitizer's after-fork bookkeeping on the parent's thread state, then the
// parent runs it again. Every process started so leaves the starting thread's count of ignored
// calls one lower; once it is not zero, the thread's locks are no longer seen, and every value
// handed over under them is reported as a race. Here such a clone is made a plain fork (a copy
// of the memory), which the sanitizer handles; the child only sets itself up and calls exec.

#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) {
    va_list rest;
    va_start(rest, arg);
    void* parentTid = va_arg(rest, void*);
    void* tls = va_arg(rest, void*);
    void* childTid = va_arg(rest, void*);
    va_end(rest);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK))
        flags &= ~(CLONE_VM | CLONE_VFORK);
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
