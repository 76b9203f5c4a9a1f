#include "execute_command.h"

#include "../base/error_state.h"
#include "../base/executing_place.h"
#include "../console/console_state.h"
#include "../platform/console.h"
#include "../platform/ended_input.h"
#include "../platform/keyboard.h"
#include "../vars/variable_store.h"
#include "prepared_lines.h"
#include "scanner.h"
#include "statement_plans.h"
#include "statement_table.h"

#include <array>

namespace orvan {

constinit CommandCall* ActiveCall = nullptr;
constinit int CommandDepth = 0;

namespace {

struct Keyword {
    std::string_view word;
    void (*run)();
};

// The keywords of one group of the statement table, in table order (the order of tests).
template <StatementGroup Group> constexpr auto keywords_of()
{
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const StatementRow& row : StatementTable)
            n += row.group == Group ? 1 : 0;
        return n;
    }();
    static_assert(count <= 32, "a keyword group holds at most 32 keywords: its masks are 32 bits");
    std::array<Keyword, count> keywords{};
    std::size_t i = 0;
    for (const StatementRow& row : StatementTable)
        if (row.group == Group)
            keywords[i++] = Keyword{row.word, row.run};
    return keywords;
}

// Tried in this order; the first match runs, and at most one of this group per pass.
constexpr auto FirstGroup = keywords_of<StatementGroup::First>();
// Each is tested, in this order, on the current word as the first group left it.
constexpr auto SecondGroup = keywords_of<StatementGroup::Second>();

// The order of tests is the table's: the first group's is the dialect's order of trying, the
// second group's decides which statements a word that a statement leaves behind runs.
template <StatementGroup Group, std::size_t N>
constexpr bool keeps_table_order(const std::array<Keyword, N>& group)
{
    std::size_t i = 0;
    for (const StatementRow& row : StatementTable)
        if (row.group == Group && (i >= N || group[i++].word != row.word))
            return false;
    return i == N;
}
static_assert(keeps_table_order<StatementGroup::First>(FirstGroup));
static_assert(keeps_table_order<StatementGroup::Second>(SecondGroup));

// For every first character, the keywords of each group that begin with it, as bit masks in
// table order: a skipped word is compared with at most the few keywords of its letter.
template <std::size_t N>
constexpr std::array<std::uint32_t, 256> keywords_by_start(const std::array<Keyword, N>& group)
{
    std::array<std::uint32_t, 256> masks{};
    for (std::size_t i = 0; i < N; ++i)
        masks[static_cast<unsigned char>(group[i].word[0])] |= 1u << i;
    return masks;
}
constexpr auto FirstGroupByStart = keywords_by_start(FirstGroup);
constexpr auto SecondGroupByStart = keywords_by_start(SecondGroup);

// INKEY$ and KEYPRESSED are saved in every pass; their slots are remembered per store.
struct PollVariable {
    std::string_view name;
    RememberedSlot slot;
};
constinit PollVariable inkey_variable{"INKEY$", {}};
constinit PollVariable keypressed_variable{"KEYPRESSED", {}};

// Whether the slot holds exactly the one character c.
bool holds_character(const PollVariable& variable, char c)
{
    const ShortText* stored = RememberedValue(variable.slot);
    return stored && stored->length() == 1 && (*stored)[0] == c;
}

// The slots of both once a save found both in the store of epoch: what the inline check
// reads. A store emptied since has another epoch, so the check goes out of line and the
// saves there find the slots again. (The first epoch is one no store reaches before it was
// emptied 2^32 times.)
struct PollSlots {
    std::uint32_t epoch = ~std::uint32_t{0};
    std::int16_t inkey = 0;
    std::int16_t keypressed = 0;
};
constinit PollSlots poll_slots{};

// A save of the text the slot already holds leaves the store as it was, so the common pass
// (no key waiting, the same key as before) writes nothing: both slots are looked at inline,
// and only a pass that changes one saves. With plans off every pass saves both, the reference
// this is held to.
void save_poll_results(char key, char pressed)
{
    if (!StatementPlansOn || !holds_character(inkey_variable, key))
        SaveVariable(inkey_variable.slot, inkey_variable.name, std::string_view(&key, 1));
    if (!StatementPlansOn || !holds_character(keypressed_variable, pressed))
        SaveVariable(keypressed_variable.slot, keypressed_variable.name, std::string_view(&pressed, 1));
    if (HoldsSlot(inkey_variable.slot) && HoldsSlot(keypressed_variable.slot))
        poll_slots = {StoreEpoch, inkey_variable.slot.slot, keypressed_variable.slot.slot};
}

