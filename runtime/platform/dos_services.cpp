#include "dos_services.h"

#include "display.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvan::platform {

bool get_environment(const char* name, std::string& value)
{
    const char* found = std::getenv(name);
    if (!found)
        return false;
    value = found;
    return true;
}

std::string current_directory()
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return {};
    return buffer;
}

std::string program_path()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

ChildResult run_child(const std::vector<std::string>& argv)
{
    ChildResult result;
    if (argv.empty()) {
        result.failure = "no program to run";
        return result;
    }
#ifdef ORVAN_FUZZ_BUILD
    // The fuzz build runs no child process: random statements must not start commands.
    result.failure = std::string(argv[0]) + ": SHELL runs no program in the fuzz build";
    return result;
#endif
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    Display& shown = display();
    shown.flush();
    shown.suspend();
    pid_t child = 0;
    // The child starts with the default action for SIGPIPE, which the runtime ignores for
    // itself: an ignored signal would otherwise be inherited by every command SHELL runs.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    int failed = posix_spawnp(&child, args[0], nullptr, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        result.failure = std::string(argv[0]) + ": " + std::strerror(failed);
    } else {
        result.started = true;
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // posix_spawnp reports a missing program through the child's exit code 127.
        if (result.exit_code == 127 && WIFEXITED(status))
            result.failure = std::string(argv[0]) + ": could not be run (exit code 127)";
    }
    shown.resume();
    return result;
}

} // namespace orvan::platform
