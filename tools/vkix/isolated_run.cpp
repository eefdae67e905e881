/*
 * Runs work in a forked child and believes its result only when two signs agree: the byte it
 * writes to a pipe and its exit status. The parent reads the pipe first, then reaps the child, and
 * gives nullopt on any mismatch. If the pipe or the fork fails, the work runs in the calling
 * process, without that protection.
 */
#include "vkix/isolated_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vkix {
namespace {

// The child's one byte of report: the work's status, as a letter no crash writes.
constexpr char kSucceeded = 'S';
constexpr char kFailed = 'F';

[[noreturn]] void runChild(const std::function<int()>& work, int reportPipe) {
    const int status = work() == 0 ? 0 : 1;
    std::fflush(stdout);
    std::fflush(stderr);
    const char report = status == 0 ? kSucceeded : kFailed;
    while (write(reportPipe, &report, 1) < 0 && errno == EINTR) {
    }
    // _exit skips the exit handlers and static destructors inherited from the parent, and does not
    // flush stdio, hence the flushes above.
    _exit(status);
}

// The report byte, or 0 when the child closed the pipe without one.
char readReport(int reportPipe) {
    char report = 0;
    ssize_t got = 0;
    while ((got = read(reportPipe, &report, 1)) < 0 && errno == EINTR) {
    }
    return got == 1 ? report : 0;
}

}  // namespace

std::optional<int> runIsolated(const std::function<int()>& work) {
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return work();
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return work();
    }
    if (child == 0) {
        close(pipeEnds[0]);
        runChild(work, pipeEnds[1]);
    }
    // While the parent held this write end, a child that died silently would never give end of
    // file, and the read would block forever.
    close(pipeEnds[1]);
    const char report = readReport(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return std::nullopt;
    if (!WIFEXITED(status)) return std::nullopt;
    if (report == kSucceeded && WEXITSTATUS(status) == 0) return 0;
    if (report == kFailed && WEXITSTATUS(status) == 1) return 1;
    return std::nullopt;
}

}  // namespace vkix
