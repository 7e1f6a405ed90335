/*
 * Carries one take at a time from prepare through start, afterRender and stop, and keeps earlier
 * recorders until their files are done. prepare makes the recorder and fixes the frame size and
 * audio entries; start names the file and sets the recorder going, and afterRender hands it the
 * plane's texture. The prepared flag lets start use a recorder that is already waiting. When the
 * next one is made, the old recorder moves to the retired list, which deleteFinished empties as
 * threads end. Cache work queued by the recorders runs on cacheMaker, and takeMadeCaches has them
 * pick up the results.
 */
#include "video/recording/TreeRecording.h"

#include "video/core/Plane.h"
#include "video/recording/Recorder.h"
#include "video/recording/RecordingResolution.h"
#include "video/core/SamplerCoreRenderTree.h"

#include <OGRE/OgreTextureManager.h>

namespace video
{

TreeRecording::TreeRecording (SamplerCoreRenderTree& t) : tree (t)
{
    recorderMaker = [] (int mode) { return std::make_unique<Recorder> (mode); };
}

TreeRecording::~TreeRecording()
{
    releaseAll();
    // A cache being written is finished (and deleted with its work) rather than cut short.
    cacheMaker.removeAllJobs (false, -1);
}

void TreeRecording::setKeepAudio (bool keep)
{
    // The stored value reaches recorders made later, in prepare; the call below reaches the
    // present one.
    keepAudio.store (keep);
    if (recorder != nullptr)
        recorder->setKeepAudio (keep);
}

void TreeRecording::setFolder (const juce::String& folder)
{
    namer.setFolder (folder);
}

void TreeRecording::setFileNamePattern (const juce::String& pattern)
{
    namer.setPattern (pattern);
}

bool TreeRecording::isRunning() const
{
    // A take asked to stop no longer counts as running, even while its file is being finished, so
    // the next one can be prepared at once.
    return recorder != nullptr && recorder->isRecording() && !recorder->isStopRequested();
}

bool TreeRecording::isFrameDue() const
{
    return isRunning() && recorder->isFrameDue();
}

void TreeRecording::prepare (int output)
{
    const int mode = resolutionMode.load();
    // A second prepare before the start changes nothing, not even the output, because prepared is
    // still set.
    if (mode < 0 || isRunning() || prepared)
        return;
    recordOutput = output;
    auto made = recorderMaker (mode);
    if (made == nullptr)
        return;
    // At this point file still names the earlier take, as start assigns the new one later, so the
    // retired entry keeps the right path.
    ++recordersMade;
    // An earlier recorder may still finish its file: it is deleted once it has.
    if (recorder != nullptr)
        retired.push_back ({std::move (recorder), file});
    recorder = std::move (made);
    recorder->setCacheWorker ([this] (std::function<void()> work) { cacheMaker.addJob (std::move (work)); });
    recorder->setKeepAudio (keepAudio.load());
    tree.setContinuousPolling();
    if (auto* listener = recorderListener.load())
        recorder->addListener (listener);

    juce::StringArray entries;
    // Empty entries go before positions count: "a;;b;c" is kept as "a;b;c".
    entries.addTokens (audioFileList, ";", {});
    entries.removeEmptyStrings();
    audioFile = pickAudioFile (audioFileList);
    audioEntries = entries.joinIntoString (";");

    const auto size = getRecordingResolution (mode);
    frameWidth = size.x;
    frameHeight = size.y;
    if (auto* plane = tree.getPreviewPlane(); plane != nullptr && output == 1)
        plane->setRenderTexture (tree.getCamera (0), 0, frameWidth, frameHeight, false);
    recordedTexture = findRecordedTexture();
    recorder->prepareFrameBuffer (frameWidth, frameHeight);
    prepared = true;
}

juce::String TreeRecording::pickAudioFile (const juce::String& list)
{
    juce::StringArray entries;
    entries.addTokens (list, ";", {});
    entries.removeEmptyStrings();
    // Two entries give none: "a;b" yields an empty string, "a;b;c" yields "c".
    if (entries.size() == 1)
        return entries[0];
    return entries.size() > 2 ? entries[2] : juce::String();
}

void TreeRecording::start (int output, juce::Time askedAt)
{
    if (resolutionMode.load() < 0 || isRunning())
        return;
    prepare (output);
    if (recorder == nullptr)
        return;
    namer.setExtension (Recorder::getVideoExtension());
    namer.setSuffix (" Video");
    // A take still finishing may not have made its file yet: its name is not given again.
    juce::Array<juce::File> promised;
    for (const auto& earlier : retired)
        promised.add (earlier.file);
    file = namer.makeFile (juce::Time::getCurrentTime(), {}, false, promised);
    // Cleared so that the next start makes a fresh recorder instead of using this one again.
    prepared = false;
    recorder->startRecording (file.getFullPathName(), audioFile, audioEntries, frameWidth, frameHeight,
                              askedAt);
}

void TreeRecording::stop (juce::Time endedAt)
{
    if (recorder == nullptr)
        return;
    // The last frames are captured ahead of stopRecording; a repeated stop skips them, since
    // isRunning is false once a stop was requested.
    if (endedAt != juce::Time() && isRunning())
    {
        recorder->captureFramesBefore (findRecordedTexture(), endedAt);
    }
    recorder->stopRecording();
}

Ogre::TexturePtr TreeRecording::findRecordedTexture() const
{
    auto* plane = recordOutput == 1 ? tree.getPreviewPlane() : nullptr;
    if (plane == nullptr)
        return {};
    // Going by name finds the texture the plane uses now, even if it was replaced since prepare.
    const auto name = plane->getUnitTextureName (0);
    if (name.isEmpty())
        return {};
    return Ogre::TextureManager::getSingleton().getByName (name.toStdString());
}

void TreeRecording::afterRender()
{
    if (!isRunning())
        return;
    auto texture = findRecordedTexture();
    if (texture != recordedTexture)
        recordedTexture = texture;
    recorder->captureFrame (recordedTexture);
}

bool TreeRecording::takeMadeCaches()
{
    bool began = recorder != nullptr && recorder->takeMadeCache();
    // takeMadeCache stands first so that it runs for each retired recorder even when began is
    // already true.
    for (auto& earlier : retired)
        began = earlier.recorder->takeMadeCache() || began;
    return began;
}

void TreeRecording::deleteFinished()
{
    retired.erase (std::remove_if (retired.begin(), retired.end(),
                                   [] (const Finishing& earlier)
                                   {
                                       // Its take is over and its thread gone: deleting it waits for nothing.
                                       return !earlier.recorder->isRecording() &&
                                              !earlier.recorder->isThreadRunning();
                                   }),
                   retired.end());
}

void TreeRecording::releaseAll()
{
    recordedTexture.reset();
    if (recorder != nullptr)
        recorder->stopRecording();
    retired.clear(); // each waits for its thread to finish the file
    recorder.reset();
    prepared = false;
}

} // namespace video
