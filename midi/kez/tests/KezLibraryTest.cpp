/*
 * Drives the loaded library through its exported entries as a program would, with a fake device
 * hub on one side and fake tablets on the other. Most tests build a tablet, then a fixture that
 * starts the link, sets a recorder as callbacks and asks for a tablet; attaching a device makes
 * the link connect and offer it. The link's thread writes what happens into the recorder under its
 * lock, and the test thread waits on the recorder's condition before it checks anything. The
 * library is loaded once and shared, so each test has to end its link with deleteKez before the
 * next one calls initKez.
 */
#include "midi/kez/tests/support/LoadedKez.h"
#include "midi/kez/KezFrames.h"
#include "midi/kez/tests/support/FakeTablet.h"

#include "foundation/tests/support/FakeUsbmuxDaemon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using usbmux_testing::FakeTablet;
using usbmux_testing::FakeUsbmuxDaemon;
using Bytes = std::vector<std::uint8_t>;

// The library is loaded on the first call and stays loaded for all tests; what separates one test
// from the next is initKez and deleteKez, not a new load.
usbmux_testing::LoadedKez& kez()
{
    static usbmux_testing::LoadedKez library (KEZ_LIBRARY_FILE);
    return library;
}

/** What the program would be: records every callback, answers deviceConnected as told, and waits again
    after a disconnection unless told not to. */
struct Recorder : KezCallbacks
{
    // The optionals keep a null from the library apart from an empty text, and -2 is a type the
    // link does not report, so an offer that was never filled in cannot pass for a real one.
    struct Offer
    {
        std::optional<std::string> name, id;
        int type = -2;
    };

    // The bytes are copied within the call, so the record does not depend on how long the library
    // keeps its buffer.
    void midiReceived (const unsigned char* data, int size) override
    {
        std::lock_guard<std::mutex> g (lock);
        midi.emplace_back (data, data + size);
        events.push_back ("midi");
        changed.notify_all();
    }

    bool deviceConnected() override
    {
        const auto text = [] (const char* t)
        { return t != nullptr ? std::optional<std::string> (t) : std::nullopt; };
        // The getters' texts are valid only until the next offer, so they are copied here, inside
        // the callback, and before the recorder's own lock is taken.
        Offer offer{text (kez().getDeviceName()), text (kez().getDeviceId()), kez().getDeviceType()};
        std::lock_guard<std::mutex> g (lock);
        offers.push_back (offer);
        events.push_back ("offered " + offer.name.value_or ("(none)"));
        changed.notify_all();
        // The answer is read while the lock is still held. A test that has seen this offer and
        // then changes accept therefore affects only later offers.
        return accept;
    }

    void disconnectRequested() override
    {
        std::lock_guard<std::mutex> g (lock);
        ++disconnectRequests;
        events.push_back ("disconnect requested");
        changed.notify_all();
    }

    void deviceDisconnected() override
    {
        {
            std::lock_guard<std::mutex> g (lock);
            ++disconnections;
            events.push_back ("disconnected");
            changed.notify_all();
        }
        // The new wait is asked for outside the recorder's lock, after the disconnection is
        // recorded, so the next offer comes after it in events.
        if (waitAgain)
            kez().waitForIPadConnection();
    }

    // The condition runs with the lock held: it may read the recorder's fields directly but must
    // not lock again or call waitFor. The result is the condition's last value, so false means
    // that the timeout passed without it holding.
    template <typename Condition> bool waitFor (Condition condition, std::chrono::milliseconds timeout = 10s)
    {
        std::unique_lock<std::mutex> g (lock);
        return changed.wait_for (g, timeout, [&] { return condition (*this); });
    }

    std::mutex lock;
    std::condition_variable changed;
    // Tests change these two without the lock while the link's thread may be reading them, hence
    // the atomics.
    std::atomic<bool> accept{true};
    std::atomic<bool> waitAgain{true};
    std::vector<Offer> offers;
    std::vector<Bytes> midi;
    std::vector<std::string> events;
    int disconnections = 0;
    int disconnectRequests = 0;
};

// Linux lists one directory per live thread of the process there, so the count includes the test's
// own thread and those of the fake daemon.
int threadCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
        ++n;
    return n;
}

