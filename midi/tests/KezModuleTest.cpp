/*
 * Checks how the module loads, drives and unloads the link library, using a fake library that
 * records its calls and can fire the module's callbacks. FakeLibrary opens the same file as the
 * module, so both share one record, and takeCalls empties that record between steps. LinkedModule
 * builds on it and brings a test to the point where a tablet has been offered and answered. One
 * test instead starts this program again many times with the real library, to cover a switch-off
 * that follows the switch-on at once.
 */
#include "midi/KezModule.h"
#include "midi/tests/support/FakeKezLibrary.h"

#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace kez_module_test
{

using Calls = std::vector<std::string>;

juce::File fakeFolder (const char* variant)
{
    return juce::File (FAKE_KEZ_FOLDER).getChildFile (variant);
}

/** The fake library opened by the test too, so that its record outlives the module's loads. */
struct FakeLibrary
{
    explicit FakeLibrary (const char* variant)
    {
        // Opening the same file twice in one process gives the same loaded library with a higher
        // reference count. The module's own close therefore doesn't unmap it, and the calls made
        // during unloading can still be read.
        handle = ::dlopen (fakeFolder (variant).getChildFile ("Kez.so").getFullPathName().toRawUTF8(),
                           RTLD_LOCAL | RTLD_NOW);
        if (handle != nullptr)
            if (auto* entry = reinterpret_cast<fake_kez::Control* (*)()> (::dlsym (handle, "fakeKezControl")))
                control = entry();
        if (control != nullptr)
        {
            // The library's state can carry over from an earlier test, so old calls are dropped
            // and the tablet's name and id go back to null.
            control->takeCalls();
            control->name = control->id = nullptr;
        }
    }

    ~FakeLibrary()
    {
        // The threads run code inside the library, so they must end before the close can unmap it.
        if (control != nullptr)
            control->joinThreads();
        if (handle != nullptr)
            ::dlclose (handle);
    }

    /** Waits, running the message loop, until the calls recorded so far end with the expected ones. */
    bool waitForCalls (const Calls& expected)
    {
        return testing_support::waitUntil (
            [&]
            {
                // Calls are recorded on other threads, hence the lock. The size test comes first
                // because std::equal reads as many entries from the record as there are expected
                // ones. Comparing from the back lets older calls stand before the expected ones.
                const std::lock_guard held (control->lock);
                return control->calls.size() >= expected.size() &&
                       std::equal (expected.rbegin(), expected.rend(), control->calls.rbegin());
            });
    }

    void* handle = nullptr;
    fake_kez::Control* control = nullptr;
};

// Records what the module reports. With acceptAll false the decision is left to the base class, so
// the refusal test exercises the default answer.
struct Listener : kez::ModuleListener
{
    explicit Listener (bool acceptAll = false) : accepts (acceptAll) {}

    // MIDI comes on the link library's thread while the test reads on the message thread.
    void moduleMidiReceived (const juce::MidiMessage& message) override
    {
        const std::lock_guard held (receivedLock);
        received.push_back (message.getRawDataSize());
    }
    std::vector<int> receivedSizes()
    {
        const std::lock_guard held (receivedLock);
        return received;
    }
    void connected() override { ++connects; }
    void disconnected() override
    {
        // The library reports a disconnection on its own thread, so this checks that the module
        // has passed it on to the message thread.
        EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
        ++disconnects;
    }
    bool acceptsDevice (const juce::String& name, const juce::String& id) override
    {
        offers.push_back ((name + "|" + id).toStdString());
        return accepts ? true : kez::ModuleListener::acceptsDevice (name, id);
    }

    bool accepts;
    std::mutex receivedLock;
    std::vector<int> received;
    std::vector<std::string> offers;
    int connects = 0;
    std::atomic<int> disconnects{0};
};

/** A module on the complete fake, loaded, with a tablet offered to the listener and answered. */
struct LinkedModule
{
    explicit LinkedModule (bool accept) : listener (accept)
    {
        module.addListener (&listener);
        juce::String error;
        module.setEnabled (true, error);
        // Drops the calls made by loading, so that a test sees just what follows the tablet's
        // offer.
        fake.control->takeCalls();
        fake.control->fire ([this] (KezCallbacks& callbacks)
                            { answer = callbacks.deviceConnected() ? 1 : 0; });
        // -1 means no answer yet, 0 refused and 1 accepted. The message loop keeps running during
        // the wait.
        testing_support::waitUntil ([this] { return answer.load() >= 0; });
    }

    // Members are destroyed in reverse order, so the listener goes before the module and has to be
    // removed here. The module in turn goes before the fake, which keeps the library open while
    // the module unloads it.
    ~LinkedModule() { module.removeListener (&listener); }

    FakeLibrary fake{"complete"};
    kez::Module module{fakeFolder ("complete")};
    Listener listener;
    std::atomic<int> answer{-1};
};

TEST (KezModuleLoading, WithoutTheFileEnablingFailsAndEveryOperationIsHarmless)
{
    const juce::TemporaryFile empty;
    ASSERT_TRUE (empty.getFile().createDirectory());
    kez::Module module (empty.getFile());

    // A library in the working folder is no library of the program's.
    struct WorkingFolder
    {
        // Restores the folder on any exit, including a failed assertion, because the working
        // folder belongs to the whole process and would affect later tests.
        ~WorkingFolder() { before.setAsCurrentWorkingDirectory(); }
        juce::File before = juce::File::getCurrentWorkingDirectory();
    } const working;
    // A complete library now lies in the working folder, so a search that fell back to it would
    // succeed and fail the test.
    ASSERT_TRUE (fakeFolder ("complete").setAsCurrentWorkingDirectory());

    juce::String error;
    EXPECT_FALSE (module.setEnabled (true, error));
    EXPECT_EQ (error, "Can't find Kez.so.");
    EXPECT_FALSE (module.isLoaded());

    module.waitForConnection();
    module.disconnect();
    module.setTitle ("A", "B", "C", 0);
    module.setStatusNote (true);
    module.resendAll();
    juce::MidiBuffer buffer;
    buffer.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)1), 0);
    module.sendMidiBuffer (buffer);
    // The return value tells whether the link is on, so false is the expected result of switching
    // off and not a failure. The error text still holds the earlier message and must come back
    // empty.
    EXPECT_FALSE (module.setEnabled (false, error));
    EXPECT_EQ (error, "");
    EXPECT_FALSE (module.isConnected());
}

