#include "isolated_evaluate.h"

#include "runtime/base/numbers.h"
#include "runtime/eval/evaluate.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace orvan::check {

BoundValue EvaluateBoundIsolated(const ShortText& text)
{
    // Most bounds are plain whole numbers of a few digits, which cannot fail: no child needed.
    std::string_view t = text.view();
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    std::string_view digits = !t.empty() && (t.front() == '-' || t.front() == '+') ? t.substr(1) : t;
    if (!digits.empty() && digits.size() <= 9 &&
        digits.find_first_not_of("0123456789") == std::string_view::npos)
        return {RoundToInt32(Evaluate(text)), 0};

    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return {RoundToInt32(Evaluate(text)), 0};
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        return {RoundToInt32(Evaluate(text)), 0};
    }
    if (child == 0) {
        // The run-time error message belongs to the checker's report, not to its output.
        int null_device = open("/dev/null", O_WRONLY);
        if (null_device >= 0)
            dup2(null_device, STDERR_FILENO);
        close(pipe_ends[0]);
        std::int32_t value = RoundToInt32(Evaluate(text));
        ssize_t written = write(pipe_ends[1], &value, sizeof value);
        _exit(written == static_cast<ssize_t>(sizeof value) ? 0 : 1);
    }
    close(pipe_ends[1]);
    std::int32_t value = 0;
    ssize_t got = read(pipe_ends[0], &value, sizeof value);
    close(pipe_ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof value) && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {value, 0};
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 207;
    return {0, code == 0 ? 207 : code};
}

} // namespace orvan::check
