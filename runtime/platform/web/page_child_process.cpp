// Child processes in a web page: there is no command interpreter to start, so SHELL reports
// the failure of a child that cannot start and the program goes on.

#include "../dos_services.h"

namespace orvan::platform {

ChildResult run_child(const std::vector<std::string>& argv)
{
    ChildResult result;
    result.failure =
        (argv.empty() ? std::string("SHELL") : argv[0]) + ": there is no command interpreter in a web page";
    return result;
}

} // namespace orvan::platform
