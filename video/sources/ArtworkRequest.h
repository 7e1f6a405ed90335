#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace video
{

class SourceCamera;

/** One still picture asked of the render thread (a shader's frame or a camera's first frame), shared by
    the asking thread and the message that carries it: whichever lets go last frees it, so a caller that
    gave up never leaves the render thread writing into freed memory. Any thread, as marked. */
class ArtworkRequest : public juce::ReferenceCountedObject
{
public:
    /** A shared request. */
    using Ptr = juce::ReferenceCountedObjectPtr<ArtworkRequest>;

    /** The path ("device://" + a number for a camera, else a shader file) and the fraction of the shader's
        time range. Caller's thread. */
    ArtworkRequest (juce::String path, double fraction);

    /** Stops and frees the camera source, if any. Whichever thread lets go last. */
    ~ArtworkRequest() override;

    /** The camera source the picture is taken from (opened by the caller). Caller's thread, before
        posting. */
    void setCamera (std::unique_ptr<SourceCamera> camera);

    /** The event the render thread signals once the request was handled (or dropped). */
    juce::WaitableEvent& getEvent() noexcept { return handled; }

    /** Makes the picture and keeps its PNG bytes, unless the caller gave up. Render thread. */
    void fulfil();

    /** Waits at most timeoutMs for the answer: the decoded picture, or the null image (then the request is
        abandoned). Caller's thread. */
    juce::Image await (int timeoutMs);

    /** Whether the caller gave up waiting. Any thread. */
    bool isAbandoned() const noexcept { return abandoned.load(); }

    /** The PNG bytes of the answer, empty until then. Any thread. */
    juce::MemoryBlock getAnswer() const;

    /** Requests alive in the process. Any thread. */
    static int getInstanceCount() noexcept { return instances.load(); }

    const juce::String path;
    const double fraction;

private:
    static std::atomic<int> instances;

    std::atomic<bool> abandoned{false};
    mutable std::mutex answerMutex;
    juce::MemoryBlock answer;
    std::unique_ptr<SourceCamera> camera;
    juce::WaitableEvent handled{true};
};

} // namespace video
