/*
 * Supplies the common steps of an upload: transcoding the source when needed, writing the artwork
 * to a temporary PNG, and reporting progress. Reports go through `serviceTask`, with transcoding
 * filling the first quarter of the bar and sending the rest. Each report also returns whether to
 * go on, so cancellation reaches the working code through its progress callbacks.
 */
#include "sharing/UploadTask.h"

#include "sharing/Manager.h"

#include "foundation/vice/StoppableObject.h"

namespace remote_media
{

// The PNG bytes of the two pictures, generated from sharing/artwork.
extern const unsigned char kDefaultArtwork60[];
extern const int kDefaultArtwork60Size;
extern const unsigned char kDefaultArtwork500[];
extern const int kDefaultArtwork500Size;

// Takes a fraction and passes on a percentage: 0.4 becomes 40. Without a service task nothing is
// reported.
void UploadTask::setProgress (double fraction)
{
    if (serviceTask != nullptr)
        serviceTask->setProgress ((float)(fraction * 100.0), true);
}

void UploadTask::setStatusText (const juce::String& text)
{
    if (serviceTask != nullptr)
        serviceTask->setDescription (text, true);
}

bool UploadTask::isCancelled() const
{
    // Having no service task counts as cancelled, so the report methods then return false.
    if (serviceTask == nullptr || !serviceTask->shouldContinue())
        return true;
    // A task cancelled between the worker taking its job and starting it has its stop request cleared by
    // the start; its stop token still knows.
    auto* token = dynamic_cast<vice::StoppableObject*> (serviceTask);
    return token != nullptr && token->shouldStop();
}

bool UploadTask::reportTranscoding (juce::int64 done, juce::int64 total)
{
    // Half done gives 0.125, shown as 12.5 %. An unknown total (0 or less) stays at 0 rather than
    // dividing by it.
    setProgress (total > 0 ? (double)done / (double)total * 0.25 : 0.0);
    setStatusText (juce::translate ("transcoding"));
    return !isCancelled();
}

bool UploadTask::reportUpload (juce::int64 sent, juce::int64 total)
{
    // Starts where transcoding ends: half sent gives 0.5 * 0.75 + 0.25 = 0.625. An unknown total
    // stays at 0.25.
    setProgress ((total > 0 ? (double)sent / (double)total : 0.0) * 0.75 + 0.25);
    setStatusText (juce::translate ("uploading"));
    return !isCancelled();
}

// `context` is the UploadTask that transcodeIfNeeded() hands to run(); null returns false, as a
// cancelled task does.
bool UploadTask::transcodingCallback (void* context, juce::int64 done, juce::int64 total)
{
    return context != nullptr && static_cast<UploadTask*> (context)->reportTranscoding (done, total);
}

bool UploadTask::uploadCallback (void* context, juce::int64 sent, juce::int64 total)
{
    return context != nullptr && static_cast<UploadTask*> (context)->reportUpload (sent, total);
}

juce::Image UploadTask::getDefaultArtwork (bool small)
{
    return small ? juce::ImageCache::getFromMemory (kDefaultArtwork60, kDefaultArtwork60Size)
                 : juce::ImageCache::getFromMemory (kDefaultArtwork500, kDefaultArtwork500Size);
}

UploadTask::Transcoding UploadTask::transcodeIfNeeded (const UploadDetails& details, bool withSlides)
{
    // Equal paths mean the source itself is uploaded.
    if (details.filePath == details.sourceFilePath)
        return Transcoding::none;

    const juce::File source (details.sourceFilePath), destination (details.filePath);
    auto job = transcode::Manager::getInstance().createTranscoder (
        source, destination, details.endCardSeconds,
        withSlides ? makeSlideList (details) : std::vector<transcode::Slide>());
    if (job == nullptr)
        return Transcoding::none;

    const bool made = job->run (transcodingCallback, this);
    // The job is destroyed before the destination is used or deleted, so it holds nothing of the
    // file by then. A run that succeeds but was cancelled meanwhile still ends as stopped, with
    // its file deleted.
    job.reset();
    if (made && !isCancelled())
        return Transcoding::made;

    // Half a file is never uploaded.
    destination.deleteFile();
    return isCancelled() ? Transcoding::stopped : Transcoding::failed;
}

void UploadTask::removeTranscodedFile (const UploadDetails& details)
{
    // The comparison protects the user's own file, and the absolute path test skips an empty path.
    if (details.filePath != details.sourceFilePath && juce::File::isAbsolutePath (details.filePath))
        juce::File (details.filePath).deleteFile();
}

// Empty means the system's temporary folder.
juce::File UploadTask::artworkFolder;

juce::Image UploadTask::scaleArtwork (const juce::Image& artwork, int maxWidth, int maxHeight)
{
    int w = artwork.getWidth(), h = artwork.getHeight();
    if (h <= maxHeight)
        return artwork;
    // Halves both sides together, stopping once either is within its limit: 1200 x 900 with limits
    // of 500 becomes 600 x 450.
    while (h > maxHeight && w > maxWidth)
    {
        w /= 2;
        h /= 2;
    }
    return artwork.rescaled (juce::jmax (1, w), juce::jmax (1, h), juce::Graphics::mediumResamplingQuality);
}

juce::File UploadTask::writeArtworkFile (const UploadDetails& details, int maxWidth, int maxHeight)
{
    if (!details.artwork.isValid() && !details.useDefaultArtwork)
        return {};

    // The default picture wins over the details' artwork and is not scaled.
    const auto picture = details.useDefaultArtwork ? getDefaultArtwork (false)
                                                   : scaleArtwork (details.artwork, maxWidth, maxHeight);
    const auto folder = artworkFolder == juce::File()
                            ? juce::File::getSpecialLocation (juce::File::tempDirectory)
                            : artworkFolder;
    const auto file = folder.getNonexistentChildFile (
        "temp_" + juce::String::toHexString (juce::Random().nextInt64()) + "artwork", ".png", false);
    bool written = false;
    {
        juce::FileOutputStream stream (file, 32768);
        written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, stream);
        // Flushing brings out errors of buffered writes before the status is read. The block then
        // closes the stream, so the file is no longer open when it is deleted or returned.
        stream.flush();
        written = written && stream.getStatus().wasOk();
    }
    // Half a PNG is never sent.
    if (!written)
    {
        file.deleteFile();
        return {};
    }
    return file;
}

std::vector<transcode::Slide> UploadTask::makeSlideList (const UploadDetails& details)
{
    return {details.slides.begin(), details.slides.end()};
}

} // namespace remote_media
