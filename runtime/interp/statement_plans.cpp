/*
 * Settles the plan switch from an option and the environment.
 */
#include "statement_plans.h"

#include <cstdlib>
#include <cstring>

namespace orvan {

constinit bool StatementPlansOn = true;

void ChooseStatementPlans(bool plans_off)
{
    // Null when unset; a value such as "00" leaves plans on.
    const char* env = std::getenv("ORVAN_PLANS");
    StatementPlansOn = !plans_off && !(env && std::strcmp(env, "0") == 0);
}

} // namespace orvan
