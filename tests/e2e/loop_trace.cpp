// loop_trace SOURCE: runs a source's control flow in the runner and writes, for every
// statement PRINT NAME, the stored value of NAME, and for PRINT COUNTER the counter of the
// outermost loop; it stops after 70000 lines. Statements are not interpreted, so the loop
// rule is checked on its own against the compiled Pascal program.

#include "cli/program_runner.h"
#include "runtime/shell/runtime_setup.h"
#include "runtime/vars/variable_store.h"

#include <cstdio>
#include <string>

namespace {

constexpr int Guard = 70000;

class Printer final : public orvan::StatementHandler {
  public:
    bool execute(const orvan::ShortText& statement) override
    {
        std::string_view text = statement.view();
        if (text.substr(0, 6) != "PRINT ")
            return true;
        if (text == "PRINT COUNTER")
            std::printf("%d\n", static_cast<int>(orvan::ForLoopIndex[0]));
        else
            std::printf("%s\n", std::string(orvan::LoadVariable(text.substr(6)).view()).c_str());
        return ++m_lines < Guard;
    }

  private:
    int m_lines = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::printf("usage: loop_trace SOURCE  (the values PRINT statements would show)\n");
        return argc == 2 ? 0 : 2;
    }
    std::string source;
    std::string error;
    orvan::LoadedProgram program;
    if (!orvan::LoadSourceFile(argv[1], source, program, error)) {
        std::fprintf(stderr, "loop_trace: %s\n", error.c_str());
        return 1;
    }
    orvan::InitRuntime();
    Printer printer;
    orvan::ExecuteSteps(program, printer, false);
    return 0;
}
