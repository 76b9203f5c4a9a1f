#pragma once
// `orvan web`: one self-contained HTML page that runs a program in a browser. The page is the
// page orvan carries (orvan-web.html, the runtime and the runner built for WebAssembly) with
// the program's source and the files it may read put in as data; nothing is compiled and
// nothing is fetched when the page runs.

#include <string>
#include <vector>

namespace orvan {

struct WebRequest {
    std::string source_path;
    std::string output;             // empty: the source's name with .html for its extension
    std::vector<std::string> files; // files the program finds in its folder, by their names
};

// Returns the exit code; messages go to standard error.
int MakeWebPage(const WebRequest& request);

// The page's name for a source: its path with the extension .html.
[[nodiscard]] std::string PageNameFor(const std::string& source_path);

// The page with its marker replaced by the program's data: a JSON object of base64 texts
// (the names and the bytes of the source and of each file), which no text of a source or a
// file can turn into markup. False when the page has no marker.
struct PageFile {
    std::string name;
    std::string bytes;
};
[[nodiscard]] bool FillPage(std::string& page, const PageFile& source, const std::vector<PageFile>& files);

} // namespace orvan
