// Runs one operation a fixed number of times inside a function named measure_NAME, so that
// callgrind can count the instructions of exactly that work:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect=measure_NAME
//            instruction_counts NAME
// bench/instructions runs every measure and prints instructions per operation.

#include "bench_support.h"
#include "evaluate_cases.h"
#include "graphics_frames.h"
#include "runtime/eval/evaluate.h"
#include "runtime/eval/number_reading.h"
#include "runtime/eval/number_text.h"
#include "runtime/interp/execute_command.h"
#include "runtime/interp/scanner.h"
#include "runtime/interp/statement_plans.h"
#include "runtime/platform/display.h"
#include "runtime/platform/frame_cells.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/substitution.h"
#include "runtime/vars/variable_store.h"
#include "substitution_cases.h"
#include "tests/support/substitution_reference.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

using namespace orvan;
using bench::fill_store_to;
using bench::program_store;

constexpr int Repeats = 10000;
// A whole frame's mapping is some hundred thousand instructions: fewer repeats do.
constexpr int FrameRepeats = 100;

} // namespace

extern "C" {

__attribute__((noinline)) void measure_prepare_and_scan(const ShortText& line)
{
    for (int i = 0; i < Repeats; ++i) {
        CurrentLine = PrepareLine(line);
        ScanPos = 1;
        for (ShortText word = GetWord(); !word.empty(); word = GetWord())
            asm volatile("" : : "r"(word.data()) : "memory");
    }
}

__attribute__((noinline)) void measure_load_variable(std::string_view name)
{
    for (int i = 0; i < Repeats; ++i) {
        const ShortText& value = LoadVariable(name);
        asm volatile("" : : "r"(value.data()) : "memory");
    }
}

__attribute__((noinline)) void measure_save_variable(std::string_view name)
{
    for (int i = 0; i < Repeats; ++i)
        SaveVariable(name, " 2.0000000000E+00");
}

// A line of skipped words; the script takes the difference between a line of 30 words and
// one of 10, so the preparation of the line drops out and one pass remains.
__attribute__((noinline)) void measure_word_loop(const ShortText& line)
{
    for (int i = 0; i < Repeats; ++i)
        ExecuteCommand(line);
}

// LET TELLER = TELLER+1 counts up; the value stays a short whole number.
__attribute__((noinline)) void measure_statement(const ShortText& line)
{
    for (int i = 0; i < Repeats; ++i)
        ExecuteCommand(line);
}

// A line of nested IFs, every condition true, the innermost part a LET.
__attribute__((noinline)) void measure_nested_if(const ShortText& line)
{
    for (int i = 0; i < Repeats; ++i)
        ExecuteCommand(line);
}

__attribute__((noinline)) void measure_substitute(const ShortText& text)
{
    for (int i = 0; i < Repeats; ++i) {
        ShortText result = SubstituteVariables(text);
        asm volatile("" : : "r"(result.data()) : "memory");
    }
}

// One substitution, the first after a name was added to the store.
__attribute__((noinline)) void measure_first_substitute(const ShortText& text)
{
    ShortText result = SubstituteVariables(text);
    asm volatile("" : : "r"(result.data()) : "memory");
}

__attribute__((noinline)) void measure_substitute_plain(const ShortText& text)
{
    for (int i = 0; i < Repeats; ++i) {
        ShortText result = SubstituteVariablesReference(text);
        asm volatile("" : : "r"(result.data()) : "memory");
    }
}

__attribute__((noinline)) void measure_evaluate(const ShortText& expression)
{
    for (int i = 0; i < Repeats; ++i) {
        volatile Real value = Evaluate(expression);
        (void)value;
    }
}

// The number texts every store and read of a number goes through.
__attribute__((noinline)) void measure_number_text(Real value)
{
    for (int i = 0; i < Repeats; ++i) {
        ShortText text = NumberText(value);
        asm volatile("" : : "r"(text.data()) : "memory");
    }
}

__attribute__((noinline)) void measure_stored_number_text(Real value)
{
    for (int i = 0; i < Repeats; ++i) {
        ShortText text = StoredNumberText(value);
        asm volatile("" : : "r"(text.data()) : "memory");
    }
}

__attribute__((noinline)) void measure_text_to_number(std::string_view text)
{
    for (int i = 0; i < Repeats; ++i) {
        volatile Real value = TextToNumber(text);
        (void)value;
    }
}

__attribute__((noinline)) void measure_frame_cells()
{
    std::array<std::uint8_t, platform::FrameCellBytes> cells{};
    for (int i = 0; i < FrameRepeats; ++i) {
        platform::frame_to_cells(platform::Frame, cells);
        asm volatile("" : : "r"(cells.data()) : "memory");
    }
}

} // extern "C"

