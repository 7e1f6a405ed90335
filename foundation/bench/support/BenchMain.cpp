// The main of every benchmark executable: the atomic-operations table around the run.

#include "foundation/sys/AtomicImpl.h"

#include <benchmark/benchmark.h>

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    sys::ScopedAtomicImpl atomics;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
