#pragma once

#include "foundation/vice/CancellableWebConnection.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace vice
{

/** Fetches one file over HTTP into a destination folder, continuing a partial file left by an earlier
    attempt with a byte-range request. Runs on its calling thread, a worker; the owner is asked between
    reads whether to stop and told the progress. Only "http" and "https" addresses are fetched. One
    transfer at a time. */
class Download
{
public:
    /** Who runs a download: stop requests and progress. */
    class DownloadOwner
    {
    public:
        /** True asks the download to stop. The download's thread. */
        virtual bool downloadShouldStop (Download& download) = 0;

        /** The fraction of the whole file now on disk. The download's thread. */
        virtual void downloadProgressChanged (Download& download, double fraction) = 0;

    protected:
        ~DownloadOwner() = default;
    };

    /** Results and status. */
    enum Status
    {
        idle = 0,
        failed = 1,
        finished = 2
    };

    /** Bytes read and buffered at a time. */
    static constexpr int kBufferBytes = 32768;

    /** A download for the owner (may be null), with a connection time-out of 5000 ms. Any thread. */
    explicit Download (DownloadOwner* owner);
    virtual ~Download();

    /** The folder the next download writes into. */
    void setDestinationFolder (const juce::File& folder);

    /** The address of the next download. */
    void setURL (const juce::URL& url);

    /** The plain file name the next download saves to in the destination folder, in place of the
        address's own (targetNameFor); empty: the address's. */
    void setTargetName (const juce::String& name);

    /** The connection time-out of the next download, in milliseconds. */
    void setTimeout (int milliseconds);

    /** Performs the whole transfer, continuing a partial target when `resume` is set; returns (and keeps)
        `failed` or `finished`. A worker thread, never the message thread. */
    int download (bool resume);

    /** The result of the last download (`idle` before the first). */
    int getStatus() const noexcept { return status; }

    /** The file the last download wrote, also after a failure. */
    const juce::File& getDownloadedFile() const noexcept { return targetFile; }

    /** The owner's stop request for this download, or a cancel; false without an owner. */
    bool shouldStop();

    /** Ends the transfer under way from another thread, a connection being opened or a stalled read
        included; it then fails as if the owner had asked to stop. Any thread. */
    void cancel();

    /** The plain file name the address saves to: its last path segment with "+" as a space and "%"
        escapes decoded, separators replaced by "_"; empty when nothing usable is left (an empty segment
        or one of dots only). Any thread. */
    static juce::String targetNameFor (const juce::URL& url);

    /** The small file beside a partial target that keeps the validator of the answer it came from (a
        strong ETag, else Last-Modified), sent as "If-Range" when the file is resumed: the target's name
        followed by ".validator". It goes with the partial file. Any thread. */
    static juce::File validatorFileFor (const juce::File& target);

protected:
    /** True once the application is shutting down (a quit message was posted). The download's thread. */
    virtual bool isApplicationQuitting() const;

private:
    enum class Attempt
    {
        finished,
        failed,
        restart // a range answer that does not continue the partial file
    };

    int fail();
    Attempt transfer (juce::int64 offset, bool resume);

    DownloadOwner* owner;
    int status = idle;
    juce::File destinationFolder;
    juce::File targetFile;
    juce::String targetName;
    juce::URL url;
    int timeoutMs = 5000;
    juce::HeapBlock<char> buffer;

    CancellableWebConnection connection;

    JUCE_DECLARE_NON_COPYABLE (Download)
};

} // namespace vice
