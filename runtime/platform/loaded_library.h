#pragma once
// Libraries that only some displays need (ncursesw for the terminal, libpng for screenshots)
// are loaded with dlopen when first wanted, not with every program: loading them cost each
// program, on the stream as well, more than half a million instructions at start-up.

#include <dlfcn.h>

#include <string>

namespace orvan::platform {

// Opens a system library by its file name (searched as the dynamic loader searches for a
// program's own libraries), or returns nullptr with the reason in why_not.
[[nodiscard]] inline void* open_library(const char* file_name, std::string& why_not)
{
    void* library = dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* message = dlerror();
        why_not = message ? message : std::string(file_name) + " could not be loaded";
    }
    return library;
}

// Looks up a function or variable of an open library; false with the reason in why_not when it
// has none of that name.
template <typename Pointer>
bool find_symbol(void* library, const char* name, Pointer& pointer, std::string& why_not)
{
    pointer = reinterpret_cast<Pointer>(dlsym(library, name));
    if (!pointer)
        why_not = std::string("the library has no ") + name;
    return pointer != nullptr;
}

} // namespace orvan::platform
