// The browser toolchain's C library declares fallocate but has none. A page's
// files live in memory: there is no disk room to set aside, which callers
// hear as from a file system without the call.
#include <fcntl.h>

#include <cerrno>

extern "C" int fallocate(int, int, off_t, off_t) {
    errno = ENOSYS;
    return -1;
}
