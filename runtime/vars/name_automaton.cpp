#include "name_automaton.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace orvan {

namespace {

// Every state but the start is the end of a name's character; names are at most
// MaxNameLength characters and only MaxVariables of them are ever stored.
constexpr int MaxStates = MaxVariables * MaxNameLength + 1;
// The characters some name holds each have a column of their own; column 0 is every other
// character, which leads back to the start from every state.
constexpr int MaxColumns = 256;
// A step not worked out yet: the steps that do not follow a name are worked out the first
// time they are taken, so that building the automaton costs about a step for each character
// of the names rather than one for every column of every state. Its four bytes are equal, so
// that a row is marked with one memset.
constexpr unsigned char UnresolvedByte = 0x80;
constexpr std::int32_t Unresolved = static_cast<std::int32_t>(0x80808080u);
static_assert(Unresolved < -(MaxStates << 8), "no step is unresolved by its value");

// The states' rows of steps lie `stride` entries apart, a power of two at least the number of
// columns, so that a row's state is its offset shifted right. A step is the offset of the row
// it leads to, negative when that state ends some name. The start's row is at offset 0.
// Everything starts as zeros, so that the 3.5 MB of the largest automaton lie in memory that
// is not part of the executable and only the part in use is ever touched.
struct NameAutomaton {
    bool built = false;
    std::uint32_t epoch = 0;
    int last_slot = 0; // the highest slot whose name is in the automaton, once built
    int columns = 0;
    int shift = 0; // stride = 1 << shift
    int states = 0;
    std::size_t words_used = 0; // the words of a SlotSet that can hold a stored slot
    std::array<std::uint8_t, 256> column_of{};
    std::array<bool, 256> leaves_start{}; // the character begins a name
    std::array<std::int32_t, MaxStates * MaxColumns> steps{};
    // For each state: the slots whose names end there (its own name's and those of the names
    // its text ends with), the number of characters it stands for, and the state it falls
    // back to on a character that no name goes on with: the longest beginning of a name that
    // its text ends with, shorter than itself.
    std::array<SlotSet, MaxStates> ending{};
    std::array<std::uint8_t, MaxStates> depth{};
    std::array<std::int16_t, MaxStates> fallback{};
    // Building: the state each state was reached from and the column of that step, and the
    // states in order of depth.
    std::array<std::int16_t, MaxStates> parent{};
    std::array<std::uint8_t, MaxStates> parent_column{};
    std::array<std::int16_t, MaxStates> order{};
};
constinit NameAutomaton automaton{};

bool is_empty(const SlotSet& set)
{
    for (std::uint64_t word : set.words)
        if (word != 0)
            return false;
    return true;
}

// Gives the characters of the stored names their columns, in the order they first appear.
void assign_columns(NameAutomaton& a)
{
    a.column_of = {};
    a.leaves_start = {};
    a.columns = 1;
    for (int slot = 0; slot <= LastVariable; ++slot) {
        const VariableName& name = VariableNames[static_cast<std::size_t>(slot)];
        if (name.length > 0)
            a.leaves_start[static_cast<unsigned char>(name.chars[0])] = true;
        for (int i = 0; i < name.length; ++i) {
            auto c = static_cast<unsigned char>(name.chars[i]);
            if (a.column_of[c] == 0)
                a.column_of[c] = static_cast<std::uint8_t>(a.columns++);
        }
    }
    a.shift = std::countr_zero(std::bit_ceil(static_cast<unsigned>(a.columns)));
}

std::int32_t* row_of(NameAutomaton& a, int state)
{
    return a.steps.data() + (static_cast<std::size_t>(state) << a.shift);
}

int state_of(const NameAutomaton& a, std::int32_t step)
{
    return (step < 0 ? -step : step) >> a.shift;
}

int new_state(NameAutomaton& a, int parent, int column)
{
    int state = a.states++;
    std::memset(row_of(a, state), UnresolvedByte, static_cast<std::size_t>(a.columns) * sizeof(std::int32_t));
    auto at = static_cast<std::size_t>(state);
    a.ending[at] = SlotSet{};
    a.depth[at] = static_cast<std::uint8_t>(parent < 0 ? 0 : a.depth[static_cast<std::size_t>(parent)] + 1);
    a.parent[at] = static_cast<std::int16_t>(parent);
    a.parent_column[at] = static_cast<std::uint8_t>(column);
    return state;
}

// The tree of the names' beginnings: each step that follows a name leads to its next state.
void add_names(NameAutomaton& a)
{
    a.states = 0;
    new_state(a, -1, 0);
    for (int slot = 0; slot <= LastVariable; ++slot) {
        const VariableName& name = VariableNames[static_cast<std::size_t>(slot)];
        if (name.length == 0)
            continue; // an empty name has no occurrences
        int state = 0;
        for (int i = 0; i < name.length; ++i) {
            int column = a.column_of[static_cast<unsigned char>(name.chars[i])];
            std::int32_t& step = row_of(a, state)[column];
            if (step == Unresolved)
                step = new_state(a, state, column) << a.shift;
            state = step >> a.shift;
        }
        // Names longer than the store keeps are cut, so two slots can hold the same name.
        SlotSet& ends = a.ending[static_cast<std::size_t>(state)];
        ends.words[static_cast<std::size_t>(slot >> 6)] |= std::uint64_t{1} << (slot & 63);
    }
}

// The step from a state with a column: the one stored, or else (worked out once and stored)
// the start's for the start, and for any other state the step of the state it falls back to.
std::int32_t resolve(NameAutomaton& a, int state, int column)
{
    std::int32_t& step = row_of(a, state)[column];
    if (step == Unresolved)
        step = state == 0 ? 0 : resolve(a, a.fallback[static_cast<std::size_t>(state)], column);
    return step;
}

// The states in order of depth, then each one's fallback: the state that its parent's
// fallback steps to with its column (for the start's children the start). The names ending at
// the fallback end at the state too. A step is marked as ending names once its state is
// taken, before any step that could be copied from it is worked out: those lead to deeper
// states only.
void add_fallbacks(NameAutomaton& a)
{
    std::array<int, MaxNameLength + 2> first_of_depth{};
    for (int state = 0; state < a.states; ++state)
        ++first_of_depth[a.depth[static_cast<std::size_t>(state)] + 1u];
    for (std::size_t d = 1; d < first_of_depth.size(); ++d)
        first_of_depth[d] += first_of_depth[d - 1];
    for (int state = 0; state < a.states; ++state)
        a.order[static_cast<std::size_t>(first_of_depth[a.depth[static_cast<std::size_t>(state)]]++)] =
            static_cast<std::int16_t>(state);
    for (int taken = 1; taken < a.states; ++taken) {
        auto state = static_cast<std::size_t>(a.order[static_cast<std::size_t>(taken)]);
        int parent = a.parent[state];
        int column = a.parent_column[state];
        int back =
            parent == 0 ? 0 : state_of(a, resolve(a, a.fallback[static_cast<std::size_t>(parent)], column));
        a.fallback[state] = static_cast<std::int16_t>(back);
        const SlotSet& back_ending = a.ending[static_cast<std::size_t>(back)];
        for (std::size_t w = 0; w < SlotWords; ++w)
            a.ending[state].words[w] |= back_ending.words[w];
        if (!is_empty(a.ending[state]))
            row_of(a, parent)[column] = -(static_cast<std::int32_t>(state) << a.shift);
    }
}

void add_ending(const NameAutomaton& a, std::ptrdiff_t offset, const SlotSet& wanted, SlotSet& found)
{
    const SlotSet& ends = a.ending[static_cast<std::size_t>(offset >> a.shift)];
    for (std::size_t w = 0; w < a.words_used; ++w)
        found.words[w] |= ends.words[w] & wanted.words[w];
}

[[gnu::noinline]] void build_automaton()
{
    NameAutomaton& a = automaton;
    assign_columns(a);
    add_names(a);
    add_fallbacks(a);
    a.built = true;
    a.epoch = StoreEpoch;
    a.last_slot = LastVariable;
    a.words_used = static_cast<std::size_t>(LastVariable + 64) / 64;
}

} // namespace

