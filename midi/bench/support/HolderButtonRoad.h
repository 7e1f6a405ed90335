#pragma once

#include "midi/MidiEventMappingSet.h"
#include "midi/MidiEventQueue.h"
#include "mididevices/MidiInputs.h"
#include "mididevices/tests/support/MidiTestDoubles.h"
#include "midi/tests/support/MidiTableFixture.h"

#include "foundation/core/Ref.h"

#include <vector>

namespace midi_bench
{

/** The fake device "Pads", the input routing, an event queue and an event mapping set of 200 "Holder
    Button" mappings on notes (two channels of 100), with 4096 random note-ons and -offs of those notes.
    The caller connects the queue's output and then opens the device (openPads). */
struct HolderButtonRoad
{
    static constexpr int count = 200;

    midi_testing::FakeDevices devices;
    const juce::String pads = devices.backend.plugInput ("Pads");
    bool registered = false;
    midi_testing::MidiWorld world;
    core::Ref<midi::MidiEventMappingSet> set;
    const core::Ref<midi::MidiEventQueue> queue{new midi::MidiEventQueue()};
    std::vector<juce::MidiMessage> messages;

    HolderButtonRoad()
    {
        midi::MidiInputs::getInstance().startPolling (true);
        registered = midi::MidiInputs::getInstance().getInput ("Pads") != nullptr;
        set = new midi::MidiEventMappingSet (&world.centre,
                                             &midi::MidiInputs::getInstance().getRouting().getDeliveryLock());
        for (int i = 0; i < count; ++i)
        {
            control::EventMapping mapping;
            mapping.addEvent (control::EventPtr (
                midi::MidiEvent (juce::MidiMessage::noteOn (1 + i / 100, i % 100, (juce::uint8)100),
                                 midi::MidiEvent::Plain)
                    .clone()));
            mapping.addCommand (control::ControlCommand (world.session.hold));
            set->insertMapping (mapping, midi_testing::RegisteredPresets::parameters ("Holder Button"), -1);
        }

        juce::Random random (200);
        for (int i = 0; i < 4096; ++i)
        {
            const auto index = random.nextInt (count);
            messages.push_back (juce::MidiMessage::noteOn (1 + index / 100, index % 100,
                                                           (juce::uint8) (i % 2 == 0 ? 100 : 0)));
        }
    }

    void openPads() { queue->getMidiInputPin().setValueText ("Pads", true); }

    /** Delivers the message of that number on this thread, as the driver does. */
    void deliver (size_t number) { devices.backend.deliver (pads, messages[number % messages.size()]); }
};

} // namespace midi_bench
