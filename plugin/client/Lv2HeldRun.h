#pragma once

#include <cstdint>

/** The LV2 run as the library hands it to hosts: `run`, called with the audio thread's cancellation held off
    throughout (callWithCancellationHeldOff).

    JACK's client library cancels the audio thread asynchronously (jalv at its quit), so the cancellation can
    land on any instruction of this function before the hold takes effect, or after it ends. The unwinding it
    starts may pass only through frames without handlers or cleanups: a frame that has them is ended by
    std::terminate when it is left from an instruction that is not a call, and a sanitizer's instrumentation
    or an inlined destructor gives a frame cleanups. So this function is compiled without exceptions, in a
    file of its own. Audio thread: no locks, allocation or waits. */
void runLv2WithCancellationHeldOff (void* instance, uint32_t sampleCount);

/** Sets the run the function above calls: JUCE's. Set once, before the descriptor is handed to any host. */
void setLv2HeldRun (void (*run) (void*, uint32_t));
