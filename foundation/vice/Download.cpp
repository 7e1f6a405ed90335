#include "foundation/vice/Download.h"

#include <juce_events/juce_events.h>

#include <optional>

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

    /** The first, last and total of a "Content-Range: bytes F-L/T" answer; nothing for any other form. */
    struct ContentRange
    {
        juce::int64 first = -1, last = -1, total = -1;
    };

    std::optional<ContentRange> contentRangeOf (juce::WebInputStream& connection)
    {
        const auto range = connection.getResponseHeaders().getValue ("Content-Range", {}).trim();

        if (!range.startsWithIgnoreCase ("bytes "))
            return std::nullopt;

        const auto spec = range.substring (6).trim();
        const auto first = spec.upToFirstOccurrenceOf ("-", false, false).trim();
        const auto last =
            spec.fromFirstOccurrenceOf ("-", false, false).upToFirstOccurrenceOf ("/", false, false).trim();
        const auto total = spec.fromFirstOccurrenceOf ("/", false, false).trim();

        for (const auto* part : {&first, &last, &total})
            if (part->isEmpty() || part->length() > 18 || !part->containsOnly ("0123456789"))
                return std::nullopt;

        return ContentRange{first.getLargeIntValue(), last.getLargeIntValue(), total.getLargeIntValue()};
    }

    /** The answer's strong validator: a strong ETag, else its Last-Modified date; empty without one, or
        when it would not fit on one header line. */
    juce::String validatorOf (juce::WebInputStream& connection)
    {
        const auto headers = connection.getResponseHeaders();
        auto validator = headers.getValue ("ETag", {}).trim();

        if (validator.isEmpty() || validator.startsWith ("W/"))
            validator = headers.getValue ("Last-Modified", {}).trim();

        if (validator.length() > 256)
            return {};

        for (auto p = validator.getCharPointer(); !p.isEmpty(); ++p)
            if (*p < 32 || *p == 127)
                return {};

        return validator;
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

juce::File Download::validatorFileFor (const juce::File& target)
{
    return target.getSiblingFile (target.getFileName() + ".validator");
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

    const auto validatorFile = validatorFileFor (targetFile);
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

    // A validator belongs to the partial file it was saved with.
    if (offset == 0)
        validatorFile.deleteFile();

    const auto result = transfer (offset, resume);

    if (result == Attempt::restart)
    {
        // A range answer that does not continue the partial file: the partial file goes and the whole
        // file is asked for once more.
        targetFile.deleteFile();
        validatorFile.deleteFile();
        connection.close();
        return transfer (0, resume) == Attempt::finished ? status : fail();
    }

    return result == Attempt::finished ? status : fail();
}

Download::Attempt Download::transfer (juce::int64 offset, bool resume)
{
    const auto validatorFile = validatorFileFor (targetFile);

    // A resumed request names the partial file's validator: a resource that has changed since then is
    // answered whole, never spliced onto the old bytes.
    juce::String extraHeaders;

    if (offset > 0 && validatorFile.existsAsFile())
    {
        const auto validator = validatorFile.loadFileAsString().trim();

        if (validator.isNotEmpty() && !validator.containsAnyOf ("\r\n"))
            extraHeaders = "If-Range: " + validator;
    }

    if (!connection.open (url, offset, timeoutMs, kMaxRedirects, extraHeaders) || shouldStop())
        return Attempt::failed;

    // Where the body goes: a range answer continues the partial file, a whole answer replaces it.
    juce::int64 writeFrom = 0, finalSize = -1;
    const juce::int64 total = connection->getTotalLength();

    switch (connection->getStatusCode())
    {
    case 200:
        break;

    case 206:
    {
        // Only the rest of this very file continues it: the range starts at the partial file's end and
        // runs to the end of a file whose size the answer states.
        const auto range = contentRangeOf (*connection.get());

        if (offset == 0 || !range.has_value() || range->first != offset || range->last + 1 != range->total ||
            (total >= 0 && total != range->total - offset))
            return offset > 0 ? Attempt::restart : Attempt::failed;

        writeFrom = offset;
        finalSize = range->total;
        break;
    }

    case 416:
        if (offset > 0)
        {
            if (unsatisfiedRangeSize (*connection.get()) == offset)
            {
                connection.close();
                validatorFile.deleteFile();
                status = finished;
                return Attempt::finished;
            }

            targetFile.deleteFile();
            validatorFile.deleteFile();
        }
        return Attempt::failed;

    default:
        return Attempt::failed;
    }

    // The validator is kept beside the partial file for a later resume.
    if (const auto validator = validatorOf (*connection.get()); validator.isNotEmpty())
        validatorFile.replaceWithText (validator);
    else
        validatorFile.deleteFile();

    bool written = false, stopRequested = false, loopFailed = false, cleanEnd = false;
    juce::int64 received = 0;

    // A body at least as large as the free space fails before anything is written.
    if (total < 0 || total < targetFile.getParentDirectory().getBytesFreeOnVolume())
    {
        juce::FileOutputStream out (targetFile, kBufferBytes);

        if (out.failedToOpen())
            return Attempt::failed;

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

    const auto size = targetFile.getSize();
    const bool complete = written && cleanEnd && !stopRequested &&
                          (total < 0 || (received >= total && size == writeFrom + total)) &&
                          (finalSize < 0 || size == finalSize);

    if (complete)
    {
        // Without an announced length, a clean end of the body is the end of the file.
        if (owner != nullptr && total < 0)
            owner->downloadProgressChanged (*this, 1.0);

        connection.close();
        validatorFile.deleteFile();
        status = finished;
        return Attempt::finished;
    }

    // A stop the owner asked for leaves nothing behind, unless the application is quitting: then the
    // partial file is kept for the next run. (A connection error never sets the stop: it ends the loop
    // when the stream runs dry, and the partial file stays for a resume.)
    const bool userStop = stopRequested && !isApplicationQuitting();

    if (userStop || !resume)
    {
        targetFile.deleteFile();
        validatorFile.deleteFile();
    }

    return Attempt::failed;
}

} // namespace vice
