#pragma once
// Services of the operating system that the runtime needs: the environment, the current
// directory, the running program's path (dos_services.cpp) and child processes
// (child_process.cpp; a web page has its own, which starts none).

#include <string>
#include <string_view>
#include <vector>

namespace orvan::platform {

// The value of an environment variable; false when it is not set.
[[nodiscard]] bool get_environment(const char* name, std::string& value);

[[nodiscard]] std::string current_directory();
[[nodiscard]] std::string program_path();

struct ChildResult {
    bool started = false;
    int exit_code = 0;
    std::string failure; // why it could not be started
};

// Runs a program with arguments (argv[0] is the program) and waits for it. The display is
// suspended meanwhile (output flushed, terminal in its normal mode) and resumed afterwards.
// On a display that shows a child's output (the window), the child's standard output and
// standard error are written to the console as they arrive.
ChildResult run_child(const std::vector<std::string>& argv);

} // namespace orvan::platform
