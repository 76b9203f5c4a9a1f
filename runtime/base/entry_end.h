#pragma once
// A prompt runs what its user types as entries, one after another, on one runtime. Inside an
// entry every way out of the program (END and STOP, a run-time error, a program that keeps
// asking for input after its input has ended, Ctrl-C) ends the entry alone: instead of running
// the exit handlers and ending the process it throws EndedEntry, which the prompt catches
// around the entry. The display, the files and the store stay as the entry left them; the
// runtime's scopes (the running calls, fault captures) unwind on the way.
//
// Outside an entry, and in every program, nothing here is in force and a way out ends the
// process as it always does.

#include <string>
#include <string_view>

namespace orvan {

struct EndedEntry {
    int code = 0;        // the exit code the program would have ended with
    std::string message; // what it would have written on standard error, no line end; may be empty
};

// While one lives, ways out of the program end the entry. Entries do not nest.
class EntryScope {
  public:
    EntryScope();
    ~EntryScope();
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;
};

[[nodiscard]] bool InsideEntry();

// Throws EndedEntry; only inside an entry.
[[noreturn]] void EndEntry(int code, std::string_view message);

} // namespace orvan
