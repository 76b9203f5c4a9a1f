/*
 * Builds one HTML page from a template page, a source and the files that go with it. MakeWebPage
 * translates the source first, so that its errors show before any page is made, then gathers the
 * files, checks the output's name, fills the template in memory and writes the result last. A
 * failure in an earlier step thus leaves an existing page as it was. FillPage puts names and bytes
 * in as base64, so binary files and odd names need no escaping.
 */
#include "web_command.h"

#include "program_runner.h"
#include "runtime/platform/atomic_file.h"
#include "source_loading.h"
#include "translator/installed_files.h"
#include "translator/text_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <strings.h>

namespace orvan {
namespace {

// Where the page orvan carries marks the place of the program's data.
constexpr std::string_view ProgramMarker = "@ORVAN_PROGRAM@";
constexpr const char* PageTemplate = "orvan-web.html";
// The name a program read from standard input has in its page.
constexpr const char* StandardInputProgram = "PROGRAM.BAS";

int fail(const std::string& message)
{
    std::fprintf(stderr, "orvan: %s\n", message.c_str());
    return 1;
}

// Three bytes make one 24-bit word, cut from the top into four 6-bit digits, so the text added is
// a multiple of four long.
void append_base64(std::string& out, std::string_view bytes)
{
    constexpr std::string_view Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        auto word = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) << 16 |
                                               static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                               static_cast<unsigned char>(bytes[i + 2]));
        for (int shift = 18; shift >= 0; shift -= 6)
            out += Digits[(word >> shift) & 0x3F];
    }
    if (std::size_t left = bytes.size() - i) {
        // The one or two bytes left sit at the top of the word, the missing ones counting as zero,
        // and '=' fills the group to four. The byte 41 hex gives the word 410000 hex, with digits
        // 16 and 16: "QQ==". The bytes 41 42 give 16, 20 and 8: "QUI=".
        std::uint32_t word = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) << 16);
        if (left == 2)
            word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += Digits[(word >> 18) & 0x3F];
        out += Digits[(word >> 12) & 0x3F];
        out += left == 2 ? Digits[(word >> 6) & 0x3F] : '=';
        out += '=';
    }
}

// The key goes in as it stands, so it must need no JSON escaping; base64 text holds no quote or
// backslash.
void append_entry(std::string& out, std::string_view key, std::string_view bytes)
{
    out += '"';
    out += key;
    out += "\":\"";
    append_base64(out, bytes);
    out += '"';
}

// Adds to what bytes already holds, so the callers pass an empty string.
bool read_whole_file(const std::string& path, std::string& bytes, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    // The error text is taken before fclose, which may change errno.
    bool ok = !std::ferror(file);
    if (!ok)
        error = std::strerror(errno);
    std::fclose(file);
    return ok;
}

std::string base_name(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

} // namespace

// Only the last extension changes: games/chess.bas gives games/chess.html, beside the source. A
// source already ending in .html gives its own path, which MakeWebPage refuses.
std::string PageNameFor(const std::string& source_path)
{
    std::filesystem::path path(source_path);
    return path.replace_extension(".html").string();
}

bool FillPage(std::string& page, const PageFile& source, const std::vector<PageFile>& files)
{
    std::size_t marker = page.find(ProgramMarker);
    if (marker == std::string::npos)
        return false;
    // The object is complete before the page is touched, and only the first marker is replaced.
    // Without files the list is written as [].
    std::string data = "{";
    append_entry(data, "name", source.name);
    data += ',';
    append_entry(data, "source", source.bytes);
    data += ",\"files\":[";
    for (std::size_t i = 0; i < files.size(); ++i) {
        data += i ? ",{" : "{";
        append_entry(data, "name", files[i].name);
        data += ',';
        append_entry(data, "data", files[i].bytes);
        data += '}';
    }
    data += "]}";
    page.replace(marker, ProgramMarker.size(), data);
    return true;
}

int MakeWebPage(const WebRequest& request)
{
    std::string source_text;
    LoadedProgram program;
    if (!LoadSourceReporting(request.source_path, source_text, program))
        return 1;
    std::string error;

    bool from_standard_input = request.source_path == StandardInputName;
    PageFile source{from_standard_input ? StandardInputProgram : base_name(request.source_path), source_text};
    // The program finds its files by name in one folder, regardless of case, as on DOS.
    auto less_regardless_of_case = [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    };
    std::set<std::string, decltype(less_regardless_of_case)> names(less_regardless_of_case);
    // The source's name goes in first, so a file that differs from it only in case, as prog.bas
    // does from PROG.BAS, is refused like a second file of that name.
    names.insert(source.name);
    std::vector<PageFile> files;
    for (const std::string& path : request.files) {
        PageFile file{base_name(path), {}};
        // A path that ends in a slash has an empty file name.
        if (file.name.empty() || file.name == "." || file.name == "..")
            return fail("--file " + path + " names no file");
        if (!names.insert(file.name).second)
            return fail("--file " + path + ": the program's folder already holds a file named " + file.name);
        if (!read_whole_file(path, file.bytes, error))
            return fail("cannot read " + path + ": " + error);
        files.push_back(std::move(file));
    }

    std::string output = request.output.empty() ? PageNameFor(request.source_path) : request.output;
    // The comparison is by file, not by spelling, so another path or a link to the source is
    // caught too. An output that does not exist yet sets the error code instead of throwing, and
    // counts as different.
    std::error_code not_there;
    if (!from_standard_input && std::filesystem::equivalent(output, request.source_path, not_there))
        return fail("the page " + output + " would replace the source; name it with -o");

    std::string template_path = FindInstalledFile(PageTemplate);
    if (template_path.empty())
        return fail(
            "this orvan was built without the web runtime (Emscripten was not installed when it was "
            "built), so it cannot make web pages; build orvan with Emscripten installed (Debian package "
            "emscripten)");
    std::string page;
    if (!read_whole_file(template_path, page, error))
        return fail("cannot read the page " + template_path + ": " + error);
    if (!FillPage(page, source, files))
        return fail("the page " + template_path + " has no place for the program; reinstall orvan");
    if (!platform::write_file_atomically(output, page, platform::FileKind::Data, error))
        return fail("cannot write " + output + ": " + error);
    std::printf("orvan: wrote %s (%zu bytes)\n", output.c_str(), page.size());
    return 0;
}

} // namespace orvan
