#pragma once

#include "engine/graph/AsyncReaderCreationCallback.h"
#include "engine/graph/ReaderRequestBook.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace torvane_engine
{

class MediaReaderFactory;

/** What a reader request asks for. */
struct ReaderRequest
{
    /** The media path or web address. */
    juce::String path;

    /** Try the FFmpeg format and the picture format before the format manager. */
    bool preferVideoFormats = false;

    /** The slice asked for; a negative start asks for the whole file. */
    double startMs = -1.0;
    double lengthMs = 0.0;

    /** False asks for silence of lengthMs instead of the file's audio. */
    bool realMedia = true;

    /** The id handed to the requester. */
    juce::int64 jobId = 0;

    /** Who receives the reader; may be null. */
    AsyncReaderCreationCallback* callback = nullptr;
};

/** A reader request run on the media reader factory's pool: it opens a web stream for a web address,
    lets the subclass build the reader and posts the result to the requester on the message thread. The
    stop flag is polled before and after every slow step; a stopped request delivers nothing and gives
    back any reader it made. */
class AsyncCreateReader : public juce::ThreadPoolJob
{
public:
    /** Reader error code of a cancelled request. */
    static constexpr int kUserCanceled = 8;

    /** A job for the request of `factory`, which outlives it, with the request book's stop flag. */
    AsyncCreateReader (MediaReaderFactory& factory, ReaderRequest request,
                       std::shared_ptr<ReaderRequestBook> book, ReaderRequestBook::StopFlag stop);
    ~AsyncCreateReader() override;

    /** Builds the reader and posts it. The pool's thread. */
    JobStatus runJob() override;

    /** The id handed to the requester. Any thread. */
    juce::int64 getJobId() const noexcept { return request.jobId; }

    /** True once the pool or the requester asked the job to stop. Any thread. */
    bool isStopRequested() const noexcept { return shouldExit() || stop->load(); }

protected:
    /** Builds the reader from the web stream (owned; null for local media), or null with `error` set. The
        pool's thread. */
    virtual juce::AudioFormatReader* createReader (juce::InputStream* stream) = 0;

    /** Gives a reader back: a shared one to the registry, any other is deleted. Null is ignored. */
    static void dispose (juce::AudioFormatReader* reader);

    MediaReaderFactory& factory;
    ReaderRequest request;
    int error = 0;

private:
    void deliver (juce::AudioFormatReader* reader);

    std::shared_ptr<ReaderRequestBook> book;
    ReaderRequestBook::StopFlag stop;
};

} // namespace torvane_engine
