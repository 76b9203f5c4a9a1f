// Child processes on POSIX systems: SHELL's command interpreter, started with posix_spawn,
// waited for (or its output relayed to the screen) with the ending signals handed on to it.

#include "dos_services.h"

#include "child_output_relay.h"
#include "display.h"
#include "ending_signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvan::platform {
namespace {

constexpr int RelayPollMs = 50;
constexpr int MaxReadsAfterEnd = 256;
// Without a process handle to wait on, the child's end is looked for this often.
constexpr int ChildPollMs = 5;
// How long a child that was handed an ending signal may take to end before the program ends.
constexpr int ChildGraceMs = 50;

// True when the program is the foreground of its controlling terminal, whether or not its
// standard files are that terminal.
bool in_terminal_foreground()
{
    int terminal = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0)
        return false; // no controlling terminal
    bool foreground = tcgetpgrp(terminal) == getpgrp();
    close(terminal);
    return foreground;
}

// Reaps the child when it has ended; true then, with its status.
bool child_ended(pid_t child, int& status)
{
    pid_t done = waitpid(child, &status, WNOHANG);
    return done == child || (done < 0 && errno != EINTR);
}

// Waits for the child to end; false when an ending signal came first. The child has been
// handed the signal then, and it is given a moment to end (and is reaped) before the
// program takes the signal up, so that it does not outlive the program.
bool wait_for_child(pid_t child, int& status)
{
    // A process handle (Linux 5.3 on) becomes readable when the child ends; the call itself,
    // as the C library may not offer it.
    auto handle = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    pollfd ended{handle, POLLIN, 0};
    bool signalled = false;
    while (!child_ended(child, status)) {
        int ready =
            handle >= 0 ? poll_unless_ending(&ended, 1, -1) : poll_unless_ending(nullptr, 0, ChildPollMs);
        if (ready < 0 && errno == EINTR && ending_signal_pending()) {
            signalled = true;
            break;
        }
    }
    if (signalled) {
        for (int waited = 0; waited < ChildGraceMs && !child_ended(child, status); waited += ChildPollMs) {
            timespec pause{0, ChildPollMs * 1000000L};
            nanosleep(&pause, nullptr);
        }
    }
    if (handle >= 0)
        close(handle);
    return !signalled;
}

// Shows what arrives on the pipe until the child has ended and the pipe holds nothing more.
// A child that leaves a process of its own holding the pipe open (a command started in the
// background) does not keep the program waiting: after the child's end only what is already
// there is shown.
void relay_until_child_ends(int pipe_read, pid_t child, int& status, Display& shown)
{
    ChildOutputRelay relay;
    char buffer[4096];
    bool ended = false;
    int reads_after_end = 0;
    for (;;) {
        if (ended && ++reads_after_end > MaxReadsAfterEnd)
            break; // a process left behind that writes without end
        pollfd ready{pipe_read, POLLIN, 0};
        int events = poll(&ready, 1, ended ? 0 : RelayPollMs);
        if (events > 0) {
            ssize_t n = read(pipe_read, buffer, sizeof buffer);
            if (n > 0) {
                relay.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
                shown.screen_changed();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            break; // end of the pipe: every writer has gone
        }
        if (events < 0 && errno == EINTR)
            continue;
        if (ended)
            break;
        shown.present();
        pid_t done = waitpid(child, &status, WNOHANG);
        ended = done == child || (done < 0 && errno != EINTR);
    }
    shown.present();
    if (!ended) {
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

} // namespace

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
    // Away from a terminal's foreground the child leads a process group of its own, so that
    // a signal ending the program ends whatever the child started too. In the foreground it
    // stays in the program's group: it owns the terminal there (its keys, Ctrl-C and Ctrl-Z
    // reach it), and a signal is handed on to the child itself.
    bool own_group = !in_terminal_foreground();
    short flags = POSIX_SPAWN_SETSIGDEF;
    if (own_group) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    posix_spawnattr_setflags(&attributes, flags);
    // Where the display shows the child's output, its standard output and error are a pipe.
    int output_pipe[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (shown.shows_child_output() && pipe2(output_pipe, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, output_pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output_pipe[1], STDERR_FILENO);
    }
    int failed = posix_spawnp(&child, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (output_pipe[1] >= 0)
        close(output_pipe[1]);
    if (failed != 0) {
        result.failure = std::string(argv[0]) + ": " + std::strerror(failed);
    } else {
        result.started = true;
        int status = 0;
        forward_ending_signals_to(own_group ? -child : child);
        bool ended = true;
        if (output_pipe[0] >= 0)
            relay_until_child_ends(output_pipe[0], child, status, shown);
        else
            ended = wait_for_child(child, status);
        forward_ending_signals_to(0);
        if (!ended)
            take_up_ending_signal();
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // posix_spawnp reports a missing program through the child's exit code 127.
        if (result.exit_code == 127 && WIFEXITED(status))
            result.failure = std::string(argv[0]) + ": could not be run (exit code 127)";
    }
    if (output_pipe[0] >= 0)
        close(output_pipe[0]);
    shown.resume();
    return result;
}

} // namespace orvan::platform
