/*
 * An EntryScope raises one shared flag while it lives; EndEntry throws a copy of the message,
 * which outlives the caller's buffer.
 */
#include "entry_end.h"

namespace orvan {
namespace {

constinit bool inside_entry = false;

} // namespace

EntryScope::EntryScope()
{
    inside_entry = true;
}

EntryScope::~EntryScope()
{
    inside_entry = false;
}

bool InsideEntry()
{
    return inside_entry;
}

void EndEntry(int code, std::string_view message)
{
    throw EndedEntry{code, std::string(message)};
}

} // namespace orvan
