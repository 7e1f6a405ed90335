/*
 * Picks the source class for a media path and gives Source its default behaviour. create gets an
 * object from makeSource, which tests prefixes and endings in a fixed order, then opens it, loads
 * it and attaches the render tree, in that order and each only when asked. The static counters are
 * shared by the whole process; they are relaxed atomics, so they give totals and order no other
 * memory.
 */
#include "video/sources/Source.h"

#include "video/sources/SourceCamera.h"
#include "video/sources/SourceEmpty.h"
#include "video/sources/SourceFrameShare.h"
#include "video/sources/SourceImage.h"
#include "video/sources/SourceNoise.h"
#include "video/sources/SourceShader.h"
#include "video/sources/SourceVideoClientThreaded.h"

#include "video/core/VideoTextureManager.h"

#include <initializer_list>

#include <sys/stat.h>

namespace video
{

std::atomic<int> Source::instanceCount{0};
std::atomic<int> Source::renderThreadOpens{0};
std::atomic<int> Source::renderThreadDecodes{0};
std::atomic<int> Source::renderThreadClipCloses{0};

void Source::noteClipClose() noexcept
{
    if (VideoTextureManager::getInstance().isRenderThread())
        renderThreadClipCloses.fetch_add (1, std::memory_order_relaxed);
}

void Source::noteDecodingRun() noexcept
{
    if (VideoTextureManager::getInstance().isRenderThread())
        renderThreadDecodes.fetch_add (1, std::memory_order_relaxed);
}

namespace
{

    const juce::String kFrameSharePrefix ("frameshare://");
    const juce::String kRemoteTrackPrefix ("remote-track://");
    const juce::String kNoisePrefix ("noise:");

    // Endings are compared as plain text, without a dot and ignoring case: "CLIP.MP4" matches
    // "mp4".
    bool endsWithAnyOf (const juce::String& path, std::initializer_list<const char*> endings)
    {
        for (auto* ending : endings)
            if (path.endsWithIgnoreCase (ending))
                return true;
        return false;
    }

    bool isVideoFilePath (const juce::String& path)
    {
        // "gif" is also a picture ending, but makeSource asks this function first, so a GIF goes
        // to the video client.
        return endsWithAnyOf (path, {"avi", "mpg", "mpeg", "vob", "mp2", "mp4", "m2v", "m4v", "mkv", "flv",
                                     "divx", "mov", "webm", "wmv", "cdg", "gif"});
    }

    bool isShaderPath (const juce::String& path)
    {
        return endsWithAnyOf (path, {"glsl", "hlsl"});
    }

    bool isPicturePath (const juce::String& path)
    {
        return endsWithAnyOf (path, {"jpg", "jpeg", "png", "gif", "bmp"});
    }

    bool isAudioPath (const juce::String& path)
    {
        return endsWithAnyOf (path, {"mp3", "m4a", "aac", "wav", "aif", "aiff", "ogg", "flac", "wma"});
    }

