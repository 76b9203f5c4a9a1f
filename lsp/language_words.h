#pragma once
// The words of the dialect an editor shows and completes: every statement keyword of the
// statement table, the words the translator turns into control flow, the numeric and string
// functions, the predefined names and the runtime's own variables, each with a short text and
// an example.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvan::lsp {

enum class WordKind : std::uint8_t {
    Statement,   // a keyword of the word loop
    ControlFlow, // a line the translator turns into a label, a jump or a loop
    Part,        // a word inside a statement: THEN, ELSE, TO, STEP, AS, ...
    Function,    // a numeric function or constant
    TextFunction,
    Predefined, // a name the runtime stores at start-up
    Runtime,    // a variable the runtime or the translator keeps
};

struct LanguageWord {
    std::string_view word;
    WordKind kind;
    std::string_view usage;   // how it is written
    std::string_view summary; // what it does, in a sentence or two
    std::string_view example; // a line or two of BASIC; empty for the predefined names
};

// Every word, statements first, in a fixed order.
[[nodiscard]] std::span<const LanguageWord> LanguageWords();

// The entry of an upper-case word, or nullptr.
[[nodiscard]] const LanguageWord* FindLanguageWord(std::string_view word);

// The hover text of an entry, as Markdown: what kind of word it is, its usage, summary and
// example; a predefined name shows its value.
[[nodiscard]] std::string HoverMarkdown(const LanguageWord& word);

} // namespace orvan::lsp