TEST (KezModuleLoading, ALibraryWithoutOneNameIsInvalidAndClosedWithNothingCalled)
{
    FakeLibrary incomplete ("incomplete");
    ASSERT_NE (incomplete.control, nullptr);
    kez::Module module (fakeFolder ("incomplete"));

    juce::String error;
    EXPECT_FALSE (module.setEnabled (true, error));
    // The file exists and opens, so the error differs from the one for a missing file.
    EXPECT_EQ (error, "Invalid Kez.so.");
    EXPECT_FALSE (module.isLoaded());
    module.waitForConnection();
    // Neither the failed load nor the later waitForConnection may reach the library.
    EXPECT_EQ (incomplete.control->takeCalls(), Calls{});
}

TEST (KezModuleLoading, LoadsOnceAndUnloadsOnlyWhenTheLibraryReportsTheDisconnection)
{
    FakeLibrary fake ("complete");
    ASSERT_NE (fake.control, nullptr);
    juce::String error;
    {
        // The inner scope ends the module before the last check, so the calls made by its
        // destructor can be read.
        kez::Module module (fakeFolder ("complete"));
        EXPECT_FALSE (module.setEnabled (false, error));
        EXPECT_EQ (fake.control->takeCalls(), Calls{});

        EXPECT_TRUE (module.setEnabled (true, error));
        EXPECT_TRUE (module.isLoaded());
        // The callbacks are set before the library is asked to wait for a tablet, so a tablet
        // found at once has someone to report to.
        EXPECT_EQ (fake.control->takeCalls(),
                   (Calls{"initKez", "setKezCallbacks set", "waitForIPadConnection"}));
        // Enabling a loaded module succeeds without calling the library again.
        EXPECT_TRUE (module.setEnabled (true, error));
        EXPECT_EQ (fake.control->takeCalls(), Calls{});

        EXPECT_FALSE (module.setEnabled (false, error));
        EXPECT_EQ (fake.control->takeCalls(), Calls{"disconnectKez"});
        // Running the message loop alone must not unload anything; the module is still waiting for
        // the library's report.
        testing_support::drainMessages();
        EXPECT_TRUE (module.isLoaded());

        fake.control->fire ([] (KezCallbacks& callbacks) { callbacks.deviceDisconnected(); });
        EXPECT_TRUE (testing_support::waitUntil ([&] { return !module.isLoaded(); }));
        // Unloading asks for the disconnection once more, then takes the callbacks away before
        // deleting, so the library has nothing left to call into the module.
        EXPECT_EQ (fake.control->takeCalls(), (Calls{"disconnectKez", "setKezCallbacks null", "deleteKez"}));

        module.waitForConnection();
        EXPECT_EQ (fake.control->takeCalls(), Calls{});

        // Loaded again, the module's end unloads it.
        EXPECT_TRUE (module.setEnabled (true, error));
        fake.control->takeCalls();
    }
    // The destructor runs the same three steps without waiting for a report from the library.
    EXPECT_EQ (fake.control->takeCalls(), (Calls{"disconnectKez", "setKezCallbacks null", "deleteKez"}));
}

