#include "debug_view.h"

#include "runtime/base/arithmetic_fault.h"
#include "runtime/base/error_reports.h"
#include "runtime/base/error_state.h"
#include "runtime/base/text_rules.h"
#include "runtime/eval/evaluate.h"
#include "runtime/eval/random_generator.h"
#include "runtime/eval/string_expression.h"
#include "runtime/interp/condition_holds.h"
#include "runtime/interp/file_slots.h"
#include "runtime/interp/value_output.h"
#include "runtime/vars/substitution.h"
#include "runtime/vars/variable_store.h"

#include <cstdio>
#include <filesystem>

namespace orvan {
namespace {

// Words joined as the scanner joins them for a statement: blanks go, except between quotes.
ShortText prepared(std::string_view text)
{
    ShortText upper = UpperOutsideQuotes(ShortText(text));
    ShortText joined;
    joined.clear();
    bool quoted = false;
    for (char c : upper.view()) {
        if (c == '"')
            quoted = !quoted;
        if (c != ' ' || quoted)
            joined.append(c);
    }
    return joined;
}

// Puts back what an evaluation on the debugger's behalf may change in the program: the
// random generator's state (RANDOM draws) and the error state (a malformed expression). The
// evaluator's reports (its error window, its messages at the cursor, the errors shown as they
// are recorded) are kept off the program's screen meanwhile; the first is kept as the reason.
class ProgramStateKept {
  public:
    ProgramStateKept()
        : m_seed(RandomSeed), m_flag(ErrorFlag), m_message(ErrorMessage),
          m_sinks(InstallReportSinks({keep_report, keep_report})),
          m_recorded(InstallRecordedErrorSink(nullptr))
    {
        kept_report().clear();
    }
    ~ProgramStateKept()
    {
        RandomSeed = m_seed;
        ErrorFlag = m_flag;
        ErrorMessage = m_message;
        InstallReportSinks(m_sinks);
        InstallRecordedErrorSink(m_recorded);
    }
    ProgramStateKept(const ProgramStateKept&) = delete;
    ProgramStateKept& operator=(const ProgramStateKept&) = delete;

    // The first report of the evaluation, empty when there was none.
    [[nodiscard]] static const std::string& report() { return kept_report(); }

  private:
    static std::string& kept_report()
    {
        static std::string text;
        return text;
    }
    static void keep_report(std::string_view message)
    {
        if (kept_report().empty())
            kept_report() = message;
    }

    std::uint32_t m_seed;
    bool m_flag;
    ShortText m_message;
    ReportSinks m_sinks;
    RecordedErrorSink m_recorded;
};

std::string fault_text(int code)
{
    switch (code) {
    case static_cast<int>(RuntimeErrorCode::DivisionByZero):
        return "division by zero (run-time error 200)";
    case static_cast<int>(RuntimeErrorCode::Overflow):
        return "the number range overflows (run-time error 205)";
    case static_cast<int>(RuntimeErrorCode::InvalidOperation):
        return "invalid operation (run-time error 207)";
    default:
        return "run-time error " + std::to_string(code);
    }
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return std::string(text);
}

} // namespace

std::string ShownString(std::string_view text)
{
    std::string shown = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126 || c == '\\') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}

std::string ShownNumber(std::string_view stored)
{
    ProgramStateKept kept;
    FaultCapture capture;
    Real value = Evaluate(ShortText(stored));
    if (capture.code() != 0)
        return std::string(stored);
    ShortText laid_out = NumberLayout(value);
    return capture.code() != 0 ? std::string(stored) : trimmed(laid_out.view());
}

std::string ShownStoreValue(const std::string& name)
{
    std::string_view value = LoadVariable(name).view();
    return IsStringExpression(name) ? ShownString(value) : ShownNumber(value);
}

std::vector<StoreEntry> StoreEntries()
{
    std::vector<StoreEntry> entries;
    for (int slot = 0; slot <= LastVariable; ++slot) {
        std::string_view name = VariableNames[static_cast<std::size_t>(slot)].view();
        std::string_view value = VariableValue(slot).view();
        bool is_string = IsStringExpression(name);
        entries.push_back(
            {std::string(name), is_string, is_string ? ShownString(value) : ShownNumber(value)});
    }
    return entries;
}

Evaluation EvaluateAsProgram(std::string_view expression)
{
    ShortText item = prepared(expression);
    if (item.empty())
        return {false, false, "nothing to evaluate"};
    ProgramStateKept kept;
    FaultCapture capture;
    Evaluation result;
    if (IsStringExpression(item)) {
        ShortText value = EvaluateString(SubstituteVariables(item));
        result = {true, true, ShownString(value.view())};
    } else {
        Real value = Evaluate(SubstituteVariables(item));
        if (capture.code() == 0) {
            ShortText laid_out = NumberLayout(value);
            result = {true, false, trimmed(laid_out.view())};
        }
    }
    if (capture.code() != 0)
        return {false, false, fault_text(capture.code())};
    if (!kept.report().empty())
        return {false, false, kept.report()};
    return result;
}

bool ConditionHoldsNow(std::string_view condition, std::string& error)
{
    ProgramStateKept kept;
    FaultCapture capture;
    // A malformed side records an error as a statement would; the error state is put back after.
    ErrorFlag = false;
    bool holds = ConditionHolds(prepared(condition));
    if (capture.code() != 0) {
        error = fault_text(capture.code());
        return false;
    }
    if (ErrorFlag) {
        error = std::string(ErrorMessage.view());
        return false;
    }
    if (!kept.report().empty()) {
        error = kept.report();
        return false;
    }
    return holds;
}

std::string StoreName(std::string_view name)
{
    std::string spaced(name);
    std::string joined;
    for (char c : spaced)
        if (c != ' ')
            joined += c;
    return std::string(UpperOutsideQuotes(ShortText(joined)).view());
}

std::vector<OpenSlot> OpenFileSlots()
{
    std::vector<OpenSlot> slots;
    for (int slot = 0; slot < FileSlotCount; ++slot)
        if (char state = FileState[static_cast<std::size_t>(slot)]; state != 'C') {
            // The system's name for the descriptor is the path the file was opened under.
            std::error_code error;
            int fd = FileSlots[static_cast<std::size_t>(slot)].descriptor();
            std::filesystem::path path =
                std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
            slots.push_back({slot, state == 'W', error ? std::string() : path.string()});
        }
    return slots;
}

} // namespace orvan
