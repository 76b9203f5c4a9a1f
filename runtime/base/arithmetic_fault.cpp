#include "arithmetic_fault.h"

namespace orvan {
namespace {

// The innermost capture in force; none in a program.
constinit FaultCapture* active_capture = nullptr;

} // namespace

FaultCapture::FaultCapture() : m_outer(active_capture)
{
    active_capture = this;
}

FaultCapture::~FaultCapture()
{
    active_capture = m_outer;
}

void ArithmeticFault(RuntimeErrorCode code)
{
    if (active_capture == nullptr)
        RuntimeError(code);
    if (active_capture->m_code == 0)
        active_capture->m_code = static_cast<int>(code);
}

} // namespace orvan
