#include "trap_checker.h"

#include "isolated_evaluate.h"
#include "runtime/base/numbers.h"
#include "runtime/interp/scanner.h"
#include "runtime/vars/predefined_names.h"
#include "store_model.h"
#include "text_places.h"
#include "translator/text_files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace orvan::check {
namespace {

// Statement keywords of the word loop: the first group, then the second.
constexpr std::array<std::string_view, 26> FirstGroup{
    ":",     "RANDOMISE", "RANDOMIZE", "RUN", "BREAK", "EXIT",  "OPEN",   "CLOSE", "READ",
    "WRITE", "SHELL",     "CLS",       "INK", "PAPER", "DIM",   "PRINT",  "LET",   "INPUT",
    "IF",    "SCREEN",    "BEEP",      "FOR", "NEXT",  "GOSUB", "RETURN", "LINE"};
constexpr std::array<std::string_view, 7> SecondGroup{"RECTANGLE", "CIRCLE", "POINT", "PIXEL",
                                                      "GOTOXY",    "STOP",   "END"};

// Names of the numeric evaluator that a constant expression may hold (each written with
// its bracket), and the string functions in the order in which they are looked for.
constexpr std::array<std::string_view, 13> NumericFunctions{"NOT(", "SIN(",  "SQRT(", "COS(",  "COT(",
                                                            "TAN(", "ATAN(", "ACOS(", "ASIN(", "ABS(",
                                                            "LOG(", "LN(",   "EXP("};
constexpr std::array<std::string_view, 7> StringFunctions{"MID$",    "LEFT$",  "RIGHT$", "CHR$",
                                                          "CONCAT$", "UCASE$", "LCASE$"};

bool is_keyword(std::string_view word)
{
    return std::find(FirstGroup.begin(), FirstGroup.end(), word) != FirstGroup.end() ||
           std::find(SecondGroup.begin(), SecondGroup.end(), word) != SecondGroup.end();
}

bool is_letter(char c)
{
    return c >= 'A' && c <= 'Z';
}

std::string to_string(const ShortText& text)
{
    return std::string(text.view());
}

// Where the first occurrence of a keyword stands in the text a rule saw: inside a quoted
// text, inside a longer word, after other words, or (empty) as the first word.
std::string keyword_place(std::string_view text, std::string_view keyword)
{
    std::size_t at = text.find(keyword);
    if (at == std::string_view::npos)
        return {};
    if (inside_quotes(text, at))
        return "inside the quoted text " + quoted_around(text, at);
    std::string word = word_around(text, at, keyword.size());
    if (word != keyword)
        return "inside the word " + word;
    if (at > 0)
        return "after other words";
    return {};
}

// The first word of a text (up to a blank).
std::string_view first_word(std::string_view text)
{
    std::size_t end = text.find(' ');
    return text.substr(0, end);
}

// The words the runtime's scanner makes of a statement line.
std::vector<std::string> words_of(const ShortText& line)
{
    std::vector<std::string> words;
    CurrentLine = PrepareLine(line);
    ScanPos = 1;
    for (ShortText word = GetWord(); !word.empty(); word = GetWord())
        words.push_back(to_string(word));
    return words;
}

// The first word of text that a constant expression cannot hold: a name (the translator has
// no variables), or RANDOM, which is drawn once at translation time. Empty when constant.
std::string non_constant_word(const ShortText& text)
{
    ShortText upper = UpperOutsideQuotes(text);
    RemoveBlanks(upper);
    std::string_view t = upper.view();
    std::size_t i = 0;
    while (i < t.size()) {
        char c = t[i];
        if (!is_letter(c)) {
            if (c == '"')
                return "\"";
            ++i;
            continue;
        }
        // The exponent of a number: a digit or point before, a digit or sign after.
        if (c == 'E' && i > 0 && ((t[i - 1] >= '0' && t[i - 1] <= '9') || t[i - 1] == '.') &&
            i + 1 < t.size() &&
            ((t[i + 1] >= '0' && t[i + 1] <= '9') || t[i + 1] == '+' || t[i + 1] == '-')) {
            ++i;
            continue;
        }
        bool known = false;
        for (std::string_view function : NumericFunctions) {
            if (t.substr(i, function.size()) == function) {
                i += function.size();
                known = true;
                break;
            }
        }
        if (known)
            continue;
        if (t.substr(i, 2) == "PI") {
            i += 2;
            continue;
        }
        std::size_t end = i;
        while (end < t.size() &&
               (is_letter(t[end]) || (t[end] >= '0' && t[end] <= '9') || t[end] == '$' || t[end] == '_'))
            ++end;
        return std::string(t.substr(i, end - i));
    }
    return {};
}

struct OpenFor {
    std::int32_t line = 0;
    std::int32_t step = 1;
    bool downward = false;
};

class Checker {
  public:
    explicit Checker(const BoundEvaluator& evaluate) : m_evaluate(evaluate) {}

