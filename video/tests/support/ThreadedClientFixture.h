#pragma once

#include "video/core/FrameBlockPool.h"
#include "video/sources/SourceVideoClientThreaded.h"
#include "video/tests/support/RecordingVideoDriver.h"
#include "video/tests/support/VideoClips.h"

#include "foundation/tests/support/TestSupport.h"

#include <chrono>
#include <cmath>
#include <memory>

namespace video_testing
{

/** How long a test waits for decoding: generous, for a loaded machine. */
constexpr std::chrono::milliseconds kDecodingDeadline{20000};

/** A slot's frame memory, and the frame period of the index clips. */
constexpr std::uint64_t kThreadedSlotBytes = 16588800;
constexpr double kIndexClipPeriodMs = 40.0;

/** The clips the video client tests play, made once per process. */
struct ClientClips
{
    testing_support::TempDirectory folder;
    juce::File four = folder.file ("four.mp4");
    juce::File ten = folder.file ("ten.mp4");
    juce::File audio = folder.file ("tone.m4a");
    bool made =
        video_testing::makeIndexClip (four, 4.0) && video_testing::makeIndexClip (ten, 10.0) &&
        video_testing::runFfmpeg ({"-f", "lavfi", "-i", "sine=d=1", "-c:a", "aac", audio.getFullPathName()});
};

inline const ClientClips& clientClips()
{
    static ClientClips clips;
    return clips;
}

/** A client on a recording driver and its own slot memory (and, when asked, an alternate one). */
struct TestClient
{
    explicit TestClient (bool twoLists = false, std::uint64_t bytes = kThreadedSlotBytes)
        : memory (bytes, 0, video::FrameStorage::Heap),
          alternate (twoLists ? std::make_unique<video::FrameBlockPool> (bytes, 0, video::FrameStorage::Heap)
                              : nullptr)
    {
        auto recording = std::make_unique<RecordingVideoDriver>();
        driver = recording.get();
        client = std::make_unique<video::SourceVideoClientThreaded> (std::move (recording));
        client->setFrameMemory (&memory, alternate.get());
    }

    bool openAndLoad (const juce::File& file)
    {
        const auto path = file.getFullPathName();
        return client->openPath (path, false) && client->load (path);
    }

    /** Feeds the position and updates until a frame is shown for it, or the deadline passes. */
    bool showsFrameFor (double position)
    {
        client->setMediaPosition (position);
        return testing_support::waitUntilWithoutMessageLoop (
            [&]
            {
                client->update (false);
                const auto expected = static_cast<int> (std::floor (position / kIndexClipPeriodMs));
                return driver->lastShown() == expected || driver->lastShown() == expected + 1;
            },
            kDecodingDeadline);
    }

    video::FrameBlockPool memory;
    std::unique_ptr<video::FrameBlockPool> alternate;
    RecordingVideoDriver* driver = nullptr;
    std::unique_ptr<video::SourceVideoClientThreaded> client;
};

} // namespace video_testing
