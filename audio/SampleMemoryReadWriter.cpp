/*
 * Writes a reader's samples to a stream in steps of at most 65,536 and reports the end through a
 * completion. writeTo makes the format writer and lists the reader with the shared writing thread,
 * which calls writeNextChunk until it returns false. Each step gets left-justified integers from
 * readForWriting; the last one wraps the ending in a shared PendingCompletion. The completing
 * thread and stopWriting both exchange its reader pointer for null, so just one of them gets to
 * act on it.
 */
#include "audio/SampleMemoryReadWriter.h"

#include "audio/CachedAudioSampleBuffer.h"
#include "audio/SharedSampleMemoryWritingThread.h"

#include <algorithm>
#include <utility>

namespace brio
{

namespace
{
    // The reader whose completion runs on this thread, if any.
    thread_local const SampleMemoryReadWriter* completingReader = nullptr;

    std::unique_ptr<juce::AudioFormat> formatForText (const juce::String& text)
    {
        // The tests are case-sensitive and the first match wins, so "WAV" finds no format, while
        // "flac or wav" gives WAV.
        if (text.contains ("wav"))
            return std::make_unique<juce::WavAudioFormat>();
        if (text.contains ("aif"))
            return std::make_unique<juce::AiffAudioFormat>();
        if (text.contains ("ogg"))
            return std::make_unique<juce::OggVorbisAudioFormat>();
        if (text.contains ("flac"))
            return std::make_unique<juce::FlacAudioFormat>();
        return {};
    }
} // namespace

SampleMemoryReadWriter::SampleMemoryReadWriter() : juce::AudioFormatReader (nullptr, "SampleMemoryReadWriter")
{
}

// A writing step calls the virtual readForWriting, so a derived class must have called stopWriting
// before its own members go; this call then finds nothing left to stop.
SampleMemoryReadWriter::~SampleMemoryReadWriter()
{
    stopWriting();
}

void SampleMemoryReadWriter::stopWriting()
{
    SharedSampleMemoryWritingThread::remove (this);

    if (auto pending = pendingCompletion)
    {
        // A completion that took the reader first is running or has run: let it end, unless this is its
        // own thread, inside the callback.
        if (pending->reader.exchange (nullptr) == nullptr && completingReader != this)
            pending->done.wait (-1);

        pending->done.signal();
    }

    pendingCompletion.reset();
    writer.reset();
    outputStream = nullptr;
    writing = false;
}

bool SampleMemoryReadWriter::writeTo (juce::OutputStream* stream, const juce::String& formatText,
                                      int channels, int bitsPerSampleToWrite, CompletionCallback callback,
                                      double rate, void* userData)
{
    // A second write would replace the running writer and leave its file unfinished.
    if (stream == nullptr || writing.load() || channels <= 0)
        return false;

    auto format = formatForText (formatText);

    if (format == nullptr)
        return false;

    std::unique_ptr<juce::AudioFormatWriter> created (format->createWriterFor (
        stream, rate, static_cast<unsigned int> (channels), bitsPerSampleToWrite, {}, 0));

    if (created == nullptr)
        return false;

    completionCallback = callback;
    callbackUserData = userData;
    outputStream = stream;
    auto* fileStream = dynamic_cast<juce::FileOutputStream*> (stream);
    outputFile = fileStream != nullptr ? fileStream->getFile() : juce::File();
    writer = std::move (created);
    writeChannels = channels;
    writeBlock.malloc (static_cast<size_t> (channels) * kWriteChunk);
    errorText.clear();
    pendingCompletion.reset();
    samplesWritten = 0;
    // Everything a step reads is set by now, because the writing thread may call writeNextChunk as
    // soon as the reader is listed.
    writing = true;
    SharedSampleMemoryWritingThread::add (this);
    return true;
}

bool SampleMemoryReadWriter::writeNextChunk()
{
    if (writer == nullptr)
        return false;

    const auto written = samplesWritten.load();

    // With 150,000 samples the steps write 65,536, 65,536 and 18,928; the fourth finds nothing
    // left and hands over the completion. A length of 0 goes there at once.
    if (written < lengthInSamples)
    {
        const auto n = static_cast<int> (std::min<juce::int64> (lengthInSamples - written, kWriteChunk));
        // The extra entry stays null: AudioFormatWriter::write takes a null-terminated channel
        // list.
        std::vector<int*> channels (static_cast<size_t> (writeChannels) + 1, nullptr);

        for (int c = 0; c < writeChannels; ++c)
            channels[static_cast<size_t> (c)] = writeBlock.get() + static_cast<size_t> (c) * kWriteChunk;

        readForWriting (channels.data(), writeChannels, written, n);

        if (writer->write (const_cast<const int**> (channels.data()), n))
        {
            samplesWritten = written + n;
            return true;
        }

        errorText = kWriteError;
        handOverCompletion (true);
        return false;
    }

    errorText.clear();
    handOverCompletion (false);
    return false;
}

void SampleMemoryReadWriter::handOverCompletion (bool onMessageThread)
{
    // The step runs under the writing thread's lock: the callback, which may take other locks, runs later.
    pendingCompletion = std::make_shared<PendingCompletion>();
    pendingCompletion->reader = this;
    pendingCompletion->onMessageThread = onMessageThread;
    SharedSampleMemoryWritingThread::complete (pendingCompletion);
}

void SampleMemoryReadWriter::PendingCompletion::run()
{
    if (auto* taken = reader.exchange (nullptr))
    {
        // Marks this thread as inside the reader's callback, so that stopWriting called from there
        // does not wait for its own end; the previous mark is restored for nested completions.
        const auto* outer = std::exchange (completingReader, taken);
        taken->finishWrite();
        completingReader = outer;
    }

    done.signal();
}

void SampleMemoryReadWriter::finishWrite()
{
    // Callers act on the file: it is finished and closed before they hear of it.
    writer.reset();
    outputStream = nullptr;
    // The callback may start a new write, and writeTo would clear errorText while the callback
    // still holds a reference to it, hence the local copies.
    const auto callback = completionCallback;
    const auto error = errorText;
    writing = false;

    if (callback != nullptr)
        callback (callbackUserData, this, error);
}

void SampleMemoryReadWriter::readForWriting (int* const* destination, int numChannelsToFill,
                                             juce::int64 start, int count)
{
    std::vector<float*> floats (static_cast<size_t> (numChannelsToFill), nullptr);

    for (int c = 0; c < numChannelsToFill; ++c)
        floats[static_cast<size_t> (c)] = reinterpret_cast<float*> (destination[c]);

    // The floats are read into the integer buffer itself, as both types take 32 bits; the loop
    // below replaces each one in place. Channels the reader lacks come back as zeros.
    read (reinterpret_cast<int* const*> (floats.data()), numChannelsToFill, start, count, false);

    for (int c = 0; c < numChannelsToFill; ++c)
        for (int i = 0; i < count; ++i)
            destination[c][i] =
                CachedAudioSampleBuffer::toSample (floats[static_cast<size_t> (c)][i]) * 65536;
}

} // namespace brio