    // Checks the source's next line, numbered from 1.
    void check_line(std::int32_t line, const SourceLine& source_line);
    // The warnings, ordered by line, once every line is checked.
    std::vector<Warning> finish();

  private:
    void warn(std::int32_t line, std::string text) { m_warnings.push_back({line, std::move(text)}); }

    void check_rules(std::int32_t line, const LineOutcome& out);
    void check_for(std::int32_t line, const LineOutcome& out);
    void check_jumps();
    void analyse_statement(const ShortText& text, std::int32_t line);
    void analyse_print(const std::vector<std::string>& words, std::size_t& i, std::int32_t line);
    void analyse_string_expression(const std::string& text, std::int32_t line, std::string_view what);
    void check_swallowed(const std::vector<std::string>& words, std::size_t from, std::string_view keyword,
                         std::int32_t line);
    void check_file_number(const std::string& text, std::string_view statement, std::int32_t line);
    void substituted(std::string text, std::int32_t line);
    void create_element(const std::string& target, std::int32_t line);

    const BoundEvaluator& m_evaluate;
    RuleState m_rules;
    std::vector<Warning> m_warnings;
    StoreModel m_store;

    // Rule bookkeeping.
    struct LabelDef {
        std::string name;
        std::int32_t line;
    };
    std::vector<LabelDef> m_labels;
    struct JumpUse {
        std::string target;
        std::int32_t line;
        std::int32_t slot;
    };
    std::vector<JumpUse> m_jumps;
    std::vector<OpenFor> m_open_for;
    std::vector<std::int32_t> m_open_repeat;
    OpenFor m_last_for;
};

void Checker::substituted(std::string text, std::int32_t line)
{
    if (text.empty())
        return;
    // Only the first element reference of a text has its index evaluated; a later one is read
    // as written, so its index must be a plain number.
    std::size_t first = std::string::npos;
    bool quoted = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '"')
            quoted = !quoted;
        if (text[k] != '[' || quoted)
            continue;
        if (first == std::string::npos) {
            first = k;
            continue;
        }
        std::size_t close = text.find(']', k);
        std::string index =
            text.substr(k + 1, close == std::string::npos ? std::string::npos : close - k - 1);
        if (!index.empty() && index[0] == '-')
            index.erase(0, 1);
        if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos) {
            std::size_t begin = k;
            while (begin > 0 && is_name_char(text[begin - 1]))
                --begin;
            warn(line,
                 "only the first index in an expression is evaluated: " +
                     text.substr(begin, close == std::string::npos ? std::string::npos : close + 1 - begin) +
                     " in " + text + " is read as written");
            break;
        }
    }
    m_store.substituted(std::move(text), line);
}

// A target such as A[I+1] names an element, found at run time; the store gains one entry.
void Checker::create_element(const std::string& target, std::int32_t line)
{
    std::size_t bracket = target.find('[');
    if (bracket == std::string::npos) {
        m_store.create(target, line);
        return;
    }
    substituted(target.substr(bracket + 1, target.find(']') == std::string::npos
                                               ? std::string::npos
                                               : target.find(']') - bracket - 1),
                line);
    m_store.create_array(target.substr(0, bracket), 1, line);
}

void Checker::check_file_number(const std::string& text, std::string_view statement, std::int32_t line)
{
    for (char c : text) {
        if (is_letter(c)) {
            warn(line, std::string(statement) + " takes its file number as written: the name in " + text +
                           " is not replaced by its value and counts as 0");
            return;
        }
    }
}

// A statement that takes the rest of the line also takes a ":" and the statements after it.
void Checker::check_swallowed(const std::vector<std::string>& words, std::size_t from,
                              std::string_view keyword, std::int32_t line)
{
    for (std::size_t i = from; i + 1 < words.size(); ++i) {
        if (words[i] == ":" && is_keyword(words[i + 1]) && words[i + 1] != ":") {
            warn(line, std::string(keyword) + " takes the rest of the line: the " + words[i + 1] +
                           " after \":\" is part of it and never runs");
            return;
        }
    }
}

