#pragma once

#include "audio/Cachable.h"

#include "foundation/core/Interval.h"
#include "foundation/vice/Interval.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

namespace brio
{

/** Audio held in memory that reads like a file and writes its own samples to a stream in WAV, AIFF, Ogg
    Vorbis or FLAC on the shared writing thread, reporting the end through a callback. */
class SampleMemoryReadWriter : public juce::AudioFormatReader, public Cachable
{
public:
    /** Called once a write is over and the file is finished and closed: (user data, the reader, "" or
        "Error while writing."). Runs on the writing thread after a complete write, outside every lock of
        that thread, and on the message thread after a failed one. It must not delete the reader. */
    using CompletionCallback = void (*) (void* userData, SampleMemoryReadWriter* reader,
                                         const juce::String& error);

    /** The error text a failed write reports. */
    static constexpr const char* kWriteError = "Error while writing.";

    /** Samples written per step of the writing thread. */
    static constexpr int kWriteChunk = 65536;

    /** An empty reader named "SampleMemoryReadWriter". Any thread but the audio thread. */
    SampleMemoryReadWriter();

    /** Stops any write (the file is finished as far as it was written) and frees the writer. Not on the
        writing thread. */
    ~SampleMemoryReadWriter() override;

    /** Starts writing every sample to the stream in the format the text names ("wav", "aif", "ogg" or
        "flac", tested in that order) and returns true; the writer then owns the stream. Returns false,
        leaving the stream to the caller and never calling back, when no format matches, the format makes
        no writer, or a write is still running. Any thread but the audio thread. */
    virtual bool writeTo (juce::OutputStream* stream, const juce::String& formatText, int channels,
                          int bitsPerSampleToWrite, CompletionCallback callback, double rate, void* userData);

    /** Loading progress as a fraction of the length; `complete` tells whether loading is over. Any
        thread. */
    virtual core::Interval getLoadingProgress (bool& complete) const = 0;

    /** The range of samples this reader covers. Any thread. */
    virtual vice::Int64Interval getLoadedRange() const = 0;

    /** Samples the memory holds once loaded. Any thread. */
    virtual juce::int64 getNumSamplesInMemory() const = 0;

    /** Writes the next chunk; false once the reader leaves the writing thread. The writing thread. */
    bool writeNextChunk();

    /** Whether a write is running (from a successful writeTo until the completion step). Any thread. */
    bool isWriting() const noexcept { return writing.load(); }

    /** The stream given to the running write, or null; null again once the write is over, before the
        completion callback. The writing thread. */
    juce::OutputStream* getOutputStream() const noexcept { return outputStream; }

    /** The file the running or last write went to, when its stream was a file stream; else none. Inside
        the completion callback, or the writing thread. */
    const juce::File& getOutputFile() const noexcept { return outputFile; }

    /** Samples written by the running or last write. Any thread. */
    juce::int64 getSamplesWritten() const noexcept { return samplesWritten.load(); }

    /** Takes the reader off the writing thread, waiting for a running step or completion, and cancels a
        pending completion. A running write ends without its callback; the file is finished as far as
        written. The destructor of a derived class calls it first. Not on the writing thread. */
    void stopWriting();

    /** The completion step: deletes the writer, which finishes and closes the file, then calls the
        callback. The writing thread after its round, or the message thread for a failed write. */
    void finishWrite();

    /** The completion step of a write, handed from the writing step to the writing thread's end of round
        (or, for a failed write, to the message thread). Whoever takes the reader out first owns the step:
        the completion runs it, or the reader, going first, cancels it. No lock is held while the callback
        runs, so the callback may take any lock the reader's owner holds while it deletes another reader. */
    struct PendingCompletion
    {
        std::atomic<SampleMemoryReadWriter*> reader{nullptr};
        bool onMessageThread = false;
        juce::WaitableEvent done{true}; // signalled once the step has run or was cancelled

        /** Runs the step unless it was cancelled, then signals. The completing thread. */
        void run();
    };

protected:
    /** Fills `count` samples from `start` of each of `numChannels` destination channels with left-justified
        16-bit integers (the sample × 65,536). This base reads itself as floats and converts them by the
        16-bit rule. The writing thread. */
    virtual void readForWriting (int* const* destination, int numChannels, juce::int64 start, int count);

private:
    CompletionCallback completionCallback = nullptr;
    void* callbackUserData = nullptr;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::OutputStream* outputStream = nullptr;
    juce::File outputFile;
    juce::String errorText;
    std::atomic<juce::int64> samplesWritten{0};
    std::atomic<bool> writing{false};
    juce::HeapBlock<int> writeBlock;
    int writeChannels = 0;
    std::shared_ptr<PendingCompletion> pendingCompletion;

    void handOverCompletion (bool onMessageThread);

    JUCE_DECLARE_NON_COPYABLE (SampleMemoryReadWriter)
};

} // namespace brio
