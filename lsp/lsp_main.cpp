// orvan-lsp: the language server that `orvan lsp` starts, speaking the editor's protocol on
// standard input and output until the editor asks it to exit.

#include "language_server.h"

#include <cstdio>
#include <string_view>
#include <unistd.h>

#ifndef ORVAN_VERSION
#define ORVAN_VERSION "1.0"
#endif

int main(int argc, char** argv)
{
    if (argc > 1) {
        std::string_view option = argv[1];
        if (option == "--help" || option == "-h") {
            std::puts("Usage: orvan lsp\nThe Orvan Basic language server on standard input and output "
                      "(started by an editor; see `orvan lsp --help`).");
            return 0;
        }
        if (option == "--version") {
            std::puts("orvan lsp " ORVAN_VERSION);
            return 0;
        }
        std::fprintf(stderr, "orvan lsp: unknown argument '%s' (see --help)\n", argv[1]);
        return 2;
    }
    return orvan::lsp::RunLanguageServer(STDIN_FILENO, STDOUT_FILENO);
}