void Checker::analyse_string_expression(const std::string& text, std::int32_t line, std::string_view what)
{
    // Function names outside quoted texts, in the order in which the evaluator looks for them.
    std::string outside;
    bool in_quotes = false;
    for (char c : text) {
        if (c == '"')
            in_quotes = !in_quotes;
        outside.push_back(in_quotes || c == '"' ? ' ' : c);
    }
    std::vector<std::string_view> found;
    for (std::string_view function : StringFunctions)
        if (outside.find(function) != std::string::npos)
            found.push_back(function);
    if (found.size() > 1) {
        std::string others;
        for (std::size_t i = 1; i < found.size(); ++i)
            others += (i > 1 ? ", " : "") + std::string(found[i]);
        warn(line, "only one string function is evaluated in " + std::string(what) + ": " +
                       std::string(found[0]) + " is, " + others + " is not");
        return;
    }
    if (found.size() == 1) {
        std::size_t at = outside.find(found[0]);
        std::size_t close = text.find(')', at);
        bool before = at > 0;
        bool after = close != std::string::npos && close + 1 < text.size();
        if (before || after)
            warn(line, "only " + std::string(found[0]) + "(...) is evaluated in " + std::string(what) +
                           ": the text " + (before ? "before" : "after") + " it is dropped");
        return;
    }
    if (outside.find('+') != std::string::npos)
        warn(line, "there is no + for texts: in " + std::string(what) +
                       " the + stays in the result; join texts with CONCAT$ or print them as items "
                       "separated by ;");
}

void Checker::analyse_print(const std::vector<std::string>& words, std::size_t& i, std::int32_t line)
{
    std::size_t start = i;
    std::vector<std::string> items;
    bool more = true;
    while (more && items.size() < MaxPrintItems) {
        std::string item;
        more = false;
        while (i < words.size()) {
            if (words[i] == ";") {
                ++i;
                more = true;
                break;
            }
            item += words[i++];
        }
        items.push_back(item);
    }
    check_swallowed(std::vector<std::string>(words.begin(), words.begin() + static_cast<long>(i)), start,
                    "PRINT", line);
    if (more) {
        std::string rest;
        for (std::size_t k = i; k < words.size(); ++k)
            rest += words[k];
        warn(line, "PRINT prints at most five items: " + (rest.empty() ? std::string("the rest") : rest) +
                       " is not printed");
    }
    if (items.front().empty()) {
        for (std::size_t k = 1; k < items.size(); ++k) {
            if (!items[k].empty()) {
                warn(line, "the first PRINT item is empty: PRINT writes an empty line and nothing else");
                return;
            }
        }
        return;
    }
    for (const std::string& item : items) {
        if (item.empty())
            continue;
        if (IsStringExpression(std::string_view(item)))
            analyse_string_expression(item, line, "a PRINT item");
        substituted(item, line);
    }
}

