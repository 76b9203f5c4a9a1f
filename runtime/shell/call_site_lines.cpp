#include "call_site_lines.h"

#include "../interp/execute_command.h"
#include "../interp/prepared_lines.h"
#include "../interp/statement_plans.h"
#include "../platform/read_only_image.h"
#include "call_site_entry.h"

#include <array>

namespace orvan {
namespace {

// One call site: the address of its literal and the link to the literal's prepared line.
struct LineSite {
    const ShortText* at = nullptr;
    PreparedLink link;
};

constinit std::array<LineSite, LineSiteEntries> sites{};

} // namespace

void ExecuteCommandAtSite(const ShortText& line)
{
    if (!StatementPlansOn) {
        ExecuteCommand(line);
        return;
    }
    LineSite& site = sites[CallSiteEntry<LineSiteEntries>(&line)];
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
