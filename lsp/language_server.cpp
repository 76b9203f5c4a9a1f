/*
 * Answers an editor's JSON-RPC messages about BASIC programs. RunLanguageServer reads framed
 * messages in a loop and passes each body to handle, which parses it and turns JSON errors into
 * replies, while dispatch picks the action by method name. Opening or changing a document stores
 * its text, analyses it at once and publishes the diagnostics; the request methods then only read
 * that stored analysis. Three ways of counting meet here: outline lines and columns start at 1,
 * protocol positions start at 0 and count UTF-16 units, and word searches use byte offsets.
 */
#include "language_server.h"

#include "checker/text_places.h"
#include "formatting.h"
#include "framing/message_framing.h"
#include "language_words.h"
#include "runtime/base/text_rules.h"
#include "runtime/platform/code_page_437.h"

#ifndef ORVAN_VERSION
#define ORVAN_VERSION "1.0"
#endif

namespace orvan::lsp {
namespace {

using nlohmann::json;

// Error codes of the protocol.
constexpr int ParseError = -32700;
constexpr int InvalidRequest = -32600;
constexpr int MethodNotFound = -32601;
constexpr int InvalidParams = -32602;
constexpr int ServerNotInitialized = -32002;

// Kinds of the protocol's completion items and symbols.
constexpr int CompletionFunction = 3;
constexpr int CompletionVariable = 6;
constexpr int CompletionKeyword = 14;
constexpr int CompletionReference = 18;
constexpr int CompletionConstant = 21;
constexpr int SymbolNamespace = 3;
constexpr int SymbolKey = 20;

constexpr int SeverityError = 1;
constexpr int SeverityWarning = 2;

// Names in the outline are held in code page 437, while JSON text must be UTF-8; a name with a
// character beyond ASCII would otherwise go out as invalid bytes.
std::string as_utf8(std::string_view cp437)
{
    std::string text;
    platform::append_as_utf8(text, cp437);
    return text;
}

char upper(char c)
{
    return UpperLetter(c);
}

bool name_char(char c)
{
    return check::is_name_char(upper(c));
}

Position position_of(const json& params)
{
    const json& at = params.at("position");
    return {at.at("line").get<std::int32_t>(), at.at("character").get<std::int32_t>()};
}

json position_json(std::int32_t line, std::int32_t character)
{
    return {{"line", line}, {"character", character}};
}

json range_json(std::int32_t line, std::int32_t start, std::int32_t end)
{
    return {{"start", position_json(line, start)}, {"end", position_json(line, end)}};
}

// The name under a byte offset of a UTF-8 line: its bytes [begin, end), empty when none.
struct WordAt {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string upper; // upper-cased
    bool quoted = false;
};

// Finds the name by stepping from the byte offset to both of its ends. In LET COUNT = 1 with the
// cursor at byte 9, just behind the T, begin first moves back to 8, then the scans widen the word
// to [4, 9) and upper becomes COUNT.
WordAt word_at(std::string_view line, std::size_t at)
{
    WordAt word;
    word.quoted = check::inside_quotes(line, at);
    std::size_t begin = std::min(at, line.size());
    // A cursor just after a name is on it.
    if ((begin >= line.size() || !name_char(line[begin])) && begin > 0 && name_char(line[begin - 1]))
        --begin;
    if (begin >= line.size() || !name_char(line[begin]))
        return word;
    std::size_t end = begin;
    while (begin > 0 && name_char(line[begin - 1]))
        --begin;
    while (end < line.size() && name_char(line[end]))
        ++end;
    word.begin = begin;
    word.end = end;
    for (std::size_t i = begin; i < end; ++i)
        word.upper += upper(line[i]);
    return word;
}

// Each character is changed in place, so the result is as long as the line and offsets into one
// hold for the other: print "a"; b becomes PRINT "a"; B.
std::string upper_outside_quotes(std::string_view line)
{
    std::string text(line);
    bool inside = false;
    for (char& c : text) {
        if (c == '"')
            inside = !inside;
        else if (!inside)
            c = upper(c);
    }
    return text;
}

std::string markdown_code(std::string_view text)
{
    return "```basic\n" + std::string(text) + "\n```";
}

std::string kind_text(const VariablePlace& variable)
{
    std::string kind = variable.kind == VariableKind::Text ? "text" : "number";
    if (variable.array)
        return "array of " + kind + "s";
    return kind + " variable";
}

} // namespace

bool LanguageServer::handle(std::string_view body)
{
    // With exceptions switched off, broken text gives a discarded value instead of a throw. The
    // reply then carries a null id, as none could be read. The return value only says whether to
    // read on, so it is true after an error too.
    json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) {
        respond_error(nullptr, ParseError, "the message is no JSON text");
        return true;
    }
    try {
        return dispatch(message);
    } catch (const json::exception& error) {
        // A field of the wrong type or missing: the request is answered, the server goes on.
        if (message.is_object() && message.contains("id"))
            respond_error(message["id"], InvalidParams, error.what());
        return true;
    }
}

