/*
 * Races eight threads for the single instance of each of two FFmpeg wrappers, then runs JUCE's
 * shutdown deletion and expects the instance to be gone. One template serves both wrapper classes.
 * The remaining checks compare the process-wide lock's address before and after that deletion, and
 * forwarded calls with known FFmpeg results.
 */
#include "video/core/AvWrapper.h"

#include "audio/AvWrapper.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace
{

/** Both wrappers: the video engine's and the process-wide one of the audio and transcoding code. */
template <typename Wrapper> void checkOneInstanceAndShutdown()
{
    std::vector<std::thread> threads;
    std::vector<Wrapper*> seen (8, nullptr);
    std::atomic<bool> go{false};
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back (
            [&, i]
            {
                // The threads spin until all eight have been started, so that their calls overlap
                // as far as possible. Each writes its own slot of seen, which therefore needs no
                // lock.
                while (!go)
                    std::this_thread::yield();
                seen[i] = Wrapper::getInstance();
            });
    go = true;
    for (auto& t : threads)
        t.join();

    const std::set<Wrapper*> distinct (seen.begin(), seen.end());
    EXPECT_EQ (distinct.size(), 1u);
    EXPECT_NE (*distinct.begin(), nullptr);
    EXPECT_EQ (Wrapper::getInstanceWithoutCreating(), *distinct.begin());

    juce::DeletedAtShutdown::deleteAll();
    EXPECT_EQ (Wrapper::getInstanceWithoutCreating(), nullptr);
}

TEST (AvWrapper, ConcurrentCallersShareOneInstanceWhichShutdownDeletes)
{
    checkOneInstanceAndShutdown<video::AvWrapper>();
}

TEST (AvWrapper, TheProcessWideWrapperTooIsOneAndItsLockOutlivesIt)
{
    // Taken before the deletion: the same address afterwards shows that the lock is no part of the
    // deleted instance.
    auto& lock = ffmpegutils::AvWrapper::getLock();
    checkOneInstanceAndShutdown<ffmpegutils::AvWrapper>();
    EXPECT_EQ (&ffmpegutils::AvWrapper::getLock(), &lock);
    const juce::ScopedLock sl (lock);    // still usable
    const juce::ScopedLock again (lock); // and recursive
}

TEST (AvWrapper, CallsForwardToFfmpegAndWorkWithoutASharedLock)
{
    auto* wrapper = video::AvWrapper::getInstance();
    // Other code may share this instance, so the lock found here is put back at the end.
    auto* previous = wrapper->getSharedLock();
    wrapper->setSharedLock (nullptr);
    EXPECT_NE (wrapper->avcodec_find_decoder (AV_CODEC_ID_H264), nullptr);
    EXPECT_EQ (wrapper->avcodec_find_decoder_by_name ("h264_vda"), nullptr);
    EXPECT_EQ (wrapper->av_image_get_buffer_size (AV_PIX_FMT_BGRA, 1600, 1200, 1), 1600 * 1200 * 4);
    EXPECT_EQ ((int)AV_PIX_FMT_BGRA, 28);

    auto* format = wrapper->avformat_alloc_context();
    ASSERT_NE (format, nullptr);
    auto* stream = wrapper->avformat_new_stream (format, 7, nullptr);
    ASSERT_NE (stream, nullptr);
    EXPECT_EQ (stream->id, 7);
    EXPECT_EQ (wrapper->avformat_new_stream (format, nullptr, 9)->id, 9);
    wrapper->avformat_free_context (format);
    wrapper->setSharedLock (previous);
}

} // namespace