/** A running link with a daemon and a recorder: initKez, the callbacks and the first wait. */
struct LinkFixture
{
    // The daemon member is constructed before this body runs, so the hub is there when initKez
    // subscribes. Waiting for one listener makes sure that a notice sent by the test afterwards
    // has someone to receive it.
    explicit LinkFixture (bool accept = true)
    {
        recorder.accept = accept;
        kez().initKez();
        kez().setKezCallbacks (&recorder);
        kez().waitForIPadConnection();
        EXPECT_TRUE (daemon.waitForListeners (1));
    }

    // The callbacks are cleared before the recorder member is destroyed, as the link's thread
    // could otherwise call into a dead object. The daemon goes last, after deleteKez has ended the
    // link.
    ~LinkFixture()
    {
        kez().disconnectKez();
        kez().setKezCallbacks (nullptr);
        kez().deleteKez();
    }

    /** Attaches a device with the tablet and waits until the recorder was offered it. */
    bool attachAndOffer (std::uint32_t id, const std::string& udid, FakeTablet& tablet,
                         const std::string& type = "USB")
    {
        // The count is taken before attaching, so an earlier offer cannot satisfy the wait when a
        // test attaches a second device or the same one again.
        const auto before = offerCount();
        daemon.attach (id, udid, tablet.connector(), type);
        return recorder.waitFor ([before] (Recorder& r) { return r.offers.size() > before; });
    }

    std::size_t offerCount()
    {
        std::lock_guard<std::mutex> g (recorder.lock);
        return recorder.offers.size();
    }

    FakeUsbmuxDaemon daemon;
    Recorder recorder;
};

// Looking each name up with dlsym finds it only if it is exported unmangled, and bound shows that
// the loader resolved the same eighteen.
TEST (KezLibrary, ExportsItsEighteenEntriesUnderPlainNames)
{
    ASSERT_NE (kez().handle, nullptr) << ::dlerror();
    EXPECT_EQ (kez().bound, 18);
    for (const auto* name : kez_entries::names)
        EXPECT_NE (::dlsym (kez().handle, name), nullptr) << name;
}

TEST (KezLibrary, OffersAnAttachedTabletByNameUdidAndTypeAndDeliversItsMidi)
{
    struct Case
    {
        const char* connection;
        int type;
    };
    // Each connection type gets a new tablet and link, so offers[0] and midi[0] belong to the case
    // at hand.
    for (const auto& c : {Case{"USB", 0}, Case{"Network", 1}})
    {
        SCOPED_TRACE (c.connection);
        FakeTablet tablet ("Pad A");
        LinkFixture f;
        ASSERT_TRUE (f.attachAndOffer (7, "00008030-001A2B3C4D5E6F70", tablet, c.connection));
        {
            // The lock is confined to this block because the recorder needs it to store the MIDI
            // that is sent next, and waitFor takes it as well.
            std::lock_guard<std::mutex> g (f.recorder.lock);
            EXPECT_EQ (f.recorder.offers[0].name, "Pad A");
            EXPECT_EQ (f.recorder.offers[0].id, "00008030-001A2B3C4D5E6F70");
            EXPECT_EQ (f.recorder.offers[0].type, c.type);
        }
        ASSERT_TRUE (tablet.sendMidi ({0x90, 0x24, 0x7F}));
        ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return !r.midi.empty(); }));
        std::lock_guard<std::mutex> g (f.recorder.lock);
        EXPECT_EQ (f.recorder.midi[0], (Bytes{0x90, 0x24, 0x7F}));
    }
}

