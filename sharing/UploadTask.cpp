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
    if (serviceTask == nullptr || !serviceTask->shouldContinue())
        return true;
    // A task cancelled between the worker taking its job and starting it has its stop request cleared by
    // the start; its stop token still knows.
    auto* token = dynamic_cast<vice::StoppableObject*> (serviceTask);
    return token != nullptr && token->shouldStop();
}

bool UploadTask::reportTranscoding (juce::int64 done, juce::int64 total)
{
    setProgress (total > 0 ? (double)done / (double)total * 0.25 : 0.0);
    setStatusText (juce::translate ("transcoding"));
    return !isCancelled();
}

bool UploadTask::reportUpload (juce::int64 sent, juce::int64 total)
{
    setProgress ((total > 0 ? (double)sent / (double)total : 0.0) * 0.75 + 0.25);
    setStatusText (juce::translate ("uploading"));
    return !isCancelled();
}

bool UploadTask::transcodingCallback (void* context, juce::int64 done, juce::int64 total)
{
    return context != nullptr && static_cast<UploadTask*> (context)->reportTranscoding (done, total);
}

bool UploadTask::uploadCallback (void* context, int sent, int total)
{
    return context != nullptr && static_cast<UploadTask*> (context)->reportUpload (sent, total);
}

juce::Image UploadTask::getDefaultArtwork (bool small)
{
    return small ? juce::ImageCache::getFromMemory (kDefaultArtwork60, kDefaultArtwork60Size)
                 : juce::ImageCache::getFromMemory (kDefaultArtwork500, kDefaultArtwork500Size);
}

UploadTask::Transcoding UploadTask::transcodeIfNeeded (const UploadDetails& details)
{
    if (details.filePath == details.sourceFilePath)
        return Transcoding::none;

    const juce::File source (details.sourceFilePath), destination (details.filePath);
    auto job = transcode::Manager::getInstance().createTranscoder (
        source, destination, details.endCardSeconds, makeSlideList (details));
    if (job == nullptr)
        return Transcoding::none;

    const bool made = job->run (transcodingCallback, this);
    job.reset();
    if (made && !isCancelled())
        return Transcoding::made;

    // Half a file is never uploaded.
    destination.deleteFile();
    return isCancelled() ? Transcoding::stopped : Transcoding::failed;
}

void UploadTask::removeTranscodedFile (const UploadDetails& details)
{
    if (details.filePath != details.sourceFilePath && juce::File::isAbsolutePath (details.filePath))
        juce::File (details.filePath).deleteFile();
}

std::vector<transcode::Slide> UploadTask::makeSlideList (const UploadDetails& details)
{
    return {details.slides.begin(), details.slides.end()};
}

} // namespace remote_media
