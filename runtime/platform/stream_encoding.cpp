/*
 * Settles the stream's encoding: an explicit request wins, then the environment, then UTF-8.
 */
#include "stream_encoding.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace orvan::platform {

bool parse_stream_encoding(std::string_view text, StreamEncoding& encoding)
{
    auto is = [&](std::string_view name) {
        // The lengths must match first, or "cp4" would pass as a prefix of "cp437".
        return text.size() == name.size() && strncasecmp(text.data(), name.data(), text.size()) == 0;
    };
    if (is("utf-8") || is("utf8")) {
        encoding = StreamEncoding::Utf8;
        return true;
    }
    if (is("cp437")) {
        encoding = StreamEncoding::CodePage437;
        return true;
    }
    return false;
}

StreamEncoding choose_stream_encoding(StreamEncoding requested)
{
    if (requested != StreamEncoding::Automatic)
        return requested;
    StreamEncoding chosen = StreamEncoding::Utf8;
    // An empty variable counts as unset. A failed parse leaves chosen alone, so it is still UTF-8.
    if (const char* env = std::getenv("ORVAN_ENCODING"); env && *env && !parse_stream_encoding(env, chosen))
        std::fprintf(stderr, "orvan: ORVAN_ENCODING=%s is not one of utf-8, cp437; writing UTF-8.\n", env);
    return chosen;
}

} // namespace orvan::platform
