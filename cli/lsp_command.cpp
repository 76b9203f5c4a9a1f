#include "lsp_command.h"

#include "translator/installed_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace orvan {

int StartLanguageServer()
{
    std::string server = FindInstalledFile("orvan-lsp");
    if (server.empty()) {
        std::fprintf(stderr, "orvan lsp: cannot find the server orvan-lsp installed with orvan\n");
        return 1;
    }
    // The server is found beside orvan, never on the search path.
    char* const arguments[] = {server.data(), nullptr};
    execv(server.c_str(), arguments);
    std::fprintf(stderr, "orvan lsp: cannot start %s: %s\n", server.c_str(), std::strerror(errno));
    return 1;
}

} // namespace orvan