TEST (KezLibrary, SendsEverySenderAsOneFrameInPostingOrder)
{
    // The tablet is declared before the fixture and so outlives it: the link and the daemon that
    // uses the tablet's connector are gone before the tablet is destroyed.
    FakeTablet tablet ("Pad A");
    LinkFixture f;
    ASSERT_TRUE (f.attachAndOffer (1, "udid-1", tablet));

    const unsigned char note[] = {0x92, 0x12, 0x7F};
    const unsigned char peaks[] = {1, 2, 250};
    EXPECT_EQ (kez().sendMidiMessage (note), 0);
    EXPECT_EQ (kez().sendMidiSysexTitle ("Tête \n A : B", 2), 0);
    EXPECT_EQ (kez().sendMidiSysexBpm (0, 128.5f), 0);
    EXPECT_EQ (kez().sendMidiSysexTotalTime (1, 301.25f), 0);
    EXPECT_EQ (kez().sendMidiSysexPitch (0, 1.02f), 0);
    EXPECT_EQ (kez().sendMidiSysexElapsedTime (1, 12.5f), 0);
    EXPECT_EQ (kez().sendMidiSysexLocatorTime (5, 0, 3.5f), 0);
    EXPECT_EQ (kez().sendMidiSysexLocatorLength (-2, 1, 0.75f), 0);
    EXPECT_EQ (kez().sendMidiSysexPeaks (peaks, 3, 1), 0);
    EXPECT_EQ (kez().sendMidiSysexFx ("Echo", 2, 0), 0);
    EXPECT_EQ (kez().sendMidiSysexFx (nullptr, 0, 1), 0);

    ASSERT_TRUE (tablet.waitForFrames (11));
    const auto frames = tablet.frames();
    using K = kez_frames::Kind;
    // A finished frame starts with four length bytes and one kind byte, and the tablet's record
    // holds the payload without them. The note 92 12 7F makes eight bytes, of which the last three
    // are compared.
    const auto expect = [] (K kind, kez_frames::Writer w)
    {
        auto bytes = w.finish();
        return kez_frames::Frame{kind, Bytes (bytes.begin() + 5, bytes.end())};
    };
    // Payload order is not always argument order: the title's number precedes its text, and the
    // peaks' last argument comes first, then their count and bytes. A null effect name is expected
    // as an empty text.
    const std::vector<kez_frames::Frame> expected{
        expect (K::midi, std::move (kez_frames::Writer (K::midi).raw (note, 3))),
        expect (K::title, std::move (kez_frames::Writer (K::title).i32 (2).text ("Tête \n A : B"))),
        expect (K::bpm, std::move (kez_frames::Writer (K::bpm).i32 (0).f32 (128.5f))),
        expect (K::totalTime, std::move (kez_frames::Writer (K::totalTime).i32 (1).f32 (301.25f))),
        expect (K::pitch, std::move (kez_frames::Writer (K::pitch).i32 (0).f32 (1.02f))),
        expect (K::elapsedTime, std::move (kez_frames::Writer (K::elapsedTime).i32 (1).f32 (12.5f))),
        expect (K::locatorTime, std::move (kez_frames::Writer (K::locatorTime).i32 (5).i32 (0).f32 (3.5f))),
        expect (K::locatorLength,
                std::move (kez_frames::Writer (K::locatorLength).i32 (-2).i32 (1).f32 (0.75f))),
        expect (K::peaks, std::move (kez_frames::Writer (K::peaks).i32 (1).u32 (3).raw (peaks, 3))),
        expect (K::effect, std::move (kez_frames::Writer (K::effect).text ("Echo").i32 (2).i32 (0))),
        expect (K::effect, std::move (kez_frames::Writer (K::effect).text ("").i32 (0).i32 (1)))};
    ASSERT_EQ (frames.size(), expected.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (frames[i].kind, expected[i].kind);
        EXPECT_EQ (frames[i].payload, expected[i].payload);
    }

    // Peaks past the largest frame are not sent; nothing is sent while no tablet is accepted.
    const Bytes tooMany (kez_frames::maxBodySize, 7);
    // The peaks alone fill the largest body, so the two four-byte numbers in front of them push it
    // past the limit. The sender reports -1, and the tunnel stays open for the detach below.
    EXPECT_EQ (kez().sendMidiSysexPeaks (tooMany.data(), static_cast<int> (tooMany.size()), 0), -1);
    EXPECT_EQ (kez().sendMidiSysexPeaks (nullptr, 4, 0), -1);
    f.daemon.detach (1);
    // The detach reaches the link on other threads, so a send right after it could still succeed;
    // the disconnection has to be seen first.
    ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return r.disconnections == 1; }));
    EXPECT_EQ (kez().sendMidiSysexBpm (0, 1.0f), -1);
}

