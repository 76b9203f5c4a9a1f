// Finds and loads the window module, liborvanwindow.so (see window_display.h).

#include "window_display.h"

#include <cstdlib>
#include <dlfcn.h>
#include <string_view>

// The build and install folders of the module, given by the build; builds that know of no
// such folders (the fuzz build) leave them empty.
#ifndef ORVAN_BUILD_LIBRARY_DIR
#define ORVAN_BUILD_LIBRARY_DIR ""
#endif
#ifndef ORVAN_INSTALL_LIBRARY_DIR
#define ORVAN_INSTALL_LIBRARY_DIR ""
#endif

namespace orvan::platform {
namespace {

constexpr std::string_view ModuleName = "liborvanwindow.so";

using OpenWindow = Display* (*)(std::string*);
using ToneStart = double (*)();

struct WindowModule {
    void* handle = nullptr;
    OpenWindow open = nullptr;
    ToneStart tone_start = nullptr;
    std::string tried; // the places looked in, for the message when none holds the module
};
WindowModule module;

std::string folder_of(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool try_load(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return false;
    std::string path = folder.back() == '/' ? folder + name : folder + "/" + name;
    module.tried += module.tried.empty() ? path : ", " + path;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    auto open = reinterpret_cast<OpenWindow>(dlsym(handle, "orvan_open_window_display"));
    auto tone_start = reinterpret_cast<ToneStart>(dlsym(handle, "orvan_window_tone_start_ms"));
    if (!open || !tone_start) {
        dlclose(handle);
        return false;
    }
    module = {handle, open, tone_start, module.tried};
    return true;
}

bool load_module()
{
    if (module.handle)
        return true;
    if (const char* named = std::getenv("ORVAN_WINDOW_MODULE"); named && *named) {
        std::string file(named);
        return try_load(folder_of(file), file.substr(file.rfind('/') + 1));
    }
    // Beside the object that holds the runtime: the executable, or liborvanrt.so.
    Dl_info info{};
    std::string here;
    if (dladdr(reinterpret_cast<void*>(&load_module), &info) != 0 && info.dli_fname)
        here = folder_of(info.dli_fname);
    std::string name(ModuleName);
    return try_load(here, name) || (!here.empty() && try_load(here + "/../lib", name)) ||
           try_load(ORVAN_BUILD_LIBRARY_DIR, name) || try_load(ORVAN_INSTALL_LIBRARY_DIR, name);
}

} // namespace

bool window_display_possible()
{
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

Display* open_window_display(std::string& reason)
{
    if (!load_module()) {
        reason = "the window module " + std::string(ModuleName) + " was not found (looked in " +
                 module.tried + ")";
        return nullptr;
    }
    return module.open(&reason);
}

double window_tone_start_ms()
{
    return module.tone_start ? module.tone_start() : -1.0;
}

} // namespace orvan::platform
