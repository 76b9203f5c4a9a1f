// Runs the C++ constructors of a compiled Pascal program. Free Pascal's C start-up hands the
// C library an empty function where the executable's .init_array belongs, so the constructors
// of the runtime and of the C++ library linked into the program (the standard streams among
// them) would never run. The template calls this first thing. It is linked only into the
// archive for Pascal programs: the array's bounds exist in executables alone, and a C++
// program's constructors have already run.

extern "C" {
using InitFunction = void (*)(int, char**, char**);
extern InitFunction __init_array_start[] __attribute__((visibility("hidden")));
extern InitFunction __init_array_end[] __attribute__((visibility("hidden")));
extern char** environ;
}

namespace {

// Set by a constructor of this file, so the constructors run once even where a start-up does
// run them.
bool constructors_ran = false;
struct ConstructorMark {
    ConstructorMark() { constructors_ran = true; }
};
ConstructorMark mark;

} // namespace

extern "C" [[gnu::visibility("default")]] void orvan_run_program_constructors()
{
    if (constructors_ran)
        return;
    for (InitFunction* run = __init_array_start; run != __init_array_end; ++run)
        (*run)(0, nullptr, environ);
}