int main(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::puts("Usage: instruction_counts NAME   (prepare_and_scan, load_variable, save_variable, "
                  "word_loop_10, word_loop_30, let_teller, let_teller_text, let_mid, let_mid_text, "
                  "if_len, if_len_text, print_teller, "
                  "nested_if_1, nested_if_4, nested_if_12, substitute_teller, substitute_teller_plain, "
                  "number_text, stored_number_text, stored_number_whole, "
                  "text_to_number_stored, text_to_number_short, evaluate_CASE with a case of\n"
                  "evaluate_cases.h, frame_cells_empty, frame_cells_drawing, frame_cells_text,\n"
                  "scan_KIND_NAMES, scan_KIND_NAMES_empty and first_scan_KIND_NAMES with a kind of\n"
                  "substitution_cases.h and 1, 20 or 150 names)\n"
                  "Runs the operation 10000 times (a frame's cells 100 times) inside "
                  "measure_NAME for callgrind.");
        return argc == 2 ? 0 : 2;
    }
    std::string_view name = argv[1];
    ChooseStatementPlans(false); // ORVAN_PLANS=0 measures the text path
    for (const auto& evaluated : bench::EvaluateCases) {
        if (name.substr(0, 9) == "evaluate_" && name.substr(9) == evaluated.name) {
            fill_store_to(60);
            measure_evaluate(ShortText(evaluated.expression));
            return 0;
        }
    }
    // scan_KIND_NAMES[_empty]: the substitution of a variable's name in a store of NAMES
    // names; with _empty its value is emptied, which leaves out the scan of the value.
    // first_scan_KIND_NAMES: the same substitution once, the first after one more name was
    // saved.
    for (const auto& inserted : bench::InsertedValues) {
        for (int names : {1, 20, 150}) {
            std::string scan = "scan_" + std::string(inserted.label) + "_" + std::to_string(names);
            if (name != scan && name != scan + "_empty" && name != "first_" + scan)
                continue;
            fill_store_to(0);
            // A substitution before the store is filled, so that the measured one meets no
            // first call of a library function.
            (void)SubstituteVariables(ShortText("Q"));
            std::string variable = bench::fill_substitution_store(names, inserted);
            if (name.ends_with("_empty"))
                SaveVariable(variable, "");
            if (name.starts_with("first_")) {
                (void)SubstituteVariables(ShortText(variable));
                SaveVariable("NEWNAME", " 3.0000000000E+00");
                measure_first_substitute(ShortText(variable));
            } else {
                measure_substitute(ShortText(variable));
            }
            return 0;
        }
    }
    constexpr std::array Frames{
        std::pair{"frame_cells_empty", bench::FrameContents::Empty},
        std::pair{"frame_cells_drawing", bench::FrameContents::Drawing},
        std::pair{"frame_cells_text", bench::FrameContents::Text},
    };
    for (const auto& [frame_name, contents] : Frames) {
        if (name == frame_name) {
            bench::prepare_frame(contents);
            measure_frame_cells();
            return 0;
        }
    }
    fill_store_to(MaxVariables);
    std::string last(VariableNames[150].view());
    if (name == "prepare_and_scan")
        measure_prepare_and_scan(ShortText("print \"total:\"; total + count * 2, a$"));
    else if (name == "load_variable")
        measure_load_variable(last);
    else if (name == "save_variable")
        measure_save_variable(last);
    else if (name == "word_loop_10" || name == "word_loop_30") {
        fill_store_to(60);
        std::string line = "ALPHA BETA GAMMA DELTA EPSILON ZETA ETA THETA IOTA KAPPA";
        if (name == "word_loop_30")
            line += " " + line + " " + line;
        measure_word_loop(ShortText(line));
    } else if (name == "let_teller") {
        program_store();
        measure_statement(ShortText("LET TELLER = TELLER+1"));
    } else if (name == "let_teller_text") {
        program_store();
        StatementPlansOn = false;
        measure_statement(ShortText("LET TELLER = TELLER+1"));
    } else if (name == "let_mid" || name == "let_mid_text" || name == "if_len" || name == "if_len_text") {
        // The string statements of the strings workload, on a text of 40 characters.
        program_store();
        SaveVariable("S$", "abcabcabcabcabcabcabcabcabcabcabcabcabca");
        StatementPlansOn = !name.ends_with("_text");
        measure_statement(ShortText(name.starts_with("let")
                                        ? "LET W$ = MID$(S$, 5, 3)"
                                        : "IF LEN(S$) > 60 THEN LET S$ = RIGHT$(S$, 30)"));
    } else if (name == "print_teller") {
        program_store();
        measure_statement(ShortText("PRINT TELLER"));
    } else if (name == "nested_if_1" || name == "nested_if_4" || name == "nested_if_12") {
        program_store();
        std::string line;
        for (int depth = std::stoi(std::string(name.substr(10))); depth > 0; --depth)
            line += "IF TELLER = 1 THEN ";
        line += "LET NAME1 = 2";
        measure_nested_if(ShortText(line));
    } else if (name == "substitute_teller") {
        program_store();
        measure_substitute(ShortText("TELLER+1"));
    } else if (name == "substitute_teller_plain") {
        program_store();
        measure_substitute_plain(ShortText("TELLER+1"));
    } else if (name == "number_text") {
        measure_number_text(2.0 / 3.0);
    } else if (name == "stored_number_text") {
        measure_stored_number_text(2.0 / 3.0);
    } else if (name == "stored_number_whole") {
        measure_stored_number_text(123456789.0);
    } else if (name == "text_to_number_stored") {
        measure_text_to_number(" 6.6666666667E-01");
    } else if (name == "text_to_number_short") {
        measure_text_to_number("12.5");
    } else {
        std::fprintf(stderr, "instruction_counts: no measure named %s\n", argv[1]);
        return 2;
    }
    return 0;
}
