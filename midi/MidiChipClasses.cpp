/*
 * Makes the MIDI event and jog chips known to a chip factory, so that they can be created by class
 * name. Each class is first wrapped in a NamedChip that carries its name as a template argument,
 * and the wrapper, not the bare class, is then registered.
 */
#include "midi/MidiChipClasses.h"
#include "midi/JogHandlers.h"
#include "midi/MidiEventChips.h"
#include "midi/MidiEventQueue.h"

namespace midi
{

namespace
{
    using NamedSource = mapped::NamedChip<MidiEventSource, "MidiEventSource">;
    using NamedDispatch = mapped::NamedChip<MidiEventDispatch, "MidiEventDispatch">;
    using NamedFilter = mapped::NamedChip<MidiEventFilter, "MidiEventFilter">;
    using NamedRetriever = mapped::NamedChip<MidiEventValueRetriever, "MidiEventValueRetriever">;
    using NamedGenerator = mapped::NamedChip<MidiEventGenerator, "MidiEventGenerator">;
    using NamedToTrigger = mapped::NamedChip<MidiEventToTrigger, "MidiEventToTrigger">;
    using NamedQueue = mapped::NamedChip<MidiEventQueue, "MidiEventQueue">;
    using NamedJogTick = mapped::NamedChip<JogHandlerTick, "JogHandlerTick">;
    using NamedJogPosition = mapped::NamedChip<JogHandlerPosition, "JogHandlerPosition">;
} // namespace

void registerMidiChipClasses (mapped::ChipFactory& factory)
{
    // The string here repeats the one in the alias above, and the two must stay equal, or a chip
    // would carry one name and be registered under another. A new chip class needs both an alias
    // and a line here.
    mapped::registerChip<NamedToTrigger> (factory, "MidiEventToTrigger");
    mapped::registerChip<NamedSource> (factory, "MidiEventSource");
    mapped::registerChip<NamedDispatch> (factory, "MidiEventDispatch");
    mapped::registerChip<NamedFilter> (factory, "MidiEventFilter");
    mapped::registerChip<NamedRetriever> (factory, "MidiEventValueRetriever");
    mapped::registerChip<NamedGenerator> (factory, "MidiEventGenerator");
    mapped::registerChip<NamedQueue> (factory, "MidiEventQueue");
    mapped::registerChip<NamedJogTick> (factory, "JogHandlerTick");
    mapped::registerChip<NamedJogPosition> (factory, "JogHandlerPosition");
}

} // namespace midi
