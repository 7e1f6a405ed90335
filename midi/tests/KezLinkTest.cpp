// The process's tablet link module with the real link library, a fake device hub and a fake tablet.

#include "midi/KezModule.h"
#include "midi/MidiEventPin.h"
#include "midi/MidiEventQueue.h"
#include "midi/kez/KezFrames.h"
#include "midi/kez/tests/support/FakeTablet.h"

#include "foundation/core/Ref.h"
#include "foundation/tests/support/FakeUsbmuxDaemon.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace kez_link_test
{

using Kind = kez_frames::Kind;
using Writer = kez_frames::Writer;

/** The body of a whole frame as the tablet records it. */
kez_frames::Frame frame (Writer writer)
{
    // The kind is the first byte after the header and the payload is what follows it, so a frame
    // built here compares directly with one the tablet recorded.
    auto bytes = writer.finish();
    return {static_cast<Kind> (bytes[kez_frames::headerSize]),
            std::vector<std::uint8_t> (bytes.begin() + kez_frames::headerSize + 1, bytes.end())};
}

struct Listener : kez::ModuleListener
{
    explicit Listener (bool acceptAll) : accepts (acceptAll) {}
    void moduleMidiReceived (const juce::MidiMessage&) override {}
    void connected() override { ++connects; }
    void disconnected() override { ++disconnects; }
    bool acceptsDevice (const juce::String& name, const juce::String& id) override
    {
        // Recorded before the answer, so a refused tablet also leaves an offer that attach() can
        // wait for.
        offers.push_back ((name + "|" + id).toStdString());
        return accepts;
    }

    bool accepts;
    std::vector<std::string> offers;
    int connects = 0, disconnects = 0;
};

/** Keeps the events a queue sends on "output". */
struct OutputTap : mapping::ChipPinListener
{
    void pinTraversed (const mapping::ChipPin* pin) override
    {
        // The test polls count() while events may still be arriving, so both sides take the lock.
        const std::lock_guard held (lock);
        // The cast holds because the tap is added to nothing but the output pin of a
        // MidiEventQueue.
        events.push_back (static_cast<const midi::MidiEventPin*> (pin)->getEvent());
    }

    std::size_t count()
    {
        const std::lock_guard held (lock);
        return events.size();
    }

    std::mutex lock;
    std::vector<midi::MidiEvent> events;
};

/** The module enabled on a hub with the event queue of the tablet link and a listener of the test. */
struct LinkWorld
{
    explicit LinkWorld (bool accept) : listener (accept)
    {
        // The tap, the input choice and the listener are all in place before the link is enabled,
        // so no early event or offer is missed.
        queue->getOutputPin().addListener (&tap);
        EXPECT_TRUE (queue->getMidiInputPin().setValueText ("KEZ", true));
        module.addListener (&listener);
        juce::String error;
        EXPECT_TRUE (module.setEnabled (true, error)) << error;
        // Waits until the hub has a listener, so that a tablet attached afterwards is announced to
        // someone.
        EXPECT_TRUE (daemon.waitForListeners (1));
    }

    ~LinkWorld()
    {
        juce::String error;
        module.setEnabled (false, error);
        // Switching off merely starts the unloading. The module is a process-wide instance that
        // outlives this object, so the wait keeps a loaded link from leaking into the next test,
        // and the listener stays registered until the callbacks are over.
        EXPECT_TRUE (testing_support::waitUntil ([this] { return !module.isLoaded(); }));
        module.removeListener (&listener);
        queue->getOutputPin().removeListener (&tap);
    }

    // Returns once the listener has been asked about the tablet, whatever it answered. A test that
    // needs the connection has to wait for that separately.
    bool attach()
    {
        daemon.attach (3, "udid-3", tablet.connector());
        return testing_support::waitUntil ([this] { return !listener.offers.empty(); });
    }

    usbmux_testing::FakeUsbmuxDaemon daemon;
    usbmux_testing::FakeTablet tablet{"Pad A"};
    kez::Module& module = *kez::Module::getInstance();
    core::Ref<midi::MidiEventQueue> queue = new midi::MidiEventQueue();
    OutputTap tap;
    Listener listener;
};

TEST (KezLink, AnAcceptedTabletPlaysIntoTheTabletQueueAndGetsThePostsInOrder)
{
    LinkWorld w (true);
    ASSERT_TRUE (w.attach());
    EXPECT_EQ (w.listener.offers, std::vector<std::string>{"Pad A|udid-3"});
    // The module's state and the listener's callback are two separate effects, so the wait covers
    // both before anything is posted.
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return w.module.isConnected() && w.listener.connects == 1; }));

    // A note-on for note 0x24 travels from the tablet through the module into the queue, whose
    // output pin the tap watches.
    ASSERT_TRUE (w.tablet.sendMidi ({0x90, 0x24, 0x7f}));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return w.tap.count() == 1; }));
    EXPECT_EQ (w.tap.events[0].getMessage().getNoteNumber(), 0x24);

    const unsigned char peaks[] = {4, 5};
    const unsigned char note[] = {0x91, 0x3c, 0x7f};
    juce::MidiBuffer buffer;
    buffer.addEvent (note, 3, 0);
    w.module.sendMidiBuffer (buffer);
    w.module.setTitle ("A", "B", "C", 1);
    w.module.setBpm (0, 126.0f);
    // Times are given in milliseconds and sent in seconds, so 2500 arrives as 2.5.
    w.module.setLocatorTime (2, 1, true, 2500.0f);
    w.module.setPeaks (peaks, 2, 0);
    // One effect makes two frames: first an empty name with the size of the list, then "Echo" with
    // its number among the enabled effects. Both numbers are 1 here.
    w.module.setFxList ({{"Echo", true}}, 1);

    const std::vector<kez_frames::Frame> posted{
        frame (std::move (Writer (Kind::midi).raw (note, 3))),
        frame (std::move (Writer (Kind::title).i32 (1).text ("A \n B : C"))),
        frame (std::move (Writer (Kind::bpm).i32 (0).f32 (126.0f))),
        frame (std::move (Writer (Kind::locatorTime).i32 (2).i32 (1).f32 (2.5f))),
        frame (std::move (Writer (Kind::peaks).i32 (0).u32 (2).raw (peaks, 2))),
        frame (std::move (Writer (Kind::effect).text ("").i32 (1).i32 (1))),
        frame (std::move (Writer (Kind::effect).text ("Echo").i32 (1).i32 (1)))};
    ASSERT_TRUE (w.tablet.waitForFrames (posted.size()));
    auto frames = w.tablet.frames();
    // The exact count is asserted before the loop, which indexes both lists by the same number.
    ASSERT_EQ (frames.size(), posted.size());
    for (std::size_t i = 0; i < posted.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (frames[i].kind, posted[i].kind);
        EXPECT_EQ (frames[i].payload, posted[i].payload);
    }

    // The whole state again: status note, effects, titles, deck values, locators, peaks.
    w.tablet.clearFrames();
    // The earlier frames were waited for and cleared first, otherwise a late one would be counted
    // as part of the resend.
    w.module.resendAll();
    // One status note, two effect frames for the single list that was set, and three titles
    // although one was set: titles are resent with their empty entries too.
    std::vector<Kind> kinds{Kind::midi, Kind::effect, Kind::effect, Kind::title, Kind::title, Kind::title};
    kinds.insert (kinds.end(), {Kind::bpm, Kind::bpm, Kind::totalTime, Kind::totalTime, Kind::pitch,
                                Kind::pitch, Kind::elapsedTime, Kind::elapsedTime});
    // Each deck has ten elements, and each element sends a time and then a length. A slot up to 5
    // goes out as locatorTime and a higher one as locatorLength. Times use slot element - 2, so
    // elements 0 to 7 are locatorTime and 8 and 9 are locatorLength. Lengths start at slot 6, so
    // all of them are locatorLength.
    for (int deck = 0; deck < 2; ++deck)
        for (int element = 0; element < 10; ++element)
        {
            kinds.push_back (element - 2 <= 5 ? Kind::locatorTime : Kind::locatorLength);
            kinds.push_back (element + 6 <= 5 ? Kind::locatorTime : Kind::locatorLength);
        }
    // Peaks were set for deck 0 alone, which gives one frame and 6 + 8 + 40 + 1 = 55 in total.
    kinds.push_back (Kind::peaks);
    ASSERT_TRUE (w.tablet.waitForFrames (kinds.size()));
    frames = w.tablet.frames();
    std::vector<Kind> received;
    for (const auto& f : frames)
        received.push_back (f.kind);
    EXPECT_EQ (received, kinds);

    w.daemon.detach (3);
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return !w.module.isConnected() && w.listener.disconnects == 1; }));
    // Losing the tablet ends the connection but not the link: the library stays loaded while the
    // module is enabled.
    EXPECT_TRUE (w.module.isLoaded());
}

TEST (KezLink, ARefusedTabletIsClosedAndGetsNothing)
{
    LinkWorld w (false);
    ASSERT_TRUE (w.attach());
    // The zero timeout turns the check into a quick poll, so the waiting is left to waitUntil.
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return w.tablet.waitForClosed (std::chrono::milliseconds (0)); }));
    EXPECT_FALSE (w.module.isConnected());
    w.module.setBpm (0, 1.0f);
    w.module.setStatusNote (true);
    // Nothing is expected to arrive, so there is no event to wait for; the short drain gives a
    // wrongly sent frame time to show up.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_TRUE (w.tablet.frames().empty());
    EXPECT_EQ (w.tap.count(), 0u);
}

} // namespace kez_link_test