TEST (KezLibrary, ARefusedTabletIsClosedAndLeftAloneUntilAttachedAgain)
{
    FakeTablet refused ("Pad A");
    LinkFixture f (false);
    ASSERT_TRUE (f.attachAndOffer (1, "udid-1", refused));
    // Waiting for the close shows that the refusal was carried out before accept is changed for
    // the second device.
    ASSERT_TRUE (refused.waitForClosed());

    // The link goes on waiting: the next device is offered, the refused one is not tried again.
    f.recorder.accept = true;
    FakeTablet next ("Pad B");
    ASSERT_TRUE (f.attachAndOffer (2, "udid-2", next));
    // Two connects are one for each device; another try at the refused one would have made three.
    EXPECT_EQ (f.daemon.connectCount(), 2);
    // A timeout of zero only asks how things stand now, as there is no event to wait for when
    // nothing should happen.
    EXPECT_EQ (refused.waitForConnections (2, 0ms), false);

    // Once the accepted one goes, the refused device attached again is offered again.
    f.daemon.detach (2);
    ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return r.disconnections == 1; }));
    // The refusal belongs to the attachment, so the device must be detached and attached again
    // before it is offered. The link is already waiting by then, because the recorder asked again
    // when the second device went.
    f.daemon.detach (1);
    ASSERT_TRUE (f.attachAndOffer (1, "udid-1", refused));
    EXPECT_TRUE (refused.waitForConnections (2));
}

TEST (KezLibrary, ADeviceThatRefusedTheTunnelIsTriedAgainOnceItIsPaired)
{
    // The tablet refuses the tunnel until the device trusts this computer, then listens.
    FakeTablet tablet ("Pad A");
    // Atomic because the hub's connect handler can run on another thread than the test. An empty
    // handler returned from it makes the hub refuse the tunnel.
    std::atomic<bool> trusted{false};
    LinkFixture f;
    const auto before = f.offerCount();
    f.daemon.attach (1, "udid-1",
                     [&] (std::uint16_t port)
                     { return trusted ? tablet.connector() (port) : FakeUsbmuxDaemon::TunnelHandler(); });
    // The daemon's connect count is polled, with a deadline so that a link that never tries fails
    // the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (f.daemon.connectCount() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_GE (f.daemon.connectCount(), 1) << "the first, refused, attempt";

    trusted = true;
    const auto refusedAttempts = f.daemon.connectCount();
    // The pairing notice comes without a new attach, so an offer after it shows that the link kept
    // the device through the refused attempt.
    f.daemon.pair (1);
    EXPECT_TRUE (f.recorder.waitFor ([before] (Recorder& r) { return r.offers.size() > before; }, 30s))
        << "the paired device kept and tried again";
    EXPECT_GT (f.daemon.connectCount(), refusedAttempts);
}

TEST (KezLibrary, ASecondDeviceWaitsUntilTheFirstIsDetached)
{
    FakeTablet first ("Pad A"), second ("Pad B");
    LinkFixture f;
    ASSERT_TRUE (f.attachAndOffer (1, "udid-1", first));
    f.daemon.attach (2, "udid-2", second.connector());
    // MIDI arriving from the first tablet shows that its tunnel still works with a second device
    // attached; only then is the second checked for having no connection.
    ASSERT_TRUE (first.sendMidi ({0xB0, 0x07, 0x40}));
    ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return r.midi.size() == 1; }));
    EXPECT_FALSE (second.waitForConnections (1, 0ms));

    f.daemon.detach (1);
    ASSERT_TRUE (first.waitForClosed());
    ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return r.offers.size() == 2; }));
    std::lock_guard<std::mutex> g (f.recorder.lock);
    // The order matters as much as the content: the first tablet's disconnection is reported
    // before the second is offered, since it is the recorder's answer to that report that asks for
    // the next tablet.
    EXPECT_EQ (f.recorder.events,
               (std::vector<std::string>{"offered Pad A", "midi", "disconnected", "offered Pad B"}));
}

TEST (KezLibrary, DisconnectKezReportsTheDisconnectionOnceWithOrWithoutATablet)
{
    for (const bool withTablet : {true, false})
    {
        SCOPED_TRACE (withTablet);
        FakeTablet tablet ("Pad A");
        LinkFixture f;
        // Without this the recorder would ask for a tablet again at once, and the still attached
        // device would be offered before the test asks for it itself.
        f.recorder.waitAgain = false;
        if (withTablet)
        {
            ASSERT_TRUE (f.attachAndOffer (1, "udid-1", tablet));
        }
        kez().disconnectKez();
        // The report comes from the link's thread after disconnectKez has returned, so it is
        // awaited, and it is due even when no tablet was ever connected.
        ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return r.disconnections == 1; }));
        if (withTablet)
        {
            EXPECT_TRUE (tablet.waitForClosed());
        }
        // The tablet's request to end the link is passed on as disconnectRequested.
        kez().waitForIPadConnection();
        if (withTablet)
        {
            // The device was never detached, so the new wait offers it a second time without
            // another attach.
            ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return r.offers.size() == 2; }));
            ASSERT_TRUE (tablet.send ({kez_frames::Kind::disconnectRequest, {}}));
            ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return r.disconnectRequests == 1; }));
        }
        std::lock_guard<std::mutex> g (f.recorder.lock);
        // The tablet's request is only passed on to the program; the tunnel stays open, so the
        // count remains at the one disconnection that disconnectKez caused.
        EXPECT_EQ (f.recorder.disconnections, 1);
    }
}

