#pragma once
// `orvan lsp`: the editor's protocol over standard input and output. It keeps each open
// document, edited by the ranges the editor sends, analyses it again after every change and
// publishes the diagnostics; it answers hover, completion, go to definition, document symbols
// and formatting from the latest analysis.

#include "program_analysis.h"
#include "text_document.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace orvan::lsp {

class LanguageServer {
  public:
    explicit LanguageServer(int out) : m_out(out) {}

    // Handles one message (its body); false once the editor has asked the server to exit.
    bool handle(std::string_view body);
    // The exit code: 0 after shutdown and exit, 1 when the editor exited without a shutdown.
    [[nodiscard]] int exit_code() const { return m_shut_down ? 0 : 1; }

  private:
    struct OpenDocument {
        TextDocument text;
        ProgramAnalysis analysis;
        std::int64_t version = 0;
    };

    bool dispatch(const nlohmann::json& message);
    void respond(const nlohmann::json& id, nlohmann::json result);
    void respond_error(const nlohmann::json& id, int code, const std::string& message);
    void notify(const std::string& method, nlohmann::json params);

    void open(const nlohmann::json& params);
    void change(const nlohmann::json& params);
    void close(const nlohmann::json& params);
    void analyse(const std::string& uri, OpenDocument& document);
    void publish(const std::string& uri, const OpenDocument& document);

    [[nodiscard]] nlohmann::json hover(const OpenDocument& document, const Position& position) const;
    [[nodiscard]] nlohmann::json completion(const OpenDocument& document, const Position& position) const;
    [[nodiscard]] nlohmann::json definition(const std::string& uri, const OpenDocument& document,
                                            const Position& position) const;
    [[nodiscard]] nlohmann::json symbols(const OpenDocument& document) const;
    [[nodiscard]] nlohmann::json formatting(const OpenDocument& document) const;

    OpenDocument* find(const nlohmann::json& params);

    int m_out; // the descriptor of standard output
    std::map<std::string, OpenDocument> m_documents;
    bool m_initialized = false;
    bool m_shut_down = false;
};

// The server's loop on the descriptors of standard input and output; returns the exit code.
[[nodiscard]] int RunLanguageServer(int in, int out);

} // namespace orvan::lsp