// Whether both slots hold exactly their one character, read straight from the store's texts:
// no call in the common pass. Slots not found together in this store, or one whose number has
// no text yet, answer no, and the save out of line looks at them through their written texts.
[[gnu::always_inline]] inline bool poll_slots_hold(char key, char pressed)
{
    if (poll_slots.epoch != StoreEpoch)
        return false;
    const auto inkey_slot = static_cast<std::size_t>(poll_slots.inkey);
    const auto keypressed_slot = static_cast<std::size_t>(poll_slots.keypressed);
    static_assert(static_cast<int>(UnwrittenForm::None) == 0);
    if ((static_cast<unsigned>(UnwrittenForms[inkey_slot]) |
         static_cast<unsigned>(UnwrittenForms[keypressed_slot])) != 0)
        return false;
    return ValueTexts[inkey_slot].is_character(key) && ValueTexts[keypressed_slot].is_character(pressed);
}

[[gnu::always_inline]] inline void store_poll_result(char key, bool key_was_read)
{
    const char pressed = key_was_read ? '1' : '0';
    if (StatementPlansOn && poll_slots_hold(key, pressed))
        return;
    save_poll_results(key, pressed);
}

// The keyword of the first group that is word.
constexpr std::int8_t first_group_index(std::string_view word)
{
    for (std::size_t i = 0; i < FirstGroup.size(); ++i)
        if (FirstGroup[i].word == word)
            return static_cast<std::int8_t>(i);
    return NoKeyword;
}
constexpr std::int8_t LetKeyword = first_group_index("LET");
constexpr std::int8_t IfKeyword = first_group_index("IF");
static_assert(LetKeyword != NoKeyword && IfKeyword != NoKeyword);
// A line run from its plans skips the second group's tests on its first word: none of them can
// match LET or IF.
static_assert(SecondGroupByStart['L'] == 0 && SecondGroupByStart['I'] == 0);

// Keywords are short: a plain loop beats a call to memcmp for every word of equal length.
bool is_keyword(const ShortText& word, std::string_view keyword)
{
    if (word.length() != static_cast<int>(keyword.size()))
        return false;
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (word[static_cast<int>(i)] != keyword[i])
            return false;
    return true;
}

// The keyword of the first group the word is, or NoKeyword.
std::int8_t first_group_keyword(const ShortText& word)
{
    for (std::uint32_t candidates = FirstGroupByStart[static_cast<unsigned char>(word[0])]; candidates != 0;
         candidates &= candidates - 1) {
        auto i = static_cast<std::int8_t>(__builtin_ctz(candidates));
        if (is_keyword(word, FirstGroup[static_cast<std::size_t>(i)].word))
            return i;
    }
    return NoKeyword;
}

void run_first_group(std::int8_t keyword)
{
    if (keyword != NoKeyword)
        FirstGroup[static_cast<std::size_t>(keyword)].run();
}

// The first word of a prepared line is always the same word: its keyword is looked up the
// first time the line runs and kept with the entry.
std::int8_t first_word_keyword(const PreparedEntry& entry, const ShortText& word)
{
    if (entry.first_keyword == UnknownKeyword)
        entry.first_keyword = first_group_keyword(word);
    return entry.first_keyword;
}

// Each test is made on the current word as it stands after the tests before it.
// Tests whose keyword cannot begin with the word's first character are passed over at once;
// the candidates are taken again from the word after every test, since a statement that runs
// may change it.
[[gnu::always_inline]] inline void run_second_group(CommandCall& call)
{
    for (std::size_t from = 0; from < SecondGroup.size();) {
        if (call.line_ended || call.current_word.empty())
            return;
        std::uint32_t candidates =
            SecondGroupByStart[static_cast<unsigned char>(call.current_word[0])] >> from;
        if (candidates == 0)
            return;
        std::size_t i = from + static_cast<std::size_t>(__builtin_ctz(candidates));
        if (is_keyword(call.current_word, SecondGroup[i].word))
            SecondGroup[i].run();
        from = i + 1;
    }
}

// Restores the enclosing call (and the error place) however this one ends.
class CallScope {
  public:
    CallScope(CommandCall& call, const ShortText& line)
        : m_outer(ActiveCall), m_outer_place(CurrentPlace.statement)
    {
        ActiveCall = &call;
        if (CommandDepth == 0)
            SetExecutingStatement(&line);
        ++CommandDepth;
    }
    ~CallScope()
    {
        --CommandDepth;
        ActiveCall = m_outer;
        SetExecutingStatement(m_outer_place);
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

  private:
    CommandCall* m_outer;
    const ShortText* m_outer_place;
};

} // namespace