TEST (KezLibrary, DeleteKezEndsEveryThreadAndNoCallbackFollowsClearingTheCallbacks)
{
    FakeUsbmuxDaemon daemon;
    FakeTablet tablet ("Pad A");
    daemon.attach (1, "udid-1", tablet.connector());
    // Counted after the daemon has started, so its threads belong to the baseline and only the
    // library's are expected to come and go.
    const auto before = threadCount();
    Recorder recorder;
    kez().initKez();
    kez().setKezCallbacks (&recorder);
    kez().waitForIPadConnection();
    ASSERT_TRUE (recorder.waitFor ([] (Recorder& r) { return r.offers.size() == 1; }));
    EXPECT_GT (threadCount(), before);

    // From here on MIDI, a closed tunnel and a requested disconnection would each cause a
    // callback. The recorder must still hold nothing but the offer at the end.
    kez().setKezCallbacks (nullptr);
    tablet.sendMidi ({0x90, 0x24, 0x7F});
    tablet.close();
    kez().disconnectKez();
    kez().deleteKez();
    // A joined thread leaves the process's task list a moment after its join has returned (the kernel
    // releases it after waking the joiner): the count is awaited, not read once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (threadCount() != before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    EXPECT_EQ (threadCount(), before);
    std::lock_guard<std::mutex> g (recorder.lock);
    EXPECT_EQ (recorder.events, (std::vector<std::string>{"offered Pad A"}));
}

// The hub library reads the environment on threads of its own, which a test program's earlier tests may have
// left running: the fake daemons' address is the process's from its start, and never set again.
TEST (FakeUsbmuxDaemonAddress, IsTheProcesssFromItsStartAndEveryDaemonListensThere)
{
    const char* atStart = std::getenv ("USBMUXD_SOCKET_ADDRESS");
    ASSERT_NE (atStart, nullptr) << "not set as the program loaded";
    // Copied, because the text getenv returns may change if the environment is modified later.
    const std::string address = atStart;
    // Each daemon is destroyed at the end of its pass, so the second can listen at the same
    // address.
    for (int daemons = 0; daemons < 2; ++daemons)
    {
        FakeUsbmuxDaemon daemon;
        EXPECT_EQ (daemon.address(), address);
        EXPECT_EQ (std::getenv ("USBMUXD_SOCKET_ADDRESS"), address);
    }
}

// A missing hub is no error to the program: the wait returns 0 and stays pending until a hub
// appears and has a device to offer.
TEST (KezLibrary, WithoutADaemonWaitsQuietlyAndFindsOneStartedLater)
{
    // No daemon listens at the process's address between tests.
    Recorder recorder;
    kez().initKez();
    kez().setKezCallbacks (&recorder);
    EXPECT_EQ (kez().waitForIPadConnection(), 0);
    // Success here means that the full 200 ms passed without any callback.
    EXPECT_FALSE (recorder.waitFor ([] (Recorder& r) { return !r.events.empty(); }, 200ms));

    {
        FakeUsbmuxDaemon daemon;
        FakeTablet tablet ("Pad A");
        daemon.attach (3, "udid-3", tablet.connector());
        EXPECT_TRUE (recorder.waitFor ([] (Recorder& r) { return r.offers.size() == 1; }));
        // The link is ended inside this block, while the daemon and the tablet it is connected to
        // still exist.
        kez().setKezCallbacks (nullptr);
        kez().deleteKez();
    }
}

// Notices that are unknown, cut short or of the wrong plist shape must not end the subscription.
// An ordinary attach afterwards is the proof, as it arrives by the same route.
TEST (KezLibrary, DaemonMessagesItCannotReadLeaveItWaiting)
{
    FakeTablet tablet ("Pad A");
    LinkFixture f;
    f.daemon.sendMessageToListeners ("Paired");
    f.daemon.sendMessageToListeners ("SomethingNew");
    f.daemon.sendToListeners (FakeUsbmuxDaemon::makeMessage ("<plist><dict><key>Message", 0));
    f.daemon.sendToListeners (
        FakeUsbmuxDaemon::makeMessage ("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", 0));
    EXPECT_TRUE (f.attachAndOffer (1, "udid-1", tablet));
}

