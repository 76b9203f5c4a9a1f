#include "call_site_lines.h"

#include "../interp/execute_command.h"
#include "../interp/prepared_lines.h"
#include "../interp/statement_plans.h"
#include "../platform/read_only_image.h"

#include <array>
#include <bit>
#include <cstdint>

namespace orvan {
namespace {

static_assert(std::has_single_bit(static_cast<unsigned>(LineSiteEntries)));

// One call site: the address of its literal and the link to the literal's prepared line.
struct LineSite {
    const ShortText* at = nullptr;
    PreparedLink link;
};

constinit std::array<LineSite, LineSiteEntries> sites{};

// Literals lie side by side: the multiplication spreads neighbours over the table.
std::size_t entry_of(const ShortText* at)
{
    constexpr int Shift = 64 - std::countr_zero(static_cast<unsigned>(LineSiteEntries));
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(at) * 0x9E3779B97F4A7C15ull) >> Shift);
}

} // namespace

void ExecuteCommandAtSite(const ShortText& line)
{
    if (!StatementPlansOn) {
        ExecuteCommand(line);
        return;
    }
    LineSite& site = sites[entry_of(&line)];
    if (site.at != &line) {
        // Only a text that cannot change may keep a link: the link leads to one line.
        if (!platform::in_read_only_image(&line, static_cast<std::size_t>(line.length()) + 1)) {
            ExecuteCommand(line);
            return;
        }
        site.at = &line;
        site.link = PreparedLink{};
    }
    ExecuteLinkedLine(line, site.link);
}

void ResetLineSites()
{
    sites.fill(LineSite{});
}

} // namespace orvan