void RefreshNameAutomaton()
{
    const NameAutomaton& a = automaton;
    if (!a.built || a.epoch != StoreEpoch || a.last_slot != LastVariable) [[unlikely]]
        build_automaton();
}

bool InSomeName(unsigned char c)
{
    return automaton.column_of[c] != 0;
}

void CollectNames(const ShortText& text, int first, int last, const SlotSet& wanted, SlotSet& found)
{
    NameAutomaton& a = automaton;
    const auto* chars = reinterpret_cast<const unsigned char*>(text.data());
    const std::int32_t* const steps = a.steps.data();
    const std::uint8_t* const column_of = a.column_of.data();
    const bool* const leaves_start = a.leaves_start.data();
    const unsigned char* at = chars + first;
    const unsigned char* const end = chars + last + 1; // occurrences must begin before it
    std::ptrdiff_t row = 0;
    // The step from `row` with the character before `at`, where it comes out below one: not
    // worked out yet (then it is), ending names (then they go into `found`), or leading back to
    // the start (zero). All three are rare.
    auto rare_step = [&](std::ptrdiff_t step) {
        if (step == Unresolved)
            step = resolve(a, static_cast<int>(row >> a.shift), column_of[at[-1]]);
        if (step < 0) {
            step = -step;
            add_ending(a, step, wanted, found);
        }
        return step;
    };
    while (true) {
        // At the start, a character that begins no name leaves it there: most characters of
        // numbers cost one look-up (taken four at a time).
        while (end - at >= 4 &&
               !(leaves_start[at[0]] | leaves_start[at[1]] | leaves_start[at[2]] | leaves_start[at[3]]))
            at += 4;
        while (at < end && !leaves_start[*at])
            ++at;
        if (at == end)
            return;
        // Then one step a character, until a step leads back to the start and the next
        // character begins no name.
        do {
            std::ptrdiff_t step = steps[row + column_of[*at++]];
            if (step <= 0) [[unlikely]] {
                if (step != 0)
                    step = rare_step(step); // zero too, for a step back to the start worked out now
                if (step == 0) {
                    row = 0;
                    if (at < end && !leaves_start[*at])
                        break;
                    continue;
                }
            }
            row = step;
        } while (at < end);
        if (row != 0)
            break; // the end reached within the beginning of a name
    }
    // A name begun before `end` may run on after it: go on while the longest beginning of a
    // name that the text ends with began before `end`.
    const unsigned char* const text_end = chars + text.length();
    while (row != 0 && at < text_end) {
        std::ptrdiff_t step = steps[row + column_of[*at++]];
        row = step <= 0 ? rare_step(step) : step;
        if (at - a.depth[static_cast<std::size_t>(row >> a.shift)] >= end)
            return;
    }
}

} // namespace orvan