// Builds a raw frame whose length field is whatever the caller says, so it can disagree with the
// payload. The length is written low byte first and counts the kind byte: length 3, kind 0x55 and
// payload 1, 2 give 03 00 00 00 55 01 02.
Bytes frameBytes (std::uint32_t length, std::uint8_t kind, const Bytes& payload)
{
    Bytes out;
    for (int i = 0; i < 4; ++i)
        out.push_back (static_cast<std::uint8_t> (length >> (8 * i)));
    out.push_back (kind);
    for (const auto b : payload)
        out.push_back (b);
    return out;
}

TEST (KezLibrary, DropsBadTabletFramesAndClosesOnLengthsItCannotFollow)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool closes;
        bool tabletEndsTheStream = false;
    };
    const Bytes unfinishedSysex{0xF0, 0x7E, 0x01};
    // In the cases that stay open the length matches the bytes sent, so the reader can find the
    // next frame and drop only the bad one. The closing cases have a length that leaves no next
    // frame to find: zero, above the limit, or 100 when only four bytes follow before the stream
    // ends.
    const std::vector<Case> cases{
        {"unknown kind", frameBytes (3, 0x55, {1, 2}), false},
        {"MIDI of 0 bytes", frameBytes (1, 0x01, {}), false},
        {"MIDI of 4 bytes", frameBytes (5, 0x01, {0x90, 0x24, 0x7F, 0x00}), false},
        {"note-on missing its velocity", frameBytes (3, 0x01, {0x90, 0x24}), false},
        {"data byte without status", frameBytes (2, 0x01, {0x24}), false},
        {"sysex without F7", frameBytes (4, 0x01, unfinishedSysex), false},
        {"disconnect request with payload", frameBytes (2, 0x11, {0}), false},
        {"length 0", frameBytes (0, 0x01, {}), true},
        {"frame over 64 KiB", frameBytes (kez_frames::maxBodySize + 1, 0x01, {0x90}), true},
        {"length beyond the end of the stream", frameBytes (100, 0x01, {0x90, 0x24, 0x7F}), true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeTablet tablet ("Pad A");
        LinkFixture f;
        // The device stays attached after the tunnel closes, so another wait would connect it
        // again and blur what the bad bytes caused.
        f.recorder.waitAgain = false;
        ASSERT_TRUE (f.attachAndOffer (1, "udid-1", tablet));
        ASSERT_TRUE (c.tabletEndsTheStream ? tablet.sendAndFinish (c.bytes) : tablet.sendRaw (c.bytes));
        if (c.closes)
        {
            ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return r.disconnections == 1; }));
        }
        else
        {
            // Frames are handled in order, so once this valid sysex has arrived the bad frame
            // before it has been dealt with. It must then be the only MIDI recorded.
            ASSERT_TRUE (tablet.sendMidi ({0xF0, 0x7E, 0x01, 0xF7}));
            ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return !r.midi.empty(); }));
        }
        std::lock_guard<std::mutex> g (f.recorder.lock);
        if (c.closes)
            EXPECT_TRUE (f.recorder.midi.empty());
        else
            EXPECT_EQ (f.recorder.midi, (std::vector<Bytes>{{0xF0, 0x7E, 0x01, 0xF7}}));
        // This covers the request with a payload byte, which must be dropped and not passed on as
        // a request.
        EXPECT_EQ (f.recorder.disconnectRequests, 0);
    }
}

