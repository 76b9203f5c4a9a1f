/*
 * Drives a translation through one shared text buffer. Template lines are appended to it directly;
 * source lines go through TranslateLine, whose items reach LineSink and are rendered by its
 * PascalWriter into the same string. The buffer is written out between lines once it is large
 * enough, and the rest at the end. LineSink also adds the current line number to what it passes on
 * to the hooks.
 */
#include "pascal_translation.h"

#include "pascal_writer.h"
#include "runtime/base/executing_place.h"
#include "runtime/base/runtime_error.h"
#include "runtime/base/text_rules.h"

#include <cerrno>
#include <cstring>

namespace orvan {
namespace {

constexpr std::size_t FlushSize = 1 << 16;

// Collects the Pascal text and writes it out in large pieces.
class BufferedOutput {
  public:
    // The reserve is twice the flush size because the size is checked only after a whole line has
    // been added, so the text usually runs past FlushSize before it is written.
    explicit BufferedOutput(std::FILE* out) : m_out(out) { m_text.reserve(2 * FlushSize); }
    std::string& text() { return m_text; }
    bool flush_if_full() { return m_text.size() < FlushSize || flush(); }
    // A failure is remembered: the text is dropped even when the write fell short, and every later
    // flush returns false, including one with nothing left to write.
    bool flush()
    {
        if (!m_text.empty() && std::fwrite(m_text.data(), 1, m_text.size(), m_out) != m_text.size())
            m_failed = true;
        m_text.clear();
        return !m_failed;
    }

  private:
    std::FILE* m_out;
    std::string m_text;
    bool m_failed = false;
};

class LineSink final : public ItemSink {
  public:
    LineSink(std::string& out, TranslationHooks& hooks) : m_writer(out), m_hooks(hooks) {}
    void put(const GeneratedItem& item) override { m_writer.put(item); }
    void label_refused(const ShortText& name) override { m_hooks.label_refused(line, name); }
    void bound_faulted(std::string_view bound, const ShortText& text, RuntimeErrorCode code) override
    {
        m_hooks.bound_faulted(line, bound, text, code);
    }
    // Set before each source line is translated; it is still 0 while StartTranslation runs.
    std::int32_t line = 0;

  private:
    PascalWriter m_writer;
    TranslationHooks& m_hooks;
};

} // namespace

std::string refused_label_message(std::int32_t line, const ShortText& name)
{
    return "line " + std::to_string(line) + ": the label \"" + std::string(name.view()) +
           "\" is not translated: a program has at most 178 labels; jumps to it are lost";
}

std::string faulted_bound_message(std::string_view bound, const ShortText& text, RuntimeErrorCode code)
{
    // Works on a copy because the trimming changes the text in place.
    ShortText expression = text;
    TrimSpaces(expression);
    const char* fault = code == RuntimeErrorCode::DivisionByZero ? "division by zero"
                        : code == RuntimeErrorCode::Overflow     ? "overflow"
                                                                 : "invalid operation";
    return "the FOR " + std::string(bound) + " " + std::string(expression.view()) +
           " cannot be computed when the program is translated: " + fault + " (run-time error " +
           std::to_string(static_cast<int>(code)) + ")";
}

bool TranslateToPascal(LineReader& template_file, std::int32_t template_lines, LineReader& source,
                       std::int32_t source_lines, std::FILE* out, std::string_view output_name,
                       TranslationHooks& hooks, std::string& error)
{
    BufferedOutput output(out);
    ShortText line;
    // The loop follows the given count, not the end of the file: read_line gives an empty line and
    // true past the end, so a count that is too high adds blank lines.
    for (std::int32_t i = 1; i <= template_lines; ++i) {
        hooks.header_progress(i, template_lines);
        if (!template_file.read_line(line)) {
            error = "cannot read the template: " + std::string(std::strerror(errno));
            return false;
        }
        output.text().append(line.view());
        output.text().append("\r\n");
        // Leaving the loop is enough after a failed write, as the final flush still returns false
        // and sets the error.
        if (!output.flush_if_full())
            break;
    }

    hooks.header_done();

    TranslationState state;
    // The sink keeps a reference to the buffer's string, so output must outlive it and flushing
    // must empty that same string, not replace it.
    LineSink sink(output.text(), hooks);
    StartTranslation(state, sink);
    for (std::int32_t i = 1; i <= source_lines; ++i) {
        hooks.source_progress(i, source_lines);
        if (!source.read_line(line)) {
            error = "cannot read the source: " + std::string(std::strerror(errno));
            return false;
        }
        sink.line = i;
        // A faulted FOR bound that the hooks leave as a run-time error names this line.
        SetExecutingLine(i);
        SetExecutingStatement(&line);
        TranslateLine(state, line, sink);
        ResetExecutingPlace();
        if (!output.flush_if_full())
            break;
    }
    output.text().append("\r\nEND.\r\n");
    // Both steps are needed: fwrite may only fill the stream's own buffer, and a full disk can
    // then first show up in fflush.
    if (!output.flush() || std::fflush(out) != 0) {
        error = "cannot write " + std::string(output_name) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace orvan