// The other side of the test below: a program that switches the real link on, with no device hub running,
// and off again as it ends, while the hub library's monitor thread is still starting.
TEST (KezModuleChildProcess, DISABLED_SwitchesTheLinkOnWithoutAHubAndEnds)
{
    // The variable is set by the parent test, so a run that merely includes disabled tests skips
    // this one.
    if (std::getenv ("SELKIRT_KEZ_CHILD") == nullptr)
    {
        GTEST_SKIP() << "run by KezModuleLoading.ALinkSwitchedOffJustAfterItWasSwitchedOnUnloadsEveryTime";
    }
    // Away from any fake hub: the system's, which is not running.
    ::unsetenv ("USBMUXD_SOCKET_ADDRESS");
    juce::String error;
    kez::Module module (
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory());
    // The module is destroyed right after this line, which makes the switch-off follow the
    // switch-on as closely as possible.
    ASSERT_TRUE (module.setEnabled (true, error)) << error;
}

TEST (KezModuleLoading, ALinkSwitchedOffJustAfterItWasSwitchedOnUnloadsEveryTime)
{
    // Set before the programs start, because they inherit the environment, and restored when the
    // test ends.
    const testing_support::ScopedEnvironmentVariable child ("SELKIRT_KEZ_CHILD", "1");
    // The outcome depends on thread timing, so a single run would prove little.
    constexpr int kRuns = 120;
    const auto runs = testing_support::runOwnTestInPrograms (
        "KezModuleChildProcess.DISABLED_SwitchesTheLinkOnWithoutAHubAndEnds", kRuns, 8,
        std::chrono::seconds (30));
    // Hung programs are counted apart from passed ones, so a deadlock can be told from a crash or
    // a failed assertion.
    EXPECT_EQ (runs.hung, 0) << "programs that never ended";
    EXPECT_EQ (runs.passed, kRuns);
}

TEST (KezModuleLoading, SwitchedOffWhileATabletsGoingIsStillBeingReportedItUnloads)
{
    FakeLibrary fake ("complete");
    ASSERT_NE (fake.control, nullptr);
    juce::String error;
    kez::Module module (fakeFolder ("complete"));
    ASSERT_TRUE (module.setEnabled (true, error)) << error;
    fake.control->takeCalls();

    // A tablet goes: the module answers the library's report, on the library's thread, by asking it to wait
    // for the next one; that thread is held there while the link is switched off.
    {
        const std::lock_guard held (fake.control->lock);
        // Set before the report is fired, so the wait call that answers it is sure to be held.
        fake.control->holdWaits = true;
    }
    fake.control->fire ([] (KezCallbacks& callbacks) { callbacks.deviceDisconnected(); });
    // Returns when the library's thread has entered the wait call, which is the moment the
    // switch-off has to hit.
    ASSERT_TRUE (fake.waitForCalls ({"waitForIPadConnection"}));
    EXPECT_FALSE (module.setEnabled (false, error));
    fake.control->releaseWaits();
    // The first report must be finished completely, so that the next one can't be mistaken for a
    // part of it.
    fake.control->joinThreads();

    // The library reports the disconnection it was asked for: the switch-off is not lost.
    fake.control->fire ([] (KezCallbacks& callbacks) { callbacks.deviceDisconnected(); });
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !module.isLoaded(); }));
    // The wait answers the first report, the first disconnectKez comes from the switch-off, and
    // the last three calls are the unloading.
    EXPECT_EQ (fake.control->takeCalls(), (Calls{"waitForIPadConnection", "disconnectKez", "disconnectKez",
                                                 "setKezCallbacks null", "deleteKez"}));
}

