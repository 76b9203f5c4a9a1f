#pragma once
// A whole translation into Pascal: the template copied line by line, the first statement,
// the items of every source line and the closing "END.", every line ended by CR LF.

#include "text_files.h"
#include "translate_line.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace orvan {

// What a translation reports while it runs.
class TranslationHooks {
  public:
    virtual ~TranslationHooks() = default;
    virtual void header_progress(std::int32_t /*line*/, std::int32_t /*total*/) {}
    virtual void header_done() {}
    virtual void source_progress(std::int32_t /*line*/, std::int32_t /*total*/) {}
    virtual void label_refused(std::int32_t /*line*/, const ShortText& /*name*/) {}
    // A FOR bound of the line faulted (see ItemSink::bound_faulted): by default the run-time
    // error, which names the line.
    virtual void bound_faulted(std::int32_t /*line*/, std::string_view /*bound*/, const ShortText& /*text*/,
                               RuntimeErrorCode code)
    {
        RuntimeError(code);
    }
};

// Writes the whole program to out, which the messages call output_name. False with a
// message in error when reading or writing failed.
bool TranslateToPascal(LineReader& template_file, std::int32_t template_lines, LineReader& source,
                       std::int32_t source_lines, std::FILE* out, std::string_view output_name,
                       TranslationHooks& hooks, std::string& error);

// The message for a refused label.
[[nodiscard]] std::string refused_label_message(std::int32_t line, const ShortText& name);

// The message for a FOR bound whose evaluation faulted, after the source name and the line.
[[nodiscard]] std::string faulted_bound_message(std::string_view bound, const ShortText& text,
                                                RuntimeErrorCode code);

} // namespace orvan
