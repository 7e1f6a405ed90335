/*
 * Checks how CameraDevice lists, opens, streams and closes cameras, mostly against a
 * FakeCaptureBackend. Building such a backend makes the static calls of CameraDevice see its
 * devices, so a test creates it before it lists or opens anything. Frames pushed into the
 * backend's stream pass through the device's capture thread, which hands them to the listeners as
 * images; a RecordingListener files them in a Journal that the test thread polls. Because delivery
 * runs on another thread, a test waits for a count before it looks at the entries. The first two
 * tests use the real system, and the presence of a capture node decides which of them is skipped.
 */
#include "video/sources/CameraDevice.h"
#include "video/sources/V4L2CaptureBackend.h"

#include "foundation/tests/support/TestSupport.h"
#include "video/tests/support/FakeCaptureBackend.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace
{

using testing_support::waitUntil;
using testing_support::waitUntilWithoutMessageLoop;
using video::CameraDevice;
using video_testing::FakeCaptureBackend;

/** Records what it receives, in order, with the listener that received it. */
struct Journal
{
    // Guards entries, which the capture thread appends to while the test thread polls size().
    std::mutex mutex;
    // Tests index this without the lock, which holds only once the expected count has been reached
    // and no further frame has been pushed.
    std::vector<std::pair<int, juce::Image>> entries;

    void add (int who, const juce::Image& image)
    {
        const std::lock_guard<std::mutex> hold (mutex);
        entries.emplace_back (who, image);
    }

    size_t size()
    {
        const std::lock_guard<std::mutex> hold (mutex);
        return entries.size();
    }
};

// Keeps a reference to its journal, so the journal has to be declared before the listener. Several
// listeners may share one journal; the id then tells their entries apart.
struct RecordingListener : CameraDevice::Listener
{
    RecordingListener (Journal& j, int idToUse) : journal (j), id (idToUse) {}
    void imageReceived (const juce::Image& image) override { journal.add (id, image); }
    Journal& journal;
    int id;
};

// The empty second field is the error text of the device: left empty, the device opens; filled in,
// as for "Busy Cam" below, opening fails with that text.
FakeCaptureBackend::Device cam (const char* name, int w = 320, int h = 240)
{
    return {name, {}, w, h};
}

// Runs against the real system, since no fake backend is built, and means something only where
// there is no capture node.
TEST (CameraDevice, WithoutCaptureNodesTheSystemListsNoneAndOpensNone)
{
    if (!video::V4L2CaptureBackend::findCaptureNodes().isEmpty())
        GTEST_SKIP() << "this machine has a capture device";

    EXPECT_TRUE (CameraDevice::getAvailableDevices().isEmpty());
    EXPECT_EQ (CameraDevice::openDevice (0), nullptr);
}

// The counterpart of the test above: it needs a real node and is skipped without one.
TEST (CameraDevice, RealCaptureNodeDeliversFrames)
{
    if (video::V4L2CaptureBackend::findCaptureNodes().isEmpty())
        GTEST_SKIP() << "no capture device on this machine";

    auto device = CameraDevice::openDevice (0);
    ASSERT_NE (device, nullptr);
    // A node can exist and still refuse to open. The device is then returned with an error text
    // rather than as null, and the test is skipped with that text as its reason.
    if (device->getLastError().isNotEmpty())
        GTEST_SKIP() << device->getLastError();
    Journal journal;
    RecordingListener listener (journal, 1);
    device->addListener (&listener);
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return journal.size() > 0; }));
    // A real camera keeps sending frames, and the device is declared before the listener and so
    // outlives it. Without this call a frame could reach a listener that is already destroyed.
    device->removeListener (&listener);
    EXPECT_GE (device->getWidth(), 160);
}