void ResetStatementNesting()
{
    ActiveCall = nullptr;
    CommandDepth = 0;
}

void EndLine()
{
    if (ActiveCall)
        ActiveCall->line_ended = true;
}

void StatementError(std::string_view message)
{
    RecordError(message);
    EndLine();
}

namespace {

// The start of every pass: the cursor recorded, the keyboard polled into the call and the
// results saved in INKEY$ and KEYPRESSED.
[[gnu::always_inline]] inline void poll_keyboard(CommandCall& call)
{
    RecordCursor();
    if (platform::key_waiting()) {
        call.key_was_read = true;
        call.last_key = static_cast<char>(platform::read_key());
    } else {
        call.key_was_read = false;
    }
    store_poll_result(call.last_key, call.key_was_read);
}

// The statements of one pass on the current word, and the next word; false when the line
// ended.
[[gnu::always_inline]] inline bool run_pass(CommandCall& call, std::int8_t& keyword)
{
    run_first_group(keyword);
    if (call.line_ended)
        return false;
    run_second_group(call);
    if (call.line_ended)
        return false;
    GetWordInto(call.current_word);
    keyword = call.current_word.empty() ? NoKeyword : first_group_keyword(call.current_word);
    return true;
}

// The scan of the line started and its first word taken, with its keyword; with plans off
// scanned and looked up as every other word is, the reference the kept ones are held to.
std::int8_t start_line(const PreparedEntry& prepared, CommandCall& call)
{
    if (StatementPlansOn) {
        StartPreparedLine(prepared, call.current_word);
        return call.current_word.empty() ? NoKeyword : first_word_keyword(prepared, call.current_word);
    }
    StartPreparedScan(prepared);
    GetWordInto(call.current_word);
    return call.current_word.empty() ? NoKeyword : first_group_keyword(call.current_word);
}

// The first pass of a line whose first word is LET or IF, from the plans of its statement
// when they hold: the same poll, then the statement without the line's text put into the
// scanner. False when the line must take the word loop, its first pass polled already.
bool first_pass_from_plans(const PreparedEntry& prepared, CommandCall& call)
{
    poll_keyboard(call);
    if (prepared.first_keyword == LetKeyword)
        return LetLineFromPlans(prepared);
    return IfLineFromPlans(prepared);
}

// The line's entry comes from the cache by the line's text, or through the link a caller
// keeps beside the line (link not null).
void execute_line(const ShortText& line, PreparedLink* link)
{
    if (CommandDepth >= MaxCommandDepth) [[unlikely]] {
        RecordError(
            "Statements nested more than 1000 levels deep through IF or RUN; the nested line was not run");
        return;
    }
    CommandCall call;
    CallScope scope(call, line);
    const PreparedEntry& prepared = link ? PreparedLine(line, *link) : PreparedLine(line);
    call.prepared = &prepared;
    // A line that looks at the keyboard while no key can ever come may be a loop waiting for
    // one; the stream display's input counts such lines.
    if (prepared.names_keyboard) [[unlikely]]
        platform::keyboard_line_runs(prepared.line_key);
    // A line without words makes no pass: all it leaves is the scanner used up, and an
    // enclosing line reads on to nothing whatever text the scanner holds.
    if (StatementPlansOn && prepared.first_word_length == 0) {
        UseUpWords();
        return;
    }
    std::int8_t keyword = NoKeyword;
    if (StatementPlansOn && (prepared.first_keyword == LetKeyword || prepared.first_keyword == IfKeyword)) {
        if (first_pass_from_plans(prepared, call)) {
            // LET used the line up; after IF the line reads on where the nested line left the
            // scanner, as it does after IF's own pass.
            // A scanner used up (the usual end of the nested line) gives the empty word.
            if (prepared.first_keyword == LetKeyword || call.line_ended || ScanPos > CurrentLine.length())
                return;
            GetWordInto(call.current_word);
            if (call.current_word.empty())
                return;
            keyword = first_group_keyword(call.current_word);
        } else {
            keyword = start_line(prepared, call);
            if (!run_pass(call, keyword))
                return;
        }
    } else {
        keyword = start_line(prepared, call);
    }
    while (!call.current_word.empty()) {
        poll_keyboard(call);
        if (!run_pass(call, keyword))
            return;
    }
}

} // namespace

void ExecuteCommand(const ShortText& line)
{
    execute_line(line, nullptr);
}

void ExecuteLinkedLine(const ShortText& line, PreparedLink& link)
{
    execute_line(line, &link);
}

} // namespace orvan
