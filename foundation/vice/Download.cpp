#include "foundation/vice/Download.h"

#include <juce_events/juce_events.h>

namespace vice
{

namespace
{
    constexpr int kMaxRedirects = 5;
    constexpr int kMaxEmptyReads = 1000; // a connection that keeps answering nothing is given up on

    bool isFetchableAddress (const juce::URL& url)
    {
        const auto text = url.toString (false);
        return text.startsWithIgnoreCase ("http://") || text.startsWithIgnoreCase ("https://");
    }

    /** N of a "Content-Range: bytes *\/N" answer, −1 when absent or of another form. */
    juce::int64 unsatisfiedRangeSize (juce::WebInputStream& connection)
    {
        const auto range = connection.getResponseHeaders().getValue ("Content-Range", {}).trim();

        if (!range.startsWithIgnoreCase ("bytes */"))
            return -1;

        const auto digits = range.fromFirstOccurrenceOf ("/", false, false).trim();
        return digits.isNotEmpty() && digits.containsOnly ("0123456789") ? digits.getLargeIntValue() : -1;
    }
} // namespace

Download::Download (DownloadOwner* downloadOwner) : owner (downloadOwner), buffer (kBufferBytes) {}

Download::~Download() = default;

void Download::setDestinationFolder (const juce::File& folder)
{
    destinationFolder = folder;
}

void Download::setURL (const juce::URL& address)
{
    url = address;
}

void Download::setTargetName (const juce::String& name)
{
    targetName = name;
}

void Download::setTimeout (int milliseconds)
{
    timeoutMs = milliseconds;
}

bool Download::shouldStop()
{
    return connection.isCancelled() || (owner != nullptr && owner->downloadShouldStop (*this));
}

void Download::cancel()
{
    connection.cancel();
}

bool Download::isApplicationQuitting() const
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->hasStopMessageBeenSent();
}

juce::String Download::targetNameFor (const juce::URL& address)
{
    const auto text = address.toString (false);
    auto name = text.containsChar ('/') ? text.fromLastOccurrenceOf ("/", false, false) : text;

    // "+" is a space, then the escapes; what decodes to a separator stays inside the folder.
    name = juce::URL::removeEscapeChars (name.replaceCharacter ('+', ' ')).replaceCharacters ("/\\", "__");

    if (name.isEmpty() || name.containsOnly ("."))
        return {};

    return name;
}

int Download::fail()
{
    connection.close();
    status = failed;
    return status;
}

int Download::download (bool resume)
{
    connection.rearm();
    status = failed;

    const auto name = targetName.isNotEmpty() ? targetName : targetNameFor (url);
    targetFile = name.isNotEmpty() ? destinationFolder.getChildFile (name) : juce::File();

    if (name.isEmpty() || !isFetchableAddress (url) || targetFile.isDirectory())
        return fail();

    juce::int64 offset = 0;

    if (targetFile.existsAsFile())
    {
        if (resume)
        {
            offset = targetFile.getSize();
        }
        else
        {
            targetFile.deleteFile();
            targetFile.create();
        }
    }

    if (!connection.open (url, offset, timeoutMs, kMaxRedirects) || shouldStop())
        return fail();

    // Where the body goes: a range answer continues the partial file, a whole answer replaces it.
    juce::int64 writeFrom = 0;

    switch (connection->getStatusCode())
    {
    case 200:
        break;

    case 206:
        writeFrom = offset;
        break;

    case 416:
        if (offset > 0)
        {
            if (unsatisfiedRangeSize (*connection.get()) == offset)
            {
                connection.close();
                status = finished;
                return status;
            }

            targetFile.deleteFile();
        }
        return fail();

    default:
        return fail();
    }

    const juce::int64 total = connection->getTotalLength();
    bool written = false, stopRequested = false, loopFailed = false, cleanEnd = false;
    juce::int64 received = 0;

    // A body at least as large as the free space fails before anything is written.
    if (total < 0 || total < targetFile.getParentDirectory().getBytesFreeOnVolume())
    {
        juce::FileOutputStream out (targetFile, kBufferBytes);

        if (out.failedToOpen())
            return fail();

        if (!out.setPosition (writeFrom) || (writeFrom == 0 && out.truncate().failed()))
            loopFailed = true;

        for (int emptyReads = 0; !loopFailed;)
        {
            if (connection.isCancelled())
            {
                stopRequested = true;
                break;
            }

            // After a connection error the bytes already received are still read out (and kept for
            // a resume); the stream is exhausted once they are gone.
            if (connection->isExhausted())
            {
                cleanEnd = !connection->isError();
                break;
            }

            const juce::int64 remaining = total >= 0 ? total - received : kBufferBytes;

            if (remaining < 0)
            {
                loopFailed = true;
                break;
            }

            if (remaining == 0)
            {
                cleanEnd = true;
                break;
            }

            const int got = connection->read (
                buffer.get(), static_cast<int> (juce::jmin<juce::int64> (remaining, kBufferBytes)));

            if (got < 0)
            {
                loopFailed = true;
                break;
            }

            if (shouldStop())
            {
                stopRequested = true;
                break;
            }

            // Bytes that arrived before a connection error are still the body's: they are kept for a
            // later resume, and the error ends the loop at its next round.

            if (got == 0 && ++emptyReads > kMaxEmptyReads)
            {
                loopFailed = true;
                break;
            }

            if (got > 0 && !out.write (buffer.get(), static_cast<size_t> (got)))
            {
                loopFailed = true;
                break;
            }

            emptyReads = got > 0 ? 0 : emptyReads;
            received += got;

            if (owner != nullptr && total >= 0)
                owner->downloadProgressChanged (*this, static_cast<double> (writeFrom + received) /
                                                           static_cast<double> (writeFrom + total));
        }

        out.flush();
        written = out.getStatus().wasOk() && !loopFailed;
    }

    const bool complete = written && cleanEnd && !stopRequested &&
                          (total < 0 || (received >= total && targetFile.getSize() == writeFrom + total));

    if (complete)
    {
        // Without an announced length, a clean end of the body is the end of the file.
        if (owner != nullptr && total < 0)
            owner->downloadProgressChanged (*this, 1.0);

        connection.close();
        status = finished;
        return status;
    }

    // A stop the owner asked for leaves nothing behind, unless the application is quitting: then the
    // partial file is kept for the next run. (A connection error never sets the stop: it ends the loop
    // when the stream runs dry, and the partial file stays for a resume.)
    const bool userStop = stopRequested && !isApplicationQuitting();

    if (userStop || !resume)
        targetFile.deleteFile();

    return fail();
}

} // namespace vice