    juce::File mediaFileAt (const juce::String& path)
    {
        // juce::File expects an absolute path, so a relative one is resolved against the working
        // directory first.
        return juce::File::isAbsolutePath (path)
                   ? juce::File (path)
                   : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    // A FIFO, device or folder named like media would hold or fail whoever opens it: only regular files
    // are media.
    bool isRegularFile (const juce::String& path)
    {
        struct stat info
        {
        };
        // stat follows symbolic links, so a link to a regular file counts as one.
        return ::stat (mediaFileAt (path).getFullPathName().toRawUTF8(), &info) == 0 &&
               S_ISREG (info.st_mode);
    }

    // Something is there, and it is not a regular file (pictures and shaders may also name built-in
    // resources, which are no files at all).
    bool isOtherThanRegularFile (const juce::String& path)
    {
        // A path where nothing exists answers false, which lets the names of built-in resources
        // through to the picture and shader sources.
        return mediaFileAt (path).exists() && !isRegularFile (path);
    }

    Source* makeSource (const juce::String& path, FrameBlockPool* mainMemory, FrameBlockPool* alternateMemory)
    {
        if (path.isEmpty())
            return new SourceEmpty();
        if (path.startsWithIgnoreCase (SourceCamera::kPathPrefix))
        {
            const auto number = path.fromFirstOccurrenceOf (SourceCamera::kPathPrefix, false, true);
            if (auto* shared = SourceCamera::findOpened (number))
            {
                // A new source starts with a use count of 1, so a second slot raises a shared
                // camera to 2. SourceCamera's stop and unload keep the device open while the count
                // is above 1, so a missed count would close it under another slot.
                shared->addUse (1);
                return shared;
            }
            return new SourceCamera();
        }
        if (isVideoFilePath (path))
        {
            if (!isRegularFile (path))
                return nullptr;
            auto* client = new SourceVideoClientThreaded();
            if (mainMemory != nullptr)
                client->setFrameMemory (mainMemory, alternateMemory);
            return client;
        }
        if (path.startsWithIgnoreCase (kFrameSharePrefix))
            return new SourceFrameShare();
        if ((isShaderPath (path) || isPicturePath (path)) && isOtherThanRegularFile (path))
            return nullptr;
        if (isShaderPath (path))
            return new SourceShader();
        if (isPicturePath (path))
            return new SourceImage();
        if (isAudioPath (path) || path.startsWithIgnoreCase (kRemoteTrackPrefix))
            return nullptr;
        if (path.startsWithIgnoreCase (kNoisePrefix))
            return new SourceNoise();
        return nullptr;
    }

} // namespace

Source::Source()
{
    instanceCount.fetch_add (1, std::memory_order_relaxed);
}

Source::~Source()
{
    instanceCount.fetch_sub (1, std::memory_order_relaxed);
}

bool Source::open (const juce::String&, bool)
{
    return true;
}

bool Source::load (const juce::String&)
{
    return false;
}

bool Source::setParameter (const juce::String&, double, double, double, double)
{
    return false;
}

bool Source::setInput (const juce::String&, const juce::var&)
{
    return false;
}

bool Source::setSize (int w, int h)
{
    // A width that was accepted stays stored even when the height is then refused.
    return setWidth (w) && setHeight (h);
}

bool Source::setWidth (int)
{
    return false;
}

bool Source::setHeight (int)
{
    return false;
}

bool Source::update (bool)
{
    return false;
}

void Source::setMediaPosition (double) {}

void Source::setPlayTime (double) {}

void Source::setActive (bool) {}

void Source::setRenderTree (SamplerCoreRenderTree*) {}

bool Source::openPath (const juce::String& newPath, bool flag)
{
    if (VideoTextureManager::getInstance().isRenderThread())
        renderThreadOpens.fetch_add (1, std::memory_order_relaxed);
    // Stored before open runs and kept when it fails, so getPath names the last path tried.
    path = newPath;
    return open (newPath, flag);
}

// Null means only that makeSource gave no source: the results of openPath and load are dropped, so
// a source whose media failed to open is still returned. Each answer carries one use for the
// caller, whether the object is new or a shared camera. Opening a shared camera again is harmless,
// as its open returns early while its device is held for the same text.
Source* Source::create (const juce::String& path, bool openFlag, bool doOpen, bool doLoad,
                        FrameBlockPool* clientCompanion, FrameBlockPool* clientCompanionArgument,
                        SamplerCoreRenderTree* renderTree)
{
    auto* source = makeSource (path, clientCompanion, clientCompanionArgument);
    if (source == nullptr)
        return nullptr;
    if (doOpen)
        source->openPath (path, openFlag);
    if (doLoad)
        source->load (path);
    if (renderTree != nullptr)
        source->setRenderTree (renderTree);
    return source;
}

} // namespace video