TEST (KezModuleTablets, AnUnnamedTabletIsOfferedAsUnknownAndRefusedLeavesTheSendersStubs)
{
    LinkedModule link (false);
    EXPECT_EQ (link.answer.load(), 0);
    // Name and id are both null in the fake, and each is replaced by the placeholder on its own.
    EXPECT_EQ (link.listener.offers, Calls{"-- Unknown --|-- Unknown --"});
    EXPECT_FALSE (link.module.isConnected());
    EXPECT_EQ (link.listener.connects, 0);

    link.module.setTitle ("A", "B", "C", 0);
    link.module.setStatusNote (true);
    testing_support::drainMessages (std::chrono::milliseconds (20));
    // The library is loaded and could take calls, but without an accepted tablet the posts must
    // not reach it.
    EXPECT_EQ (link.fake.control->takeCalls(), Calls{});
}

TEST (KezModuleTablets, AnAcceptedTabletGetsThePostsUntilItGoes)
{
    LinkedModule link (true);
    EXPECT_EQ (link.answer.load(), 1);
    EXPECT_TRUE (link.module.isConnected());
    EXPECT_EQ (link.listener.connects, 1);

    link.module.setTitle ("A", "", "", 1);
    // Empty parts keep their separators as long as one part has text, which leaves the line break
    // and the colon after "A".
    EXPECT_TRUE (link.fake.waitForCalls ({"title 'A \n  : ' 1"}));

    // Only whole messages pass: sizes the bytes do not hold, an open sysex and no bytes are dropped.
    const unsigned char note[] = {0x90, 0x24, 0x7f, 0x40};
    const unsigned char openSysex[] = {0xf0, 0x01, 0x02};
    link.fake.control->fire (
        [&] (KezCallbacks& callbacks)
        {
            // The array holds four bytes, but a note-on has three, so size 4 is refused as well.
            // Size 70000 has to be rejected without reading that far.
            for (const auto size : {0, -1, 4, 70000})
                callbacks.midiReceived (note, size);
            callbacks.midiReceived (openSysex, 3);
            callbacks.midiReceived (nullptr, 3);
            // The one valid message comes last, so a received list of exactly {3} shows that the
            // six calls before it were dropped.
            callbacks.midiReceived (note, 3);
        });
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return link.listener.receivedSizes() == std::vector<int>{3}; }));

    link.fake.control->takeCalls();
    link.fake.control->fire ([] (KezCallbacks& callbacks) { callbacks.deviceDisconnected(); });
    // After a tablet goes, the module asks the library to wait for the next one. The checks below
    // add no wait of their own, so the state and the listener must be up to date by then.
    EXPECT_TRUE (link.fake.waitForCalls ({"waitForIPadConnection"}));
    EXPECT_FALSE (link.module.isConnected());
    EXPECT_EQ (link.listener.disconnects.load(), 1);

    link.module.setBpm (0, 120.0f);
    testing_support::drainMessages (std::chrono::milliseconds (20));
    // The bpm post is dropped and not kept for the next tablet, so the wait call remains the sole
    // entry.
    EXPECT_EQ (link.fake.control->takeCalls(), Calls{"waitForIPadConnection"});
}