TEST (KezLibrary, ANameThatIsNotUtf8OrAFirstFrameThatIsNoNameLeavesTheTabletUnnamed)
{
    struct Case
    {
        const char* name;
        Bytes first;
    };
    // C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte. In the last case the
    // length 7 covers the kind, a four-byte text length of 1 and two characters, so B is left over
    // after the text A.
    const std::vector<Case> cases{
        {"not UTF-8", kez_frames::Writer (kez_frames::Kind::hello).text ("Pad \xC3\x28").finish()},
        {"MIDI first", kez_frames::Writer (kez_frames::Kind::midi).raw ("\x90\x24\x7F", 3).finish()},
        {"hello with bytes after its text", frameBytes (7, 0x10, {1, 0, 0, 0, 'A', 'B'})}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeTablet tablet ("unused");
        LinkFixture f;
        // Set before the device is attached, since these bytes replace the greeting that the
        // tablet sends on connecting.
        tablet.setFirstBytes (c.first);
        ASSERT_TRUE (f.attachAndOffer (1, "udid-1", tablet));
        std::lock_guard<std::mutex> g (f.recorder.lock);
        EXPECT_EQ (f.recorder.offers[0].name, std::nullopt);
        EXPECT_EQ (f.recorder.offers[0].id, "udid-1");
        // A MIDI message in the place of the greeting only costs the tablet its name; it is not
        // delivered as MIDI.
        EXPECT_TRUE (f.recorder.midi.empty());
    }
}

TEST (KezLibrary, ASendToATabletThatStoppedReadingFailsAndTheLinkReportsItOnce)
{
    FakeTablet tablet ("Pad A");
    LinkFixture f;
    f.recorder.waitAgain = false;
    ASSERT_TRUE (f.attachAndOffer (1, "udid-1", tablet));
    tablet.stopReading();
    // A thousand frames of 60000 bytes are about 60 MB, meant to be far more than the tunnel's
    // buffers take once the tablet has stopped reading. The loop ends at the first send that
    // fails.
    const Bytes peaks (60000, 1);
    int result = 0;
    for (int i = 0; i < 1000 && result == 0; ++i)
        result = kez().sendMidiSysexPeaks (peaks.data(), static_cast<int> (peaks.size()), 0);
    EXPECT_EQ (result, -1);
    ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return r.disconnections == 1; }));
    // With no new wait asked for, no tablet is accepted any more, so this send fails at once and
    // adds no disconnection.
    EXPECT_EQ (kez().sendMidiSysexBpm (0, 120.0f), -1);
    kez().disconnectKez();
    // A disconnection that the program asks for is reported even though the tunnel is already
    // closed, which brings the count to two.
    ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return r.disconnections == 2; }));
}

TEST (KezLibrary, SurvivesTwoThousandSeededMutatedStreams)
{
    FakeTablet tablet ("Pad A");
    LinkFixture f;
    ASSERT_TRUE (f.attachAndOffer (1, "udid-1", tablet));
    // This uses up the first connection, so that pass i works on connection, offer and
    // disconnection number i + 2: pass 0 on the second of each.
    tablet.close();
    ASSERT_TRUE (f.recorder.waitFor ([] (Recorder& r) { return r.disconnections == 1; }));

    // The fixed seed makes the generator give the same streams on each run, so a failing pass
    // number can be reproduced.
    std::mt19937 random (20260101);
    Bytes base;
    // Four valid frames of 8, 9, 7 and 6 bytes make a base of 30, so a mutation can hit a length,
    // a kind or a payload byte.
    for (const Bytes& midi : {Bytes{0x90, 0x24, 0x7F}, Bytes{0xF0, 1, 2, 0xF7}, Bytes{0xC0, 5}, Bytes{0xFE}})
    {
        auto frame = kez_frames::Writer (kez_frames::Kind::midi).raw (midi.data(), midi.size()).finish();
        base.insert (base.end(), frame.begin(), frame.end());
    }
    for (int i = 0; i < 2000; ++i)
    {
        auto stream = base;
        const auto mutations = 1 + random() % 6;
        for (unsigned m = 0; m < mutations; ++m)
        {
            // The position is drawn anew from the current size, since the previous mutation may
            // have made the stream shorter or longer.
            const auto at = random() % stream.size();
            switch (random() % 3)
            {
            case 0:
                stream[at] = static_cast<std::uint8_t> (random());
                break;
            case 1:
                // Removing or inserting a byte shifts everything after it, so later lengths are
                // read from the wrong place, which overwriting alone would seldom cause.
                stream.erase (stream.begin() + static_cast<std::ptrdiff_t> (at));
                break;
            default:
                stream.insert (stream.begin() + static_cast<std::ptrdiff_t> (at),
                               static_cast<std::uint8_t> (random()));
                break;
            }
            if (stream.empty())
                stream.push_back (0);
        }
        // The tablet is connected again after each disconnection, since the device stays attached.
        ASSERT_TRUE (tablet.waitForConnections (i + 2)) << i;
        // The offer is awaited before the bytes are sent, so the mutated stream always meets a
        // tablet that the program has been told about.
        ASSERT_TRUE (f.recorder.waitFor ([i] (Recorder& r)
                                         { return r.offers.size() >= static_cast<std::size_t> (i + 2); }));
        // Ending the stream forces a disconnection even when the mutated frames are still valid,
        // so each pass ends the same way.
        tablet.sendAndFinish (stream);
        ASSERT_TRUE (f.recorder.waitFor ([i] (Recorder& r) { return r.disconnections == i + 2; })) << i;
    }
    std::lock_guard<std::mutex> g (f.recorder.lock);
    // Whatever the mutations did, the program may be given only whole MIDI messages, checked here
    // over all passes together.
    for (const auto& m : f.recorder.midi)
        EXPECT_TRUE (kez_frames::isCompleteMidiMessage (m.data(), m.size()));
}

