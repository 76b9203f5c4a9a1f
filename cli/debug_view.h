#pragma once
// What a debugger shows of a stopped program, read through the store's and the evaluator's own
// interfaces and leaving the program as it was: the store's entries in the order of creation,
// an expression evaluated as PRINT evaluates it, a condition decided as IF decides it, and the
// open file slots.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvan {

struct StoreEntry {
    std::string name;
    bool is_string = false;
    std::string value; // as Shown below
};
[[nodiscard]] std::vector<StoreEntry> StoreEntries();

// A value as the debugger writes it: a number as PRINT lays it out, without its padding; a
// string between double quotes, the bytes outside 32..126 and the backslash as \xHH.
[[nodiscard]] std::string ShownString(std::string_view text);
[[nodiscard]] std::string ShownNumber(std::string_view stored);
// The value the store gives for the name (the default of its kind when it has none), shown.
[[nodiscard]] std::string ShownStoreValue(const std::string& name);

struct Evaluation {
    bool ok = false;
    bool is_string = false;
    std::string value; // shown; on failure the reason
};

// The expression with its letters upper-cased and its words joined outside quotes, then
// evaluated as PRINT does. The random generator and the error state are put back afterwards,
// an arithmetic fault is a failure here, not the program's end, and a report of the evaluator
// (a malformed expression) is the failure's reason instead of a message on the program's screen.
[[nodiscard]] Evaluation EvaluateAsProgram(std::string_view expression);

// The condition decided as IF decides it, with the same guards. False after a fault or an
// error the evaluation recorded, with the reason in error.
[[nodiscard]] bool ConditionHoldsNow(std::string_view condition, std::string& error);

// A store name as the program's statements save it: blanks removed, upper-cased outside quotes.
[[nodiscard]] std::string StoreName(std::string_view name);

struct OpenSlot {
    int slot = 0;
    bool writing = false;
    std::string path; // the file's path on the host, empty when it cannot be told
};
[[nodiscard]] std::vector<OpenSlot> OpenFileSlots();

} // namespace orvan
