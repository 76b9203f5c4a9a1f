#include "executing_place.h"

namespace orvan {

constinit ExecutingPlace CurrentPlace{};

void SetExecutingStatement(const ShortText* statement)
{
    CurrentPlace.statement = statement;
}

void SetExecutingLine(std::int32_t source_line)
{
    CurrentPlace.source_line = source_line;
}

void ResetExecutingPlace()
{
    CurrentPlace = ExecutingPlace{};
}

} // namespace orvan
