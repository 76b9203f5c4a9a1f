// Finds and loads the window module, liborvanwindow.so (see window_display.h).
//
// Loading a module runs its code, so the module is looked for only at absolute places that
// belong to the program itself: the folder of the running executable's real path, the folder
// of the runtime library's real path when the runtime is a shared library, ../lib from each,
// the installation's module folder as seen from each (../lib/orvan from a command in bin,
// orvan from the runtime library in lib), and the install folder. Nothing is taken relative to the current
// folder, and no folder of the build that made the executable is kept in it (such a folder can be deleted and
// made again by anyone).

#include "window_display.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <string_view>
#include <vector>

// The install folder of the module and the way to it from the folders of the commands and of
// the runtime library, given by the build; builds that know of no installation (the fuzz
// build) leave them empty.
#ifndef ORVAN_INSTALL_MODULE_DIR
#define ORVAN_INSTALL_MODULE_DIR ""
#endif
#ifndef ORVAN_BIN_TO_MODULE_DIR
#define ORVAN_BIN_TO_MODULE_DIR ""
#endif
#ifndef ORVAN_LIB_TO_MODULE_DIR
#define ORVAN_LIB_TO_MODULE_DIR ""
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

// The folder of an absolute path ("/" for a file at the root).
std::string folder_of(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The real, absolute path of a file, or "" when the path is not absolute or cannot be
// resolved. A relative path is refused rather than resolved against the current folder.
std::string real_absolute_path(const char* path)
{
    if (!path || path[0] != '/')
        return {};
    char resolved[PATH_MAX];
    if (!realpath(path, resolved))
        return {};
    return resolved;
}

bool try_load(const std::string& path)
{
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

// The folders the module may be in, in the order they are tried, each absolute and each once.
std::vector<std::string> module_folders()
{
    std::vector<std::string> folders;
    auto add = [&folders](const std::string& folder) {
        if (folder.empty() || folder[0] != '/')
            return;
        for (const std::string& known : folders)
            if (known == folder)
                return;
        folders.push_back(folder);
    };
    auto add_with_lib = [&add](const std::string& file) {
        if (file.empty())
            return;
        std::string folder = folder_of(file);
        add(folder);
        add(real_absolute_path((folder + "/../lib").c_str()));
        for (std::string_view to_module : {ORVAN_BIN_TO_MODULE_DIR, ORVAN_LIB_TO_MODULE_DIR})
            if (!to_module.empty())
                add(real_absolute_path((folder + "/" + std::string(to_module)).c_str()));
    };
    add_with_lib(real_absolute_path("/proc/self/exe"));
    // The object that holds the runtime: the executable again, or liborvanrt.so, whose name
    // the dynamic loader gives as the path it opened.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&module_folders), &info) != 0)
        add_with_lib(real_absolute_path(info.dli_fname));
    add(ORVAN_INSTALL_MODULE_DIR);
    return folders;
}

// Loads the module, or says in `reason` why it cannot be.
bool load_module(std::string& reason)
{
    if (module.handle)
        return true;
    if (const char* named = std::getenv("ORVAN_WINDOW_MODULE"); named && *named) {
        if (named[0] != '/') {
            reason = "ORVAN_WINDOW_MODULE must name the window module by an absolute path, not '" +
                     std::string(named) + "'";
            return false;
        }
        if (try_load(named))
            return true;
    } else {
        std::string name(ModuleName);
        for (const std::string& folder : module_folders())
            if (try_load(folder == "/" ? "/" + name : folder + "/" + name))
                return true;
    }
    reason =
        "the window module " + std::string(ModuleName) + " was not found (looked in " + module.tried + ")";
    return false;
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
    if (!load_module(reason))
        return nullptr;
    return module.open(&reason);
}

double window_tone_start_ms()
{
    return module.tone_start ? module.tone_start() : -1.0;
}

} // namespace orvan::platform
