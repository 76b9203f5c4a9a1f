// PRINT: up to five items separated by ";", each written by PrintValue, then a line end.

#include "../console/console_state.h"
#include "../platform/console.h"
#include "execute_command.h"
#include "scanner.h"
#include "statement_table.h"
#include "value_output.h"

#include <array>

namespace orvan {

namespace {

constexpr int MaxPrintItems = 5;

} // namespace

void PrintStatement()
{
    // Every item runs to the next word ";", which is taken and never part of an item; after
    // the fifth, the rest of the line is left to the word loop.
    std::array<ShortText, MaxPrintItems> items;
    int count = 0;
    bool more = true;
    while (more && count < MaxPrintItems)
        items[static_cast<std::size_t>(count++)] = JoinWordsUpTo(";", more);

    if (items[0].empty()) {
        // An empty first item prints an empty line, whatever follows it.
        platform::set_direct_video(false);
        RecordCursor();
        platform::write_line_end();
        RecordCursor();
        return;
    }
    PrintValue(items[0]);
    for (int i = 1; i < count; ++i)
        if (!items[static_cast<std::size_t>(i)].empty())
            PrintValue(items[static_cast<std::size_t>(i)]);
    platform::write_line_end();
    RecordCursor();
}

} // namespace orvan
