// The page's C library declares ppoll but has none. A page receives no signals, so the mask
// that ppoll would set for the wait changes nothing, and poll alone is the same wait.

#include <poll.h>
#include <signal.h>
#include <time.h>

extern "C" int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t*)
{
    int timeout_ms = timeout ? static_cast<int>(timeout->tv_sec * 1000 + timeout->tv_nsec / 1000000) : -1;
    return poll(fds, count, timeout_ms);
}
