// Compiled without exceptions (see the header): no frame here has a handler or a cleanup.

#include "plugin/client/Lv2HeldRun.h"

#include "plugin/HeldCancellation.h"

namespace
{
void (*heldRun) (void*, uint32_t) = nullptr;
} // namespace

void runLv2WithCancellationHeldOff (void* instance, uint32_t sampleCount)
{
    callWithCancellationHeldOff ([&] { heldRun (instance, sampleCount); });
}

void setLv2HeldRun (void (*run) (void*, uint32_t))
{
    heldRun = run;
}