void Checker::analyse_statement(const ShortText& text, std::int32_t line)
{
    std::vector<std::string> words = words_of(text);
    std::size_t i = 0;
    // The skipped words since the last statement, for the message when a keyword follows.
    std::string skipped;
    auto join_rest = [&](std::size_t from) {
        std::string joined;
        for (std::size_t k = from; k < words.size(); ++k)
            joined += words[k];
        return joined;
    };
    // The words up to the word stop (taken) or the end, joined.
    auto join_up_to = [&](std::string_view stop, bool& stopped) {
        std::string joined;
        stopped = false;
        while (i < words.size()) {
            if (words[i] == stop) {
                ++i;
                stopped = true;
                break;
            }
            joined += words[i++];
        }
        return joined;
    };
    // Comma-separated arguments of the drawing statements, GOTOXY and BEEP.
    auto arguments = [&](int count, std::string_view keyword) {
        std::size_t from = i;
        for (int k = 0; k < count; ++k) {
            bool stopped = false;
            substituted(join_up_to(",", stopped), line);
            if (!stopped)
                break;
        }
        // The last argument runs to the next "," or the end of the line.
        check_swallowed(std::vector<std::string>(words.begin(), words.begin() + static_cast<long>(i)), from,
                        keyword, line);
    };

    while (i < words.size()) {
        std::string word = words[i++];
        std::string current = word;
        if (!is_keyword(word)) {
            // No statement: the word is skipped.
            bool assignment =
                (i < words.size() && words[i] == "=") ||
                (word.find('=') != std::string::npos && word.find('=') > 0 && is_letter(word[0]) &&
                 std::all_of(word.begin(), word.begin() + static_cast<long>(word.find('=')),
                             [](char c) { return is_name_char(c) || c == '[' || c == ']'; }));
            if (assignment) {
                std::string name = word.substr(0, word.find('='));
                warn(line, name + " = ... without LET is skipped and assigns nothing: write LET " + name +
                               " = ...");
                // The rest of the assignment is skipped with it.
                while (i < words.size() && words[i] != ":")
                    ++i;
                skipped.clear();
                continue;
            }
            if (skipped.empty())
                skipped = word;
            continue;
        }
        // A ":" between skipped words and a statement does not make them a comment.
        if (word == ":")
            continue;
        if (!skipped.empty())
            warn(line, skipped + " is no statement and is skipped: the " + word + " after it runs");
        skipped.clear();

        if (word == "RUN") {
            check_swallowed(words, i, word, line);
            i = words.size();
        } else if (word == "GOSUB" || word == "RETURN") {
            warn(line, word + " does nothing: there are no subroutines, and the words after it run as "
                              "statements");
        } else if (word == "OPEN") {
            bool stopped = false;
            std::size_t from = i;
            substituted(join_up_to("FOR", stopped), line);
            if (i < words.size())
                ++i; // the mode word
            if (i < words.size() && words[i] == "AS")
                ++i;
            check_file_number(join_rest(i), "OPEN", line);
            check_swallowed(words, from, word, line);
            i = words.size();
        } else if (word == "CLOSE") {
            check_file_number(join_rest(i), "CLOSE", line);
            check_swallowed(words, i, word, line);
            i = words.size();
        } else if (word == "READ" || word == "WRITE") {
            bool stopped = false;
            check_file_number(join_up_to(",", stopped), word, line);
            if (i < words.size()) {
                std::string target = words[i++];
                if (word == "READ") {
                    if (target.find('[') != std::string::npos)
                        warn(line, "READ stores under the name " + target +
                                       " as written: the index is not evaluated");
                    m_store.create(target, line);
                }
            }
        } else if (word == "SHELL") {
            std::string command;
            for (std::size_t k = i; k < words.size(); ++k)
                command += " " + words[k];
            check_swallowed(words, i, word, line);
            substituted(command + " ", line);
            i = words.size();
        } else if (word == "INK" || word == "PAPER" || word == "SCREEN") {
            if (i < words.size()) {
                substituted(words[i], line);
                if (word != "SCREEN")
                    current = words[i];
                ++i;
            }
        } else if (word == "DIM") {
            if (i < words.size()) {
                std::string w = words[i++];
                std::string name;
                std::string size;
                if (std::size_t bracket = w.find('['); bracket != std::string::npos) {
                    name = w.substr(0, bracket);
                    size = w.substr(bracket + 1);
                } else {
                    name = w;
                    if (i < words.size() && words[i] == "[")
                        ++i;
                }
                while ((size.empty() || size.back() != ']') && i < words.size())
                    size += words[i++];
                if (!size.empty() && size.back() == ']')
                    size.pop_back();
                std::int32_t elements = 0;
                if (std::string bad = non_constant_word(ShortText(size)); !bad.empty()) {
                    warn(line, "DIM takes its size as written: " + bad +
                                   " is not replaced by its value; write the size as a number");
                } else {
                    BoundValue value = m_evaluate(ShortText(size));
                    elements = value.runtime_error ? 0 : std::max<std::int32_t>(0, Low16(value.value));
                }
                m_store.create_array(name, elements, line);
            }
        } else if (word == "PRINT") {
            analyse_print(words, i, line);
        } else if (word == "LET") {
            std::size_t from = i;
            std::string target = i < words.size() ? words[i++] : std::string();
            if (i >= words.size() || words[i] != "=") {
                warn(line, "LET " + target + " without = assigns nothing");
                i = words.size();
                continue;
            }
            ++i;
            std::string expression = join_rest(i);
            check_swallowed(words, from, word, line);
            i = words.size();
            if (expression.find("EVAL") != std::string::npos) {
                // Evaluated without substitution.
            } else if (expression == "INKEY$") {
            } else if (expression == "RANDOM") {
                warn(line, "LET " + target +
                               " = RANDOM always stores 1: write RANDOM(N) for a number from 0 "
                               "to N-1");
            } else {
                if (target.find('$') != std::string::npos && IsStringExpression(std::string_view(expression)))
                    analyse_string_expression(expression, line, "the assigned text");
                substituted(expression, line);
            }
            create_element(target, line);
        } else if (word == "INPUT") {
            std::string all = join_rest(i);
            check_swallowed(words, i, word, line);
            i = words.size();
            std::size_t comma = all.find(',');
            if (all.find('"') != std::string::npos && comma == std::string::npos) {
                warn(line, "INPUT needs a comma between the prompt and the variable: " + all +
                               " is taken as the variable's name");
            }
            std::string target = comma == std::string::npos ? all : all.substr(comma + 1);
            create_element(target, line);
        } else if (word == "IF") {
            bool has_then = false;
            std::string condition = join_up_to("THEN", has_then);
            if (!has_then) {
                warn(line, "IF without THEN runs neither part");
                i = words.size();
                continue;
            }
            if (std::size_t cut = condition.find("THEN"); cut != std::string::npos) {
                warn(line, "the condition " + condition + " holds the letters THEN: it is cut there");
                condition.resize(cut);
            }
            std::string then_part;
            std::string else_part;
            bool in_else = false;
            for (; i < words.size(); ++i) {
                if (!in_else && words[i] == "ELSE") {
                    in_else = true;
                    continue;
                }
                (in_else ? else_part : then_part) += words[i] + " ";
            }
            if (in_else && then_part.find("ELSE") != std::string::npos)
                warn(line, "the then-part " + then_part.substr(0, then_part.size() - 1) +
                               " holds the letters ELSE before its ELSE: it is cut there");
            int operators = 0;
            for (std::size_t k = 0; k < condition.size(); ++k) {
                char c = condition[k];
                if ((c == '=' || c == '<' || c == '>') && !inside_quotes(condition, k) &&
                    (k == 0 ||
                     (condition[k - 1] != '=' && condition[k - 1] != '<' && condition[k - 1] != '>')))
                    ++operators;
            }
            if (operators == 0)
                warn(line, "the condition " + condition + " has no comparison: neither part of the IF runs");
            else if (operators > 1)
                warn(line, "IF compares once: the condition " + condition +
                               " is split at its first comparison (AND and OR combine numbers bit by bit, "
                               "not comparisons)");
            substituted(condition, line);
            if (!then_part.empty())
                analyse_statement(ShortText(then_part), line);
            if (!else_part.empty())
                analyse_statement(ShortText(else_part), line);
            // The nested lines replaced the scanner's line; the words are held here.
        } else if (word == "BEEP") {
            arguments(2, word);
            i = words.size();
        } else if (word == "LINE") {
            arguments(4, word);
        }

        // The second group tests the word as the first group left it.
        if (current == "RECTANGLE")
            arguments(4, current);
        else if (current == "CIRCLE")
            arguments(3, current);
        else if (current == "POINT" || current == "PIXEL" || current == "GOTOXY")
            arguments(2, current);
    }
}

