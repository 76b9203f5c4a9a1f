#pragma once
// The place a run-time error names: the statement being executed and, when the caller knows
// it, its source line. ExecuteCommand records the outermost statement; runners set the line.
// Only the functions here write it.

#include "short_text.h"

#include <cstdint>

namespace orvan {

struct ExecutingPlace {
    const ShortText* statement = nullptr;
    std::int32_t source_line = 0;
};
extern ExecutingPlace CurrentPlace;

void SetExecutingStatement(const ShortText* statement);
void SetExecutingLine(std::int32_t source_line);

// Neither a statement nor a line: the place reads as the start-up.
void ResetExecutingPlace();

} // namespace orvan