// Positions in the backend's list are the indices that openDevice takes, so with two devices 0 and
// 1 are valid, while 2, one past the end, and -1 give null.
TEST (CameraDevice, ListsAndOpensTheDevicesOfItsBackEnd)
{
    FakeCaptureBackend backend ({cam ("Cam A"), cam ("Cam B", 176, 144)});

    EXPECT_EQ (CameraDevice::getAvailableDevices(), juce::StringArray ({"Cam A", "Cam B"}));

    // The size of Cam B, 176 x 144, lies between the limits passed here, 100 x 100 and 1920 x
    // 1080.
    auto b = CameraDevice::openDevice (1, 100, 100, 1920, 1080, true);
    ASSERT_NE (b, nullptr);
    EXPECT_EQ (b->getName(), "Cam B");
    EXPECT_EQ (b->getIndex(), 1);
    EXPECT_TRUE (b->getLastError().isEmpty());
    // Before the first frame the device reports the negotiated size, in 4-byte pixels.
    EXPECT_EQ (b->getWidth(), 176);
    EXPECT_EQ (b->getHeight(), 144);
    EXPECT_EQ (b->getBytesPerPixel(), 4);

    EXPECT_EQ (CameraDevice::openDevice (2), nullptr);
    EXPECT_EQ (CameraDevice::openDevice (-1), nullptr);
}

// Covers call order, duplicate and null registrations, and the pixel layout of a delivered image.
TEST (CameraDevice, DeliversArgbFramesOfItsSizeToListenersLastAddedFirst)
{
    FakeCaptureBackend backend ({cam ("Cam A", 160, 120)});
    auto device = CameraDevice::openDevice (0);
    ASSERT_NE (device, nullptr);

    Journal journal;
    RecordingListener first (journal, 1), second (journal, 2), third (journal, 3);
    device->addListener (&first);
    device->addListener (&second);
    device->addListener (&third);
    device->addListener (&second); // already there: still called once a frame
    // Null is ignored by both calls: the frame below still produces three entries, one for each
    // distinct listener.
    device->addListener (nullptr);
    device->removeListener (nullptr);

    auto* stream = backend.getStream (0);
    stream->pushSolid (200, 100, 50);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return journal.size() == 3; }));

    ASSERT_EQ (journal.entries.size(), 3u);
    // The repeated add has not moved the second listener either: it is still called between the
    // third and the first.
    EXPECT_EQ (journal.entries[0].first, 3);
    EXPECT_EQ (journal.entries[1].first, 2);
    EXPECT_EQ (journal.entries[2].first, 1);

    const auto& image = journal.entries[0].second;
    EXPECT_EQ (image.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (image.getWidth(), 160);
    EXPECT_EQ (image.getHeight(), 120);
    EXPECT_EQ (image.getPixelAt (80, 60), juce::Colour (200, 100, 50));
    {
        // Bytes in memory: B, G, R, A.
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        // The solid colour was pushed as red 200, green 100, blue 50, so the first pixel starts
        // with 50; its alpha is opaque.
        EXPECT_EQ (pixels.data[0], 50);
        EXPECT_EQ (pixels.data[1], 100);
        EXPECT_EQ (pixels.data[2], 200);
        EXPECT_EQ (pixels.data[3], 255);
    }

    // Removing one listener takes every occurrence of it away.
    device->removeListener (&second);
    stream->pushSolid (1, 2, 3);
    // Three entries from the first frame plus two from this one make five. A leftover registration
    // of the second listener would add a sixth entry and put it between the two expected ones.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return journal.size() == 5; }));
    EXPECT_EQ (journal.entries[3].first, 3);
    EXPECT_EQ (journal.entries[4].first, 1);
}

