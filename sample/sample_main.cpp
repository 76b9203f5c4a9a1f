// The sample program: the runtime followed by the generated main block of SAMPLE.BAS.

#include "runtime/interp/execute_command.h"
#include "runtime/shell/program_startup.h"

int main()
{
    using namespace orvan;
    StartProgram(StartOptions{});
    ExecuteCommand("DIM QUIT[23]");
    ExecuteCommand("LET TELLER = 1");
    ExecuteCommand("PRINT TELLER");
    ExecuteCommand("LET TELLER = TELLER+1");
    ExecuteCommand("PRINT TELLER");
    return FinishProgram();
}
