#pragma once
// The 48 numbered text-file slots of the file statements.

#include "../platform/dos_files.h"

#include <array>

namespace orvan {

inline constexpr int FileSlotCount = 48; // numbered 0 to 47

// 'C' closed, 'R' open for reading, 'W' open for writing.
extern std::array<char, FileSlotCount> FileState;
// The file bound to each slot; open exactly when its state is not 'C'.
extern std::array<platform::TextFile, FileSlotCount> FileSlots;

// Closes every open slot (written lines reach the disk) and marks all of them closed. Runs at
// every end of the program (its last statement, STOP and END, a run-time error), so no
// written line is lost, and in InitRuntime.
void CloseAllFileSlots();

// Writes the buffered lines of every slot open for writing; the slots stay open.
void FlushFileSlots();

} // namespace orvan