TEST (KezLibrary, AHubSendingEveryNoticeInAnyOrderLeavesTheLinkOfferingTheDeviceAttachedLast)
{
    // Attach, detach and pairing of devices attached or not, unknown and cut notices, "Result" out of turn;
    // tablets that listen and devices that refuse; then everything detached and one more tablet attached.
    const auto cutAttached = [] (std::uint32_t id)
    {
        // The text breaks off inside the Serial key, after a valid type and device id, so the
        // notice starts out like a real attach but cannot be parsed.
        const std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>MessageType</key>"
                                "<string>Attached</string><key>DeviceID</key><integer>" +
                                std::to_string (id) + "</integer><key>Properties</key><dict><key>Serial";
        return FakeUsbmuxDaemon::makeMessage (xml, 0);
    };
    // Each seed gives its own fixed sequence of steps against a new link, though how the steps
    // interleave with the link's thread still varies.
    for (const unsigned seed : {1u, 2u, 3u, 4u})
    {
        SCOPED_TRACE (seed);
        std::mt19937 random (seed);
        FakeTablet tablets[3] = {FakeTablet ("Pad 1"), FakeTablet ("Pad 2"), FakeTablet ("Pad 3")};
        FakeTablet last ("Pad last");
        LinkFixture f;
        for (int step = 0; step < 300; ++step)
        {
            const auto id = static_cast<std::uint32_t> (1 + random() % 4); // 4 is never attached
            // Ids 1 and 4 share the first tablet, as (4 - 1) % 3 is 0.
            auto& tablet = tablets[(id - 1) % 3];
            switch (random() % 9)
            {
            case 0:
                f.daemon.attach (id, "udid-" + std::to_string (id), tablet.connector(),
                                 random() % 2 == 0 ? "USB" : "Network");
                break;
            case 1:
                // The empty handler makes this device refuse the tunnel, so the link has to hold
                // an attached device that it cannot connect to.
                f.daemon.attach (id, "udid-" + std::to_string (id),
                                 [] (std::uint16_t) { return FakeUsbmuxDaemon::TunnelHandler(); });
                break;
            case 2:
                f.daemon.detach (id);
                break;
            case 3:
                f.daemon.notice ("Detached", id);
                break;
            case 4:
                f.daemon.pair (id);
                break;
            case 5:
                f.daemon.notice (random() % 2 == 0 ? "Rebooted" : "Result", id);
                break;
            case 6:
                f.daemon.sendToListeners (cutAttached (id));
                break;
            case 7:
                f.daemon.sendMessageToListeners ("SomethingNew");
                break;
            // About one step in 36 disconnects, some eight times in 300; the recorder asks for a
            // tablet again after each report, so the link goes on.
            default:
                if (random() % 4 == 0)
                    kez().disconnectKez();
                break;
            }
        }
        // No earlier device may be left to occupy the link when the last one comes. The extra
        // notice also repeats a detach for devices that are already gone.
        for (std::uint32_t id = 1; id <= 4; ++id)
        {
            f.daemon.detach (id);
            f.daemon.notice ("Detached", id);
        }
        f.recorder.accept = true;
        f.daemon.attach (9, "udid-9", last.connector());
        // How many offers came before depends on timing, so only the newest one is checked, by
        // name, and the empty list is ruled out before back() is used.
        EXPECT_TRUE (f.recorder.waitFor (
            [] (Recorder& r)
            { return !r.offers.empty() && r.offers.back().name == std::optional<std::string> ("Pad last"); },
            30s))
            << "the link still follows the hub";
    }
}

} // namespace
