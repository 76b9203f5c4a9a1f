// Statements allocate nothing on the heap: every global operator new of this test binary is
// counted, and a run of statements must not change the count.

#include "runtime/interp/execute_command.h"
#include "runtime/platform/keyboard.h"
#include "runtime/vars/variable_store.h"
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

namespace {
// Counts requests, not bytes, and never goes down, since the deletes leave it alone. Memory taken
// and given back between two readings therefore still shows as a difference.
std::atomic<long> allocations{0};
}

// Every form of the global operators is replaced, so that memory from one form is never
// returned through another's (the sanitizers check that the pairs match).
namespace {
// Gives null when no memory is left, which the nothrow forms pass on as it is and counted_or_throw
// turns into an exception. An alignment of 0 stands for a form without std::align_val_t and ends
// in malloc.
void* counted_allocation(std::size_t size, std::size_t alignment = 0) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // operator new must give a non-null pointer even for 0 bytes, while malloc(0) may return null,
    // which counted_or_throw would take for exhausted memory.
    size = size ? size : 1;
    // malloc already meets every alignment up to that of max_align_t. aligned_alloc wants a size
    // that is a multiple of the alignment, so 100 bytes at 64 are rounded up to (100 + 63) / 64 *
    // 64 = 128.
    if (alignment > alignof(std::max_align_t))
        return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    return std::malloc(size);
}
void* counted_or_throw(std::size_t size, std::size_t alignment = 0)
{
    if (void* memory = counted_allocation(size, alignment))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return counted_or_throw(size);
}
void* operator new[](std::size_t size)
{
    return counted_or_throw(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return counted_allocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return counted_allocation(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return counted_or_throw(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return counted_or_throw(size, static_cast<std::size_t>(alignment));
}
// free takes memory from malloc and from aligned_alloc alike, and accepts null, so the same body
// serves every form of delete and the size and alignment arguments can be ignored.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}

namespace orvan {
namespace {

using AllocationTest = testing::RuntimeTest;

TEST_F(AllocationTest, StatementsDoNotAllocate)
{
    // Built before the first reading, so that making the texts is outside the count.
    const ShortText lines[] = {
        ShortText("DIM QUIT[23]"), ShortText("FOO BAR BAZ"), ShortText("DIM A[10] : DIM B$[3]"),
        ShortText("RUN C$"),       ShortText("BREAK"),       ShortText("RANDOMIZE"),
    };
    SaveVariable("C$", "DIM C[2]");
    SaveVariable("REPINDEX", "1");
    ExecuteCommand(lines[0]); // first passes create INKEY$ and KEYPRESSED
    long before = allocations.load();
    for (int round = 0; round < 100; ++round) {
        // Inside the counted stretch, so an allocation made by pushing the key would fail the test
        // too.
        platform::push_key('k');
        for (const ShortText& line : lines)
            ExecuteCommand(line);
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

TEST_F(AllocationTest, ValueStatementsDoNotAllocate)
{
    const ShortText lines[] = {
        ShortText("LET TELLER = TELLER+1"),
        ShortText("LET A$ = MID$(\"HELLO\",2,3)"),
        ShortText("LET N[TELLER] = TELLER*2 : LET X = EVAL \"1+2\""),
        ShortText("PRINT TELLER; A$; N[2]; 1/3; LEFT$(A$)"),
        ShortText("IF TELLER > 1 THEN PRINT \"MORE\" ELSE PRINT CHR$(65)"),
        ShortText("IF A$ < \"Z\" THEN LET R = RANDOM"),
    };
    SaveVariable("TELLER", "1");
    for (const ShortText& line : lines)
        ExecuteCommand(line);        // the first passes create the variables
    // The PRINT lines of 100 rounds add to this buffer, and without room reserved beforehand its
    // growth would be counted against the statements.
    display.output.reserve(1 << 20); // the recording display's own buffer
    long before = allocations.load();
    for (int round = 0; round < 100; ++round) {
        // Puts the counter back, so that each round raises it from 1 to 2, writes N[2], which the
        // PRINT line reads, and takes the THEN branch of TELLER > 1. Left to run on, it would name
        // a new element of N in every round.
        SaveVariable("TELLER", "1");
        for (const ShortText& line : lines)
            ExecuteCommand(line);
    }
    EXPECT_EQ(allocations.load() - before, 0);
    // Shows that the PRINT lines did reach the display, so the zero above is not that of
    // statements that did nothing.
    EXPECT_GT(display.output.size(), 0u);
}

TEST_F(AllocationTest, FileAndConsoleStatementsDoNotAllocate)
{
    std::string name = (std::filesystem::temp_directory_path() / "orvan_allocation_test.dat").string();
    SaveVariable("F$", name);
    SaveVariable("S$", "a line of text");
    SaveVariable("V", " 1.5000000000E+00");
    const ShortText lines[] = {
        ShortText("OPEN F$ FOR OUTPUT AS 1"),
        ShortText("WRITE 1, S$"),
        ShortText("WRITE 1, V"),
        ShortText("CLOSE 1"),
        ShortText("OPEN F$ FOR INPUT AS 2"),
        ShortText("READ 2, T$"),
        ShortText("READ 2, W"),
        ShortText("CLOSE 2"),
        ShortText("INK 14 : PAPER 1 : CLS"),
        ShortText("GOTOXY 5, 6"),
        ShortText("READ 48, T$"),
    };
    ExecuteCommand(lines[0]); // first passes create INKEY$ and KEYPRESSED
    // Frees number 1 again, as the first line of every round opens it.
    ExecuteCommand("CLOSE 1");
    // Only the OPEN and CLOSE of number 1 have had a first pass here. T$ and W are first named
    // inside the rounds, so creating them is counted as well.
    long before = allocations.load();
    for (int round = 0; round < 100; ++round)
        for (const ShortText& line : lines)
            ExecuteCommand(line);
    EXPECT_EQ(allocations.load() - before, 0);
    // Comes after the count is compared, because making a path from the name may itself allocate.
    std::filesystem::remove(name);
}

} // namespace
} // namespace orvan
