#pragma once
// The arithmetic's faults: division by zero (200), overflow of the number range (205) and an
// invalid operation (207). In a program a fault is its run-time error and ends the program.
// A tool that evaluates on its own behalf (the translator's FOR bounds, the checker, the fuzz
// targets) opens a FaultCapture instead: inside it a fault is recorded and the faulting step
// goes on with a stand-in value (0), so the evaluation runs to its end and the caller reads
// the fault afterwards. The value of an evaluation that faulted means nothing.

#include "runtime_error.h"

namespace orvan {

// Outside every capture: RuntimeError(code), which does not return. Inside one: records the
// code when it is the capture's first and returns; the caller then goes on with its stand-in.
// Called on the fault path only, so the normal path pays nothing for the capture.
[[gnu::cold]] void ArithmeticFault(RuntimeErrorCode code);

// While it lives, arithmetic faults are recorded in it instead of ending the program. Captures
// nest: the innermost one records, and the one around it is in force again when it ends.
class FaultCapture {
  public:
    FaultCapture();
    ~FaultCapture();
    FaultCapture(const FaultCapture&) = delete;
    FaultCapture& operator=(const FaultCapture&) = delete;

    // The code of the first fault recorded, 0 while there is none.
    [[nodiscard]] int code() const { return m_code; }

  private:
    friend void ArithmeticFault(RuntimeErrorCode code);
    FaultCapture* m_outer;
    int m_code = 0;
};

} // namespace orvan