// The order of the tests matters: exit is obeyed even before initialize, initialize must pass
// ahead of the check that holds back the other methods, and notifications are sorted out before
// the methods that send a result.
bool LanguageServer::dispatch(const json& message)
{
    if (!message.is_object() || !message.contains("method")) {
        // A response to a request of ours (the server sends none) or no message at all.
        if (message.is_object() && message.contains("id") && !message.contains("result") &&
            !message.contains("error"))
            respond_error(message["id"], InvalidRequest, "a request needs a method");
        return true;
    }
    const std::string method = message.at("method").get<std::string>();
    const bool request = message.contains("id");
    const json id = request ? message["id"] : json(nullptr);
    // Missing params become an empty object, so the later calls of at throw a JSON exception,
    // which handle turns into an InvalidParams reply.
    const json params = message.value("params", json::object());

    if (method == "exit")
        return false;
    if (method == "initialize") {
        m_initialized = true;
        // What is announced here must match the branches below. The value 2 for change asks the
        // editor for incremental edits, which the change method applies by range, and utf-16 fixes
        // the unit of the character positions exchanged.
        json capabilities = {
            {"positionEncoding", "utf-16"},
            {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
            {"hoverProvider", true},
            {"completionProvider", {{"resolveProvider", false}}},
            {"definitionProvider", true},
            {"documentSymbolProvider", true},
            {"documentFormattingProvider", true},
        };
        respond(id, {{"capabilities", capabilities},
                     {"serverInfo", {{"name", "orvan lsp"}, {"version", ORVAN_VERSION}}}});
        return true;
    }
    if (!m_initialized) {
        if (request)
            respond_error(id, ServerNotInitialized, "initialize comes first");
        return true;
    }
    if (method == "shutdown") {
        m_shut_down = true;
        respond(id, nullptr);
        return true;
    }
    if (method == "textDocument/didOpen") {
        open(params);
        return true;
    }
    if (method == "textDocument/didChange") {
        change(params);
        return true;
    }
    if (method == "textDocument/didClose") {
        close(params);
        return true;
    }
    if (!request)
        return true; // notifications the server has no use for

    // This list and the chain below must grow together. The chain's last branch takes whatever is
    // left as formatting, so a method added here without a branch of its own would be answered
    // with formatting edits.
    const bool answered = method == "textDocument/hover" || method == "textDocument/completion" ||
                          method == "textDocument/definition" || method == "textDocument/documentSymbol" ||
                          method == "textDocument/formatting";
    if (!answered) {
        respond_error(id, MethodNotFound, "orvan lsp does not answer " + method);
        return true;
    }
    // A document that is not open gives nullptr and so an empty answer: null for hover and
    // definition, an empty array for the requests that return lists.
    OpenDocument* document = find(params);
    if (method == "textDocument/hover")
        respond(id, document ? hover(*document, position_of(params)) : json(nullptr));
    else if (method == "textDocument/completion")
        respond(id, document ? completion(*document, position_of(params)) : json::array());
    else if (method == "textDocument/definition")
        respond(id, document ? definition(params.at("textDocument").at("uri").get<std::string>(), *document,
                                          position_of(params))
                             : json(nullptr));
    else if (method == "textDocument/documentSymbol")
        respond(id, document ? symbols(*document) : json::array());
    else
        respond(id, document ? formatting(*document) : json::array());
    return true;
}

void LanguageServer::respond(const json& id, json result)
{
    // The replace handler writes U+FFFD for bytes that are not valid UTF-8, where the default
    // handler would throw while the reply is being built.
    json message = {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
    (void)framing::WriteMessage(m_out, message.dump(-1, ' ', false, json::error_handler_t::replace));
}

void LanguageServer::respond_error(const json& id, int code, const std::string& text)
{
    json message = {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", text}}}};
    (void)framing::WriteMessage(m_out, message.dump(-1, ' ', false, json::error_handler_t::replace));
}

void LanguageServer::notify(const std::string& method, json params)
{
    json message = {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
    (void)framing::WriteMessage(m_out, message.dump(-1, ' ', false, json::error_handler_t::replace));
}

LanguageServer::OpenDocument* LanguageServer::find(const json& params)
{
    // The uri is compared as an exact string. The returned pointer stays good until that entry is
    // erased, since the nodes of a map do not move when others are added.
    auto found = m_documents.find(params.at("textDocument").at("uri").get<std::string>());
    return found == m_documents.end() ? nullptr : &found->second;
}

void LanguageServer::open(const json& params)
{
    const json& item = params.at("textDocument");
    std::string uri = item.at("uri").get<std::string>();
    OpenDocument& document = m_documents[uri];
    document.text.replace_all(item.at("text").get<std::string>());
    document.version = item.value("version", std::int64_t{0});
    analyse(uri, document);
}

void LanguageServer::change(const json& params)
{
    OpenDocument* document = find(params);
    if (!document)
        return;
    // Edits are applied in the order sent, each range counted in the text the earlier ones have
    // left. An entry without a range carries the whole new text. The analysis runs once, after the
    // last edit.
    for (const json& change : params.at("contentChanges")) {
        std::string text = change.at("text").get<std::string>();
        if (!change.contains("range")) {
            document->text.replace_all(std::move(text));
            continue;
        }
        const json& range = change.at("range");
        Range edit{{range.at("start").at("line").get<std::int32_t>(),
                    range.at("start").at("character").get<std::int32_t>()},
                   {range.at("end").at("line").get<std::int32_t>(),
                    range.at("end").at("character").get<std::int32_t>()}};
        document->text.replace(edit, text);
    }
    document->version = params.at("textDocument").value("version", document->version);
    analyse(params.at("textDocument").at("uri").get<std::string>(), *document);
}

void LanguageServer::close(const json& params)
{
    std::string uri = params.at("textDocument").at("uri").get<std::string>();
    m_documents.erase(uri);
    // An editor keeps showing diagnostics until a new list arrives, so the empty list clears those
    // of the closed document.
    notify("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}});
}

void LanguageServer::analyse(const std::string& uri, OpenDocument& document)
{
    document.analysis = AnalyseProgram(document.text.text());
    publish(uri, document);
}

void LanguageServer::publish(const std::string& uri, const OpenDocument& document)
{
    json diagnostics = json::array();
    for (const Diagnostic& diagnostic : document.analysis.diagnostics) {
        // Diagnostics count lines from 1, the document and the protocol from 0. Their start and
        // end are passed on unchanged, unlike the outline's columns, which are lowered by one
        // before the same conversion.
        std::string_view line = document.text.line(diagnostic.line - 1);
        diagnostics.push_back({{"range", range_json(diagnostic.line - 1, utf16_column(line, diagnostic.start),
                                                    utf16_column(line, diagnostic.end))},
                               {"severity", diagnostic.error ? SeverityError : SeverityWarning},
                               {"source", "orvan"},
                               {"message", diagnostic.message}});
    }
    notify("textDocument/publishDiagnostics",
           {{"uri", uri}, {"version", document.version}, {"diagnostics", std::move(diagnostics)}});
}

// Candidates are tried in a fixed order, and a later one is used only while text is still empty: a
// jump's target, a label, END REPEAT, a word of the language, a variable. COUNT after GOTO is thus
// explained as a label even when a variable COUNT exists.
json LanguageServer::hover(const OpenDocument& document, const Position& position) const
{
    std::string_view line = document.text.line(position.line);
    WordAt word = word_at(line, byte_of_utf16(line, position.character));
    if (word.upper.empty() || word.quoted)
        return nullptr;
    const ProgramOutline& outline = document.analysis.outline;
    const std::int32_t line_number = position.line + 1;
    std::string text;

    // From the place of a column (1-based, in characters) on, the cursor is on a jump's target
    // or a label's name.
    auto from_column = [&](std::int32_t column) {
        // There is no upper bound: with column 6 on an ASCII line, character 5 and everything
        // behind it count as the target. A column of 0 or less matches nothing.
        return column > 0 && position.character >= utf16_column(line, column - 1);
    };
    for (const JumpPlace& jump : outline.jumps)
        if (jump.line == line_number && from_column(jump.column)) {
            if (jump.label < 0) {
                text = "`GOTO " + as_utf8(jump.target) +
                       "` finds no label on an earlier line: the jump is dropped.";
            } else {
                const LabelPlace& label = outline.labels[static_cast<std::size_t>(jump.label)];
                text = "`GOTO " + as_utf8(jump.target) + "` jumps to the label " + as_utf8(label.name) +
                       " on line " + std::to_string(label.line) + ".";
            }
        }
    for (const LabelPlace& label : outline.labels)
        if (text.empty() && label.line == line_number && from_column(label.column))
            text = "Label " + as_utf8(label.name) + " (line " + std::to_string(label.line) + ").";
    // END by itself is explained as the statement that ends the program, so a line holding END
    // REPEAT has to be caught before the general lookup. REPEAT must stay in the language table,
    // because the lookup's result is dereferenced directly.
    if (text.empty() && word.upper == "END" &&
        upper_outside_quotes(line).find("END REPEAT") != std::string::npos)
        text = HoverMarkdown(*FindLanguageWord("REPEAT"));
    if (text.empty())
        if (const LanguageWord* entry = FindLanguageWord(word.upper))
            text = HoverMarkdown(*entry);
    if (text.empty())
        if (const VariablePlace* variable = outline.find_variable(word.upper)) {
            text = "**" + as_utf8(variable->name) + "**: " + kind_text(*variable) +
                   ", first assigned on line " + std::to_string(variable->line) + " by " +
                   std::string(variable->assigned_by) + ":\n" +
                   markdown_code(document.text.line(variable->line - 1));
        }
    if (text.empty())
        return nullptr;
    // Byte offsets become UTF-16 ones by measuring the text in front of them: behind a single é,
    // two bytes long, a name starts one unit earlier than its byte offset says.
    return {{"contents", {{"kind", "markdown"}, {"value", text}}},
            {"range", range_json(position.line, utf16_length(line.substr(0, word.begin)),
                                 utf16_length(line.substr(0, word.end)))}};
}

json LanguageServer::completion(const OpenDocument& document, const Position& position) const
{
    std::string_view line = document.text.line(position.line);
    std::size_t at = byte_of_utf16(line, position.character);
    json items = json::array();
    if (check::inside_quotes(line, at))
        return items;
    const ProgramOutline& outline = document.analysis.outline;
    auto add = [&](const std::string& label, int kind, const std::string& detail,
                   const std::string& documentation) {
        json item = {{"label", label}, {"kind", kind}, {"detail", detail}};
        if (!documentation.empty())
            item["documentation"] = {{"kind", "markdown"}, {"value", documentation}};
        items.push_back(std::move(item));
    };
    auto add_labels = [&] {
        for (const LabelPlace& label : outline.labels)
            if (!label.name.empty())
                add(as_utf8(label.name), CompletionReference, "label, line " + std::to_string(label.line),
                    "");
    };

    // After GOTO only the labels can follow.
    std::string before = upper_outside_quotes(line.substr(0, at));
    std::size_t word_start = before.size();
    // Steps back over the name being typed to reach what precedes it. For GOTO AG the scan stops
    // at the A of AG, and head, freed of its blanks, is GOTO. With the cursor right behind a lone
    // GOTO the scan takes in that word itself, head is empty and the full list is offered.
    while (word_start > 0 && name_char(before[word_start - 1]))
        --word_start;
    std::string_view head = std::string_view(before).substr(0, word_start);
    while (!head.empty() && head.back() == ' ')
        head.remove_suffix(1);
    // The character in front of GOTO must not belong to a name, so XGOTO does not count. At size 4
    // there is no such character to look at.
    if (head.ends_with("GOTO") && (head.size() == 4 || !name_char(head[head.size() - 5]))) {
        add_labels();
        return items;
    }

    for (const LanguageWord& word : LanguageWords()) {
        int kind = CompletionKeyword;
        if (word.kind == WordKind::Function || word.kind == WordKind::TextFunction)
            kind = CompletionFunction;
        else if (word.kind == WordKind::Predefined)
            kind = CompletionConstant;
        else if (word.kind == WordKind::Runtime)
            kind = CompletionVariable;
        add(std::string(word.word), kind, std::string(word.usage), std::string(word.summary));
    }
    // A variable named like a language word is skipped, as the loop above has already offered that
    // word.
    for (const VariablePlace& variable : outline.variables)
        if (!FindLanguageWord(variable.name))
            add(as_utf8(variable.name), CompletionVariable,
                kind_text(variable) + ", first assigned on line " + std::to_string(variable.line), "");
    add_labels();
    return items;
}

// Jumps are tested before the word under the cursor, so the target of GOTO leads to its label even
// when a variable shares the name. A jump that found no label falls through to the variable
// lookup.
json LanguageServer::definition(const std::string& uri, const OpenDocument& document,
                                const Position& position) const
{
    std::string_view line = document.text.line(position.line);
    WordAt word = word_at(line, byte_of_utf16(line, position.character));
    const ProgramOutline& outline = document.analysis.outline;
    auto location = [&](std::int32_t line_number, std::int32_t column, std::size_t length) {
        std::string_view target = document.text.line(line_number - 1);
        // Column 7 and length 5 in LABEL AGAIN give characters 6 to 11. Without a column the whole
        // line is marked. The length is in characters, as a name in code page 437 has one byte for
        // each.
        std::int32_t start = column > 0 ? utf16_column(target, column - 1) : 0;
        std::int32_t end = column > 0 ? utf16_column(target, column - 1 + static_cast<std::int32_t>(length))
                                      : utf16_length(target);
        return json{{"uri", uri}, {"range", range_json(line_number - 1, start, end)}};
    };
    for (const JumpPlace& jump : outline.jumps)
        if (jump.line == position.line + 1 && jump.label >= 0 && jump.column > 0 &&
            position.character >= utf16_column(line, jump.column - 1)) {
            const LabelPlace& label = outline.labels[static_cast<std::size_t>(jump.label)];
            return location(label.line, label.column, label.name.size());
        }
    if (word.upper.empty() || word.quoted)
        return nullptr;
    if (const VariablePlace* variable = outline.find_variable(word.upper))
        return location(variable->line, variable->column, variable->name.size());
    return nullptr;
}

// Builds the tree in two steps: loops and labels go into one flat list sorted by first line, then
// a stack of open items nests them. Since outer items come before inner ones, each new item is
// compared only with the top of the stack.
json LanguageServer::symbols(const OpenDocument& document) const
{
    const ProgramOutline& outline = document.analysis.outline;
    const std::int32_t last_line = document.text.line_count();
    struct Item {
        std::int32_t first;
        std::int32_t last;
        json symbol;
    };
    std::vector<Item> items;
    auto whole_lines = [&](std::int32_t first, std::int32_t last) {
        return json{{"start", position_json(first - 1, 0)},
                    {"end", position_json(last - 1, utf16_length(document.text.line(last - 1)))}};
    };
    for (const LoopPlace& loop : outline.loops) {
        // A loop that is never closed reaches to the document's last line, so the items after its
        // head can still be nested in it.
        std::int32_t end = loop.end_line > 0 ? loop.end_line : last_line;
        std::string name = loop.counted ? "FOR " + as_utf8(loop.variable) : "REPEAT";
        if (loop.counted && loop.variable.empty())
            name = "FOR";
        items.push_back({loop.head_line,
                         end,
                         {{"name", name},
                          {"detail", loop.end_line > 0 ? "lines " + std::to_string(loop.head_line) + "-" +
                                                             std::to_string(loop.end_line)
                                                       : "never closed"},
                          {"kind", SymbolNamespace},
                          {"range", whole_lines(loop.head_line, end)},
                          {"selectionRange", whole_lines(loop.head_line, loop.head_line)},
                          {"children", json::array()}}});
    }
    for (const LabelPlace& label : outline.labels)
        items.push_back(
            {label.line,
             label.line,
             {{"name", label.name.empty() ? std::string("LABEL") : "LABEL " + as_utf8(label.name)},
              {"detail", "line " + std::to_string(label.line)},
              {"kind", SymbolKey},
              {"range", whole_lines(label.line, label.line)},
              {"selectionRange", whole_lines(label.line, label.line)},
              {"children", json::array()}}});
    // Loops were added before labels and the sort is stable, so on a shared line the loop stays
    // first.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.first < b.first; });

    // Each item goes into the innermost loop that holds it whole; a loop that crosses another
    // (a line closing the other kind of loop) stands beside it.
    json result = json::array();
    std::vector<Item> open;
    auto close_until = [&](auto&& fits) {
        while (!open.empty() && !fits(open.back())) {
            // The finished item leaves the stack before its parent is looked up, since only then
            // is open.back() the item around it. With none left it goes to the top level.
            Item done = std::move(open.back());
            open.pop_back();
            (open.empty() ? result : open.back().symbol["children"]).push_back(std::move(done.symbol));
        }
    };
    for (Item& item : items) {
        close_until([&](const Item& container) {
            return item.first > container.first && item.last <= container.last;
        });
        open.push_back(std::move(item));
    }
    // Nothing fits here, so the whole stack is emptied into the result; without this call the
    // items still open would be lost.
    close_until([](const Item&) { return false; });
    return result;
}

json LanguageServer::formatting(const OpenDocument& document) const
{
    std::vector<std::string_view> lines;
    for (std::int32_t i = 0; i < document.text.line_count(); ++i)
        lines.push_back(document.text.line(i));
    json edits = json::array();
    // Each edit replaces one whole line, so its range is measured on the old text and no two edits
    // overlap.
    for (const LineEdit& edit : FormatLines(lines, document.analysis.outline.depth))
        edits.push_back(
            {{"range", range_json(edit.line, 0, utf16_length(lines[static_cast<std::size_t>(edit.line)]))},
             {"newText", edit.text}});
    return edits;
}

int RunLanguageServer(int in, int out)
{
    LanguageServer server(out);
    framing::MessageReader reader(in);
    std::string body;
    while (true) {
        switch (reader.read(body)) {
        case framing::ReadResult::End:
            return server.exit_code();
        case framing::ReadResult::Malformed:
            // The reply stream carries the protocol, so the notice goes to standard error. Without
            // a valid length the start of the next message cannot be found, so the loop ends.
            std::fprintf(stderr, "orvan lsp: a message without a valid Content-Length header; ending\n");
            return 1;
        case framing::ReadResult::Message:
            if (!server.handle(body))
                return server.exit_code();
            break;
        }
    }
}

} // namespace orvan::lsp
