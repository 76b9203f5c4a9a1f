#pragma once
// A fresh folder under the system's temporary folder that is the current directory while the
// object lives; the old current directory comes back and the folder is removed at its end.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace orvan::testing {

class ScratchFolder {
  public:
    explicit ScratchFolder(std::string_view stem)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::filesystem::filesystem_error("mkdtemp", pattern,
                                                    std::error_code(errno, std::generic_category()));
        path = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;

  private:
    std::filesystem::path previous;
};

} // namespace orvan::testing