void Checker::check_for(std::int32_t line, const LineOutcome& out)
{
    if (out.loop_variable.contains("TO")) {
        warn(line, "the loop variable " + to_string(out.loop_variable) +
                       " contains TO: the bounds are taken from the wrong places");
        return;
    }
    if (!out.has_to) {
        warn(line, "FOR without TO");
        return;
    }
    struct Bound {
        std::string_view what;
        const ShortText& text;
        const BoundValue& value;
    };
    const Bound bounds[] = {{"start", out.start_text, out.start},
                            {"limit", out.limit_text, out.limit},
                            {"step", out.step_text, out.step}};
    bool sound = true;
    for (const Bound& b : bounds) {
        ShortText text = b.text;
        TrimSpaces(text);
        if (b.value.runtime_error) {
            warn(line, "the FOR " + std::string(b.what) + " " + to_string(text) +
                           " ends the translation with run-time error " +
                           std::to_string(b.value.runtime_error));
            return;
        }
        if (std::string bad = non_constant_word(text); !bad.empty()) {
            char value[16];
            std::snprintf(value, sizeof value, "%d", static_cast<int>(b.value.value));
            warn(line, "the FOR " + std::string(b.what) + " " + to_string(text) +
                           " is not a constant: bounds are computed when the program is translated, where " +
                           (bad == "RANDOM" ? std::string("RANDOM is drawn once")
                            : bad == "\""   ? std::string("a text has no value")
                                            : bad + " has no value") +
                           " (it gives " + value + ")");
            sound = false;
        }
        if (b.what != "step" && (b.value.value < -32768 || b.value.value > 32767)) {
            warn(line, "the FOR " + std::string(b.what) + " " + std::to_string(b.value.value) +
                           " does not fit the 16-bit loop counter (-32768 to 32767)");
            sound = false;
        }
    }
    std::int64_t start = out.start.value;
    std::int64_t limit = out.limit.value;
    std::int64_t step = out.step.value;
    if (step == 0) {
        warn(line, "STEP 0: the counter never moves and the loop does not end");
        return;
    }
    if (step < 0) {
        warn(line, "STEP " + std::to_string(step) +
                       ": the direction comes from the bounds alone and STEP gives the size, so a negative "
                       "step moves the counter away from the limit");
        return;
    }
    if (!sound)
        return;
    // The counter after the generated inc or dec of the last pass must stay within 16 bits.
    if (limit >= start) {
        std::int64_t last = start + (limit - start) / step * step;
        if (last + step - 1 > 32767)
            warn(line, "the loop counter passes 32767 after the last pass and wraps: the loop does not end");
    } else {
        std::int64_t last = start - (start - limit) / step * step;
        if (last - (step - 1) < -32768)
            warn(line, "the loop counter passes -32768 after the last pass and wraps: the loop does not end");
    }
}