// Once removeListener returns, the caller may destroy the listener, so it must not return while a
// call into that listener is running. The test holds the capture thread inside the callback,
// removes the listener from a further thread and checks that the removal is still pending.
TEST (CameraDevice, RemovingAListenerWaitsForTheFrameItIsReceiving)
{
    FakeCaptureBackend backend ({cam ("Cam A", 160, 120)});
    auto device = CameraDevice::openDevice (0);
    ASSERT_NE (device, nullptr);

    struct SlowListener : CameraDevice::Listener
    {
        // These flags are atomic because the capture thread and the test thread share them. The
        // callback reports its entry with inside, spins until mayLeave is set, and sets left as
        // its last act.
        std::atomic<bool> inside{false}, mayLeave{false}, left{false};
        void imageReceived (const juce::Image&) override
        {
            inside = true;
            while (!mayLeave)
                std::this_thread::yield();
            left = true;
        }
    } listener;

    device->addListener (&listener);
    backend.getStream (0)->pushSolid (9, 9, 9);
    // Removal must start after the callback has been entered; otherwise it could finish at once
    // and the wait would go untested.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return listener.inside.load(); }));

    std::atomic<bool> removed{false};
    std::thread remover (
        [&]
        {
            device->removeListener (&listener);
            // Set after removeListener has returned, so a true value means the removal is
            // complete.
            removed = true;
        });
    // While the listener is inside its call, removal does not return.
    EXPECT_FALSE (
        waitUntilWithoutMessageLoop ([&] { return removed.load(); }, std::chrono::milliseconds (100)));
    // This has to come before the join: the remover waits for the callback, and the callback waits
    // for this flag, so joining first would hang.
    listener.mayLeave = true;
    remover.join();
    // The join proves that the removal returned, and left proves that the callback had run to its
    // end by then.
    EXPECT_TRUE (listener.left.load());
}

// A device that exists but cannot be started differs from a bad index: openDevice returns an
// object that carries the name and the error text, with no stream behind it. Adding and removing
// listeners still has to work on it.
TEST (CameraDevice, ADeviceWhoseInputFailsIsReturnedWithTheSystemsTextAndDeliversNothing)
{
    FakeCaptureBackend backend ({{"Busy Cam", "Device or resource busy", 320, 240}});
    auto device = CameraDevice::openDevice (0);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getName(), "Busy Cam");
    EXPECT_EQ (device->getLastError(), "Device or resource busy");
    EXPECT_FALSE (device->isCapturing());
    EXPECT_EQ (backend.getStream (0), nullptr);

    Journal journal;
    RecordingListener listener (journal, 1);
    device->addListener (&listener);
    device->removeListener (&listener);
    EXPECT_EQ (journal.size(), 0u);
}

TEST (CameraDevice, DeletingADeviceEndsItsCaptureThreadFirst)
{
    FakeCaptureBackend backend ({cam ("Cam A", 160, 120)});
    auto device = CameraDevice::openDevice (0);
    ASSERT_NE (device, nullptr);
    // The stream goes away together with the device, so this pointer must not be used after the
    // reset below.
    auto* stream = backend.getStream (0);
    // The capture thread starts on its own time, so isCapturing() may still be false right after
    // opening.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return device->isCapturing(); }));

    Journal journal;
    RecordingListener listener (journal, 1);
    device->addListener (&listener);
    stream->pushSolid (1, 1, 1);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return journal.size() == 1; }));

    // The thread is parked in its wait when the device goes: it has left, and the stream is gone.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return backend.waitsInside.load() == 1; }));
    // The listener is still registered here. Deletion has to end the thread before it returns, so
    // that waitsInside is back at zero and nothing can call the listener afterwards.
    device.reset();
    EXPECT_EQ (backend.waitsInside.load(), 0);
    EXPECT_EQ (backend.streamsDestroyed.load(), 1);
    EXPECT_EQ (journal.size(), 1u);
}

