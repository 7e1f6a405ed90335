// The main of every test executable: JUCE's message manager on the main thread, which is the
// message thread of the tests, and the atomic-operations table around the whole run.

#include "foundation/sys/AtomicImpl.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    testing_support::prepareDisplayWithoutWindowManager();

    juce::ScopedJuceInitialiser_GUI juce;
    sys::ScopedAtomicImpl atomics;

    return RUN_ALL_TESTS();
}