void Checker::check_rules(std::int32_t line, const LineOutcome& out)
{
    auto unintended = [&](std::string_view keyword, const ShortText& seen, std::string_view becomes) {
        std::string place = keyword_place(seen.view(), keyword);
        if (place.empty())
            return false;
        warn(line,
             "this line " + std::string(becomes) + ": it contains " + std::string(keyword) + " " + place);
        return true;
    };

    if (out.label) {
        unintended("LABEL", out.label_seen, "becomes a label");
        m_labels.push_back({to_string(out.label_name), line});
        if (out.label_name.empty())
            warn(line, "a label without a name can never be jumped to");
    }
    if (out.label_refused)
        warn(line, "more than 178 labels: this label is dropped");

    if (out.jump) {
        std::string place = keyword_place(out.jump_seen.view(), "GOTO");
        if (place == "after other words" && !out.label)
            warn(line, "everything before GOTO is dropped: the jump is taken always (there is no IF ... THEN "
                       "GOTO)");
        else if (!place.empty())
            warn(line, "this line becomes a jump: it contains GOTO " + place);
        m_jumps.push_back({to_string(out.jump_target), line, out.jump_slot});
    }

    if (out.loop_refused)
        warn(line, "more than 52 nested FOR loops: this FOR is not translated");
    if (out.loop_head) {
        bool intended = !unintended("FOR", out.for_seen, "becomes a counted loop");
        if (intended)
            check_for(line, out);
        m_open_for.push_back({line, out.step.value, out.limit.value < out.start.value});
        m_last_for = m_open_for.back();
    }

    if (out.loop_end) {
        unintended("NEXT", out.next_seen, "closes a counted loop");
        if (!m_open_for.empty()) {
            OpenFor closed = m_open_for.back();
            m_open_for.pop_back();
            m_store.repeats(closed.line, line);
            if (closed.line != m_last_for.line &&
                (closed.step != m_last_for.step || closed.downward != m_last_for.downward))
                warn(line, "this NEXT closes the loop of line " + std::to_string(closed.line) +
                               " but counts with the step and direction of the FOR on line " +
                               std::to_string(m_last_for.line) + " (a NEXT uses the last FOR translated)");
        }
    }
    if (out.next_unmatched && first_word(out.prepared.view()) == "NEXT")
        warn(line, "NEXT without an open FOR: the line runs as a statement and does nothing");

    if (out.repeat_refused)
        warn(line, "more than 23 nested REPEAT loops: this REPEAT is not translated");
    if (out.repeat_head) {
        unintended("REPEAT", out.repeat_seen, "opens a repeat loop");
        m_open_repeat.push_back(line);
    }
    if (out.repeat_end) {
        if (!out.end_repeat_seen.view().starts_with("END REPEAT"))
            unintended("END REPEAT", out.end_repeat_seen, "closes a repeat loop");
        if (!m_open_repeat.empty()) {
            m_store.repeats(m_open_repeat.back(), line);
            m_open_repeat.pop_back();
        }
    }
    if (out.end_repeat_unmatched && out.prepared.view().starts_with("END REPEAT"))
        warn(line, "END REPEAT without an open REPEAT: the line runs as a statement, and its END ends the "
                   "program");
}

