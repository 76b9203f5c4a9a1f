// Screenshots in a web page: the page's canvas is the picture, and a page writes no PNG
// files, so a screenshot asked for fails with the reason.

#include "../screenshot.h"

namespace orvan::platform {

bool write_screenshot(const std::string&, std::string& error)
{
    error = "a web page writes no PNG files; its canvas shows the screen";
    return false;
}

} // namespace orvan::platform
