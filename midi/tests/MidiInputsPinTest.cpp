/*
 * Checks that the pin of device names sends once for each list the input registry publishes, and
 * not when a poll finds no change. A fake backend supplies the devices and a counting listener
 * records the sends.
 */
#include "midi/MidiInputsPin.h"

#include "foundation/core/Ref.h"
#include "foundation/tests/support/TestSupport.h"
#include "mididevices/FakeMidiBackend.h"

#include <gtest/gtest.h>

namespace
{

class Traversals : public mapping::ChipPinListener
{
public:
    void pinTraversed (const mapping::ChipPin*) override { ++count; }
    int count = 0;
};

TEST (MidiInputsPin, SendsEachPublicationOfTheRegistry)
{
    midi::FakeMidiBackend backend;
    midi::MidiDeviceLayer::setBackend (&backend);

    {
        // The inner block ends the life of the pin object and its listener before the registry
        // they depend on is deleted.
        core::Ref<midi::MidiInputsPin> chip (new midi::MidiInputsPin());
        Traversals traversals;
        chip->getPin().addListener (&traversals);
        EXPECT_EQ (chip->findOutputPin ("midiInputs"), &chip->getPin());

        backend.plugInput ("Deck");
        backend.plugInput ("Pads");
        midi::MidiInputs::getInstance().startPolling (true);
        // Two devices found by the same poll make one publication, not one each.
        EXPECT_TRUE (testing_support::waitUntil ([&] { return traversals.count == 1; }));
        EXPECT_EQ (chip->getPin().value(), juce::StringArray ({"Deck", "Pads"}));

        midi::MidiInputs::getInstance().startPolling (true);
        // Lets any waiting message arrive first, so an unwanted second send would show in the
        // count.
        testing_support::drainMessages();
        EXPECT_EQ (traversals.count, 1);
        chip->getPin().removeListener (&traversals);
    }

    // The registry goes while the fake backend is still installed, and the backend is taken out
    // before it leaves scope.
    midi::MidiInputs::deleteInstance();
    midi::MidiDeviceLayer::setBackend (nullptr);
}

} // namespace