void Checker::check_jumps()
{
    for (const JumpUse& jump : m_jumps) {
        if (jump.target.empty()) {
            warn(jump.line, "GOTO without a target is dropped");
            continue;
        }
        const LabelDef* exact = nullptr;
        const LabelDef* later = nullptr;
        for (const LabelDef& label : m_labels) {
            if (label.name == jump.target && !exact)
                exact = &label;
            if (label.line > jump.line && !later && label.name.find(jump.target) != std::string::npos)
                later = &label;
        }
        if (jump.slot >= 0) {
            const LabelDef& found = m_labels[static_cast<std::size_t>(jump.slot)];
            if (found.name != jump.target) {
                std::string text = "GOTO " + jump.target + " jumps to " + found.name + " (line " +
                                   std::to_string(found.line) +
                                   "), the first earlier label whose name contains " + jump.target;
                if (exact)
                    text += ", not to " + exact->name + " (line " + std::to_string(exact->line) + ")";
                warn(jump.line, text);
            } else if (found.line < jump.line) {
                m_store.repeats(found.line, jump.line);
            }
            continue;
        }
        if (later)
            warn(jump.line, "GOTO " + jump.target + ": the label " + later->name +
                                " is defined later (line " + std::to_string(later->line) +
                                "); a jump finds only earlier labels, so this one is dropped");
        else
            warn(jump.line,
                 "GOTO " + jump.target + ": no label contains " + jump.target + "; the jump is dropped");
    }
}

void Checker::check_line(std::int32_t line, const SourceLine& source_line)
{
    if (source_line.length > static_cast<std::size_t>(ShortText::Capacity))
        warn(line, "the line is " + std::to_string(source_line.length) +
                       " characters long: only the first 255 are read");
    LineOutcome out = RunLineRules(m_rules, source_line.text, m_evaluate);
    if (out.blank)
        return;
    check_rules(line, out);
    if (out.loop_head) {
        if (!out.loop_variable.empty()) {
            ShortText name = out.loop_variable;
            RemoveBlanks(name);
            m_store.create(to_string(name), line);
        }
        m_store.create("INDEX", line, NameKind::Runtime);
    }
    if (out.repeat_head) {
        m_store.create("REPINDEX", line, NameKind::Runtime);
        if (out.repeat_depth == 0)
            m_store.create("QUIT[0]", line, NameKind::Runtime);
    }
    if (out.statement)
        analyse_statement(out.statement_text, line);
}

std::vector<Warning> Checker::finish()
{
    for (const OpenFor& open : m_open_for)
        warn(open.line, "this FOR is never closed by a NEXT");
    for (std::int32_t open : m_open_repeat)
        warn(open, "this REPEAT is never closed by an END REPEAT");
    check_jumps();
    std::vector<Warning> store = m_store.check();
    m_warnings.insert(m_warnings.end(), std::make_move_iterator(store.begin()),
                      std::make_move_iterator(store.end()));
    std::stable_sort(m_warnings.begin(), m_warnings.end(),
                     [](const Warning& a, const Warning& b) { return a.line < b.line; });
    return std::move(m_warnings);
}

} // namespace

CheckResult CheckSource(SourceReader& reader, const BoundEvaluator& evaluate)
{
    CheckResult result;
    Checker checker(evaluate);
    SourceLine line;
    while (reader.next(line)) {
        if (result.line_count == INT32_MAX)
            continue; // counts beyond the 32-bit range are refused all the same
        if (++result.line_count > MaxSourceLines)
            result.too_long = true;
        else
            checker.check_line(result.line_count, line);
    }
    if (!result.too_long)
        result.warnings = checker.finish();
    return result;
}

CheckResult CheckSource(SourceReader& reader)
{
    BoundEvaluator evaluate = [](const ShortText& text) { return EvaluateBoundIsolated(text); };
    return CheckSource(reader, evaluate);
}

std::vector<Warning> CheckSource(std::string_view source)
{
    SourceReader reader(source);
    return CheckSource(reader).warnings;
}

} // namespace orvan::check
