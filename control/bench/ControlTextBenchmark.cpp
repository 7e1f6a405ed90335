// Parsing and printing of control addresses and commands: the texts of skin documents, controller
// mappings and OSC messages are read when they load, and commands are printed in listings and learn
// dialogs, so these set how fast a large mapping loads.

#include "control/ControlAddress.h"
#include "control/ControlCommand.h"

#include <benchmark/benchmark.h>

namespace
{
const juce::String benchAddressText ("@ctl[0x1][0x2][][0x21]");
const juce::String benchCommandText ("@ctl[0x1][0x2][][0x21] .= SetNormal(.[0.5])");

void BM_AddressParse (benchmark::State& state)
{
    for (auto _ : state)
    {
        control::ControlAddress address;
        benchmark::DoNotOptimize (address.parse (benchAddressText));
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_AddressPrint (benchmark::State& state)
{
    control::ControlAddress address (control::ControlAddress::controlTag, 1, 2, 0, 33);
    for (auto _ : state)
        benchmark::DoNotOptimize (address.toString());
    state.SetItemsProcessed (state.iterations());
}

void BM_CommandParse (benchmark::State& state)
{
    for (auto _ : state)
    {
        control::ControlCommand command;
        benchmark::DoNotOptimize (command.parse (benchCommandText));
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_CommandPrint (benchmark::State& state)
{
    control::ControlCommand command;
    command.parse (benchCommandText);
    for (auto _ : state)
        benchmark::DoNotOptimize (command.toString());
    state.SetItemsProcessed (state.iterations());
}
} // namespace

BENCHMARK (BM_AddressParse);
BENCHMARK (BM_AddressPrint);
BENCHMARK (BM_CommandParse);
BENCHMARK (BM_CommandPrint);
