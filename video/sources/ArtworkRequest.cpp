/*
 * Carries one picture from the render thread to a caller that waits for it. fulfil stores PNG
 * bytes under the lock and await decodes them once the event, signalled from outside through
 * getEvent, has fired. A timeout sets abandoned, which fulfil checks before it starts and passes
 * on to the camera grab.
 */
#include "video/sources/ArtworkRequest.h"

#include "video/sources/ImageExtractor.h"
#include "video/sources/SourceCamera.h"

namespace video
{

std::atomic<int> ArtworkRequest::instances{0};

ArtworkRequest::ArtworkRequest (juce::String requestedPath, double requestedFraction)
    : path (std::move (requestedPath)), fraction (requestedFraction)
{
    ++instances;
}

ArtworkRequest::~ArtworkRequest()
{
    --instances;
    if (camera != nullptr)
        camera->stop();
}

void ArtworkRequest::setCamera (std::unique_ptr<SourceCamera> newCamera)
{
    camera = std::move (newCamera);
}

void ArtworkRequest::fulfil()
{
    if (abandoned.load())
        return;
    // The fraction matters to shaders only.
    auto bytes = path.startsWithIgnoreCase ("device://")
                     ? ImageExtractor::grabCameraArtwork (camera.get(), path, abandoned)
                     : ImageExtractor::renderShaderArtwork (path, fraction);
    const std::lock_guard<std::mutex> hold (answerMutex);
    answer = std::move (bytes);
}

juce::MemoryBlock ArtworkRequest::getAnswer() const
{
    const std::lock_guard<std::mutex> hold (answerMutex);
    return answer;
}

juce::Image ArtworkRequest::await (int timeoutMs)
{
    if (!handled.wait (timeoutMs))
    {
        // The render side skips a request it has not begun and frees what is left with the last hold.
        abandoned.store (true);
        return {};
    }
    const auto bytes = getAnswer();
    if (camera != nullptr)
        camera->stop();
    // Handled without a picture: the caller gets the same null image as after a timeout, but the
    // request does not count as abandoned.
    if (bytes.isEmpty())
        return {};
    juce::PNGImageFormat png;
    juce::MemoryInputStream in (bytes, false);
    return png.decodeImage (in);
}

} // namespace video