TEST (KezModulePosts, EveryPostReachesItsSenderInPostingOrder)
{
    LinkedModule link (true);
    const unsigned char peaks[] = {1, 2, 3};

    link.module.setTitle ("", "", "", 0);
    link.module.setBpm (1, 128.5f);
    link.module.setTotalTime (0, 200000.0f);
    link.module.setPitch (1, 1.25f);
    link.module.setElapsedTime (0, 1500.0f);
    // Times up to index 5 go out as locatorTime with the same index. Index 6 becomes locatorLength
    // 6 - 8 = -2, still carrying a time of 3 seconds. A length index is sent one lower, so 1
    // becomes 0.
    link.module.setLocatorTime (5, 0, true, 2000.0f);
    link.module.setLocatorTime (6, 1, true, 3000.0f);
    link.module.setLocatorLength (1, 0, 500.0f);
    // With the flag false the given 4000 is ignored and -666 is sent, the value a resend also uses
    // for a time that was not set.
    link.module.setLocatorTime (3, 0, false, 4000.0f);
    // Time index 8 and length index 0 lie outside what is passed on, so neither line has an entry
    // in the expected calls.
    link.module.setLocatorTime (8, 0, true, 1.0f);
    link.module.setLocatorLength (0, 0, 1.0f);
    link.module.setPeaks (peaks, 3, 1);
    link.module.setFxList ({}, 0);
    // The leading entry counts the whole list, 3, while the numbers run over the enabled effects:
    // Echo 1, Gate 2, and 0 for the disabled Flanger.
    link.module.setFxList ({{"Echo", true}, {"Flanger", false}, {"Gate", true}}, 1);
    link.module.setStatusNote (true);
    juce::MidiBuffer buffer;
    // The program change is filtered out, so the note-on is the one message of this buffer that is
    // expected.
    buffer.addEvent (juce::MidiMessage::programChange (1, 5), 0);
    buffer.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8)127), 1);
    link.module.sendMidiBuffer (buffer);

    const Calls expected{"title '' 0",
                         "bpm 1 128.5",
                         "total 0 200",
                         "pitch 1 1.25",
                         "elapsed 0 1.5",
                         "locatorTime 5 0 2",
                         "locatorLength -2 1 3",
                         "locatorLength 0 0 0.5",
                         "locatorTime 3 0 -666",
                         "peaks 3 1 01 02 03",
                         "fx '' 0 0",
                         "fx '' 3 1",
                         "fx 'Echo' 1 1",
                         "fx 'Flanger' 0 1",
                         "fx 'Gate' 2 1",
                         "midi 92 12 7f",
                         "midi 91 3c 7f"};
    EXPECT_TRUE (link.fake.waitForCalls (expected));
    // The wait compares just the end of the record; this compares all of it, so an extra call at
    // the front fails too.
    EXPECT_EQ (link.fake.control->takeCalls(), expected);
}

TEST (KezModulePosts, ResendingPostsTheStoredStateInItsOrder)
{
    LinkedModule link (true);
    const unsigned char peaks[] = {9};
    link.module.setTitle ("A", "B", "C", 2);
    link.module.setBpm (0, 100.0f);
    link.module.setLocatorTime (0, 1, true, 1000.0f);
    link.module.setLocatorLength (8, 0, 2000.0f);
    link.module.setFxList ({{"Zed", true}, {"Echo", true}}, 1);
    link.module.setPeaks (peaks, 1, 0);
    // Posts are sent in order, so once the peaks arrive the earlier ones have too, and clearing
    // the record loses nothing that is still on its way.
    EXPECT_TRUE (link.fake.waitForCalls ({"peaks 1 0 09"}));
    link.fake.control->takeCalls();

    link.module.resendAll();
    // The status note was not set, so it is sent as off. Echo comes before Zed although it was
    // posted second, and both keep their numbers from the posted list.
    Calls expected{"midi 92 12 00", "fx '' 2 1",  "fx 'Echo' 2 1",       "fx 'Zed' 1 1",
                   "title '' 0",    "title '' 1", "title 'A \n B : C' 2"};
    for (const auto* kind : {"bpm", "total", "pitch", "elapsed"})
        for (int deck = 0; deck < 2; ++deck)
        {
            // Values that were not set go out with their defaults: 1 for pitch and 0 for the
            // others.
            const auto value = std::string (kind) == "bpm" && deck == 0 ? "100"
                               : std::string (kind) == "pitch"          ? "1"
                                                                        : "0";
            expected.push_back (std::string (kind) + " " + std::to_string (deck) + " " + value);
        }
    for (int deck = 0; deck < 2; ++deck)
        for (int element = 0; element < 10; ++element)
        {
            // Time index 0 is stored at element 2 and length index 8 at element 9, so the two
            // posted values turn up there, in seconds.
            const auto time = deck == 1 && element == 2 ? "1" : "-666";
            const auto length = deck == 0 && element == 9 ? "2" : "0";
            // Element 9 has time slot 7, sent as locatorLength -1, and length slot 15, sent as
            // locatorLength 7.
            const auto timeSlot = element - 2, lengthSlot = element + 6;
            expected.push_back ((timeSlot <= 5 ? "locatorTime " + std::to_string (timeSlot)
                                               : "locatorLength " + std::to_string (timeSlot - 8)) +
                                " " + std::to_string (deck) + " " + time);
            expected.push_back ((lengthSlot <= 5 ? "locatorTime " + std::to_string (lengthSlot)
                                                 : "locatorLength " + std::to_string (lengthSlot - 8)) +
                                " " + std::to_string (deck) + " " + length);
        }
    expected.push_back ("peaks 1 0 09");

    EXPECT_TRUE (link.fake.waitForCalls (expected));
    EXPECT_EQ (link.fake.control->takeCalls(), expected);
}

} // namespace kez_module_test
