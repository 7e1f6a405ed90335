// The main of every test executable: JUCE's message manager on the main thread, which is the
// message thread of the tests, and the atomic-operations table around the whole run. A web view's WebKit
// child runs the test program again with the child's command line, which goes to JUCE before anything else.

#include "foundation/sys/AtomicImpl.h"
#include "foundation/sys/WebViewChild.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

namespace
{
/** After each test, the graphics drivers it loaded stay loaded until the process exits (see
    keepGraphicsDriversLoaded). */
class GraphicsDriverKeeper : public testing::EmptyTestEventListener
{
public:
    void OnTestEnd (const testing::TestInfo&) override { testing_support::keepGraphicsDriversLoaded(); }
};
} // namespace

int main (int argc, char** argv)
{
    if (const auto child = sys::runWebViewChildIfAsked (argc, argv))
        return *child;

    testing::InitGoogleTest (&argc, argv);
    testing_support::prepareDisplayWithoutWindowManager();
    testing::UnitTest::GetInstance()->listeners().Append (new GraphicsDriverKeeper);
    testing_support::keepGraphicsDriversLoaded();

    // JUCE keeps its record of the running threads in a static made when first asked for: made here, it is
    // destroyed after every static of the tests, so a thread pool or shared thread that a test leaves for
    // the process's end is stopped while that record still stands.
    juce::Thread::getCurrentThread();
    juce::ScopedJuceInitialiser_GUI juce;
    sys::ScopedAtomicImpl atomics;

    return RUN_ALL_TESTS();
}
