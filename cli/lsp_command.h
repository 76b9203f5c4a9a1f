#pragma once
// The command `orvan lsp`: starts the language server orvan-lsp installed with orvan in place
// of this process, on the same standard input and output.

namespace orvan {

// Replaces the process with the server; returns only when it cannot be started, with the
// exit code 1 after a message.
[[nodiscard]] int StartLanguageServer();

} // namespace orvan
