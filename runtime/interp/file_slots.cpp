/*
 * Pairs a state letter with a file by slot index, and sweeps the slots to close or flush them.
 */
#include "file_slots.h"

namespace orvan {

// Zeroed chars would match no state letter, so the fill starts each slot as closed.
constinit std::array<char, FileSlotCount> FileState = [] {
    std::array<char, FileSlotCount> state{};
    state.fill('C');
    return state;
}();
constinit std::array<platform::TextFile, FileSlotCount> FileSlots{};

void CloseAllFileSlots()
{
    for (std::size_t slot = 0; slot < FileSlots.size(); ++slot) {
        FileSlots[slot].close();
        FileState[slot] = 'C';
    }
}

void FlushFileSlots()
{
    for (std::size_t slot = 0; slot < FileSlots.size(); ++slot)
        if (FileState[slot] == 'W')
            FileSlots[slot].flush();
}

} // namespace orvan