// Pushes three unusable frames and then a good one through the same stream, to show that a bad
// frame costs only itself and that capture carries on.
TEST (CameraDevice, BadFramesAreDroppedAndAnUnpluggedDeviceEndsQuietly)
{
    FakeCaptureBackend backend ({cam ("Cam A", 160, 120)});
    auto device = CameraDevice::openDevice (0);
    ASSERT_NE (device, nullptr);
    Journal journal;
    RecordingListener listener (journal, 1);
    device->addListener (&listener);
    auto* stream = backend.getStream (0);

    video::CaptureFrame shortFrame;
    shortFrame.format = video::CapturePixelFormat::yuyv;
    shortFrame.width = 160;
    shortFrame.height = 120;
    // YUYV takes two bytes a pixel, so 160 x 120 needs 38400 bytes; this frame has 38399.
    stream->push (shortFrame, std::vector<std::uint8_t> (160 * 120 * 2 - 1, 0x80));

    video::CaptureFrame corrupt;
    corrupt.format = video::CapturePixelFormat::mjpeg;
    corrupt.width = 160;
    corrupt.height = 120;
    // Labelled MJPEG, but these eight bytes do not decode to a picture.
    stream->push (corrupt, {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x12, 0x34});

    video::CaptureFrame huge;
    huge.format = video::CapturePixelFormat::yuyv;
    huge.width = 100000;
    huge.height = 2;
    // A 100000 x 2 YUYV picture would take 400000 bytes, and 64 come with it. The claimed size
    // must not be believed.
    stream->push (huge, std::vector<std::uint8_t> (64, 0));

    stream->pushSolid (7, 8, 9);
    // Four frames taken from the stream against one journal entry shows that the bad ones were
    // consumed and dropped, not left waiting. The journal has its own wait because the listener
    // may be called a little after the count rises.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return stream->getDeliveredCount() == 4; }));
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return journal.size() == 1; }));
    EXPECT_EQ (journal.entries[0].second.getPixelAt (0, 0), juce::Colour (7, 8, 9));

    stream->end();
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return !device->isCapturing(); }));
    // Deleting a device whose capture has already ended must work as well as deleting a running
    // one.
    device.reset();
}

TEST (CameraDevice, RecordingOnlySetsAndClearsAFlag)
{
    FakeCaptureBackend backend ({cam ("Cam A")});
    auto device = CameraDevice::openDevice (0);
    ASSERT_NE (device, nullptr);
    EXPECT_FALSE (device->isRecording());
    // The folder does not exist, yet the flag is set all the same: no file is created and no error
    // is reported.
    device->startRecordingToFile (juce::File ("/nonexistent/take.mov"));
    EXPECT_TRUE (device->isRecording());
    EXPECT_FALSE (juce::File ("/nonexistent/take.mov").exists());
    device->stopRecording();
    EXPECT_FALSE (device->isRecording());
    // No frame time is kept, so the result equals a default-constructed Time.
    EXPECT_EQ (device->getTimeOfFirstRecordedFrame(), juce::Time());
}

TEST (CameraDevice, ThePreviewShowsTheLatestFrameOfTheRunningCapture)
{
    FakeCaptureBackend backend ({cam ("Cam A", 160, 120)});
    auto device = CameraDevice::openDevice (0);
    ASSERT_NE (device, nullptr);
    auto* stream = backend.getStream (0);

    Journal journal;
    RecordingListener listener (journal, 1);
    device->addListener (&listener);
    stream->pushSolid (10, 20, 30);
    // Makes sure that the device is really streaming before the viewer is created.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return journal.size() == 1; }));

    // Made while the device streams: it shows the device's frames, through no second stream.
    auto viewer = device->createViewerComponent();
    EXPECT_EQ (viewer->getWidth(), 436);
    EXPECT_EQ (viewer->getHeight(), 260);
    EXPECT_EQ (backend.getStream (0), stream);

    // Two frames in a row: the viewer may skip the green one, but it has to end up with the blue
    // one. The wait uses waitUntil, unlike the other waits of these tests.
    stream->pushSolid (0, 200, 0);
    stream->pushSolid (0, 0, 220);
    ASSERT_TRUE (waitUntil (
        [&]
        {
            auto latest = viewer->getLatestFrame();
            return latest.isValid() && latest.getPixelAt (0, 0) == juce::Colour (0, 0, 220);
        }));

    // The bars are (436 - 346.7) / 2, about 44.7 pixels wide, so x = 10 and x = 425 fall inside
    // them and x = 218 is the middle of the picture.
    const auto snapshot = viewer->createComponentSnapshot (viewer->getLocalBounds(), false);
    // 160 x 120 fitted into 436 x 260: 346.7 wide, centred, black bars left and right.
    EXPECT_EQ (snapshot.getPixelAt (218, 130), juce::Colour (0, 0, 220));
    EXPECT_EQ (snapshot.getPixelAt (10, 130), juce::Colours::black);
    EXPECT_EQ (snapshot.getPixelAt (425, 130), juce::Colours::black);

    viewer.reset();
    device->removeListener (&listener);
}

} // namespace
