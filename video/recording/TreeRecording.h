#pragma once

#include "video/recording/RecordingFileNamer.h"

#include "foundation/task/JoiningThreadPool.h"

#include <juce_core/juce_core.h>

#include <OGRE/OgreTexture.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace video
{

class Recorder;
class RecorderListener;
class SamplerCoreRenderTree;

/** The render tree's recording of one output: the settings the engine gives, the recorder it prepares,
    starts and stops, and the hand-over of each rendered frame. A frame cache whose file must be written
    (100 MiB and a sync: a second or more) is made on a worker thread of its own, and its take begins in
    the pass that finds it made. Settings on the message thread before a take;
    everything else on the render thread. */
class TreeRecording
{
public:
    /** Makes the recorder of a take for a resolution mode. */
    using RecorderMaker = std::function<std::unique_ptr<Recorder> (int mode)>;

    /** Recording for the tree's preview output; nothing made yet. Message thread. */
    explicit TreeRecording (SamplerCoreRenderTree& tree);

    /** Stops and deletes the current recorder and every earlier one. Message thread. */
    ~TreeRecording();

    TreeRecording (const TreeRecording&) = delete;
    TreeRecording& operator= (const TreeRecording&) = delete;

    /** Replaces how recorders are made (a plain `video::Recorder` until then). Before a start. */
    void setRecorderMaker (RecorderMaker maker) { recorderMaker = std::move (maker); }

    /** The frame-size mode 0 to 6 ("VideoRecordingMode"); -1 leaves recording unconfigured. Message thread.
     */
    void setRecordResolutionMode (int mode) noexcept { resolutionMode.store (mode); }

    /** Keeps the audio take beside the video, passed on to a recorder that exists. Message thread. */
    void setKeepAudio (bool keep);

    /** The listener every later recorder gets (not owned); read by the render thread when it makes one.
        Any thread. */
    void setRecorderListener (RecorderListener* listener) noexcept { recorderListener.store (listener); }

    /** The listener later recorders get, or null. Any thread. */
    RecorderListener* getRecorderListener() const noexcept { return recorderListener.load(); }

    /** The folder of the next takes (message 141). Render thread. */
    void setFolder (const juce::String& folder);

    /** The file-name pattern of the next takes (message 142). Render thread. */
    void setFileNamePattern (const juce::String& pattern);

    /** The audio take's files, separated by ";" (message 143). Render thread. */
    void setAudioFiles (const juce::String& list) { audioFileList = list; }

    /** Makes and prepares the recorder of the next take (message 144). Render thread. */
    void prepare (int output);

    /** Starts the take, preparing it first when needed (message 145); its time runs from `askedAt` (see
        Recorder::startRecording). Render thread. */
    void start (int output, juce::Time askedAt = {});

    /** Asks the take to stop, first giving a frame to every period begun before `endedAt` (the sound's take
        ended then; null: none); the recorder finishes its file on its own thread (message 146). Render
        thread. */
    void stop (juce::Time endedAt = {});

    /** Whether a take runs and was not asked to stop. Render thread. */
    bool isRunning() const;

    /** Whether the running take wants a frame now. Render thread. */
    bool isFrameDue() const;

    /** Hands the recorded plane's texture to a running take, which copies it when a frame is due. Render
        thread, after each frame. */
    void afterRender();

    /** Gives every recorder the cache the worker has made for it, so that a take waiting for one begins;
        whether a take began. Render thread, once each pass, whether or not a frame is drawn. */
    bool takeMadeCaches();

    /** Deletes the earlier recorders whose threads have finished their files, without waiting for any.
        Render thread, once each pass, whether or not a frame is drawn: with no take running and no window
        showing no frame comes. */
    void deleteFinished();

    /** The current recorder, null before the first preparation. Render thread. */
    Recorder* getRecorder() const noexcept { return recorder.get(); }

    /** Recorders made so far. Render thread. */
    int getRecordersMade() const noexcept { return recordersMade; }

    /** Earlier recorders still finishing their files. Render thread. */
    int getRetiredCount() const noexcept { return static_cast<int> (retired.size()); }

    /** The audio file handed to the take. Render thread. */
    const juce::String& getAudioFile() const noexcept { return audioFile; }

    /** The frame size of the take, 0 x 0 before a preparation. Render thread. */
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    /** The path of the last take started. Render thread. */
    const juce::File& getFile() const noexcept { return file; }

    /** The audio file of a take from the audio file list: its only entry, else the third, else none.
        Any thread. */
    static juce::String pickAudioFile (const juce::String& list);

    /** Deletes every recorder (stopping them first). Render thread or destruction. */
    void releaseAll();

private:
    Ogre::TexturePtr findRecordedTexture() const;

    SamplerCoreRenderTree& tree;
    RecorderMaker recorderMaker;
    std::atomic<int> resolutionMode{-1};
    std::atomic<bool> keepAudio{false};
    std::atomic<RecorderListener*> recorderListener{nullptr};
    RecordingFileNamer namer;
    juce::String audioFileList, audioFile, audioEntries;
    bool prepared = false;
    // Destroyed after the recorders, whose caches it may still be making.
    task::JoiningThreadPool cacheMaker{1};
    int recordOutput = 1;
    int frameWidth = 0, frameHeight = 0;
    juce::File file;
    std::unique_ptr<Recorder> recorder;
    /** An earlier recorder still finishing its take, and the take's file, which it may not have made yet
        (a take stopped while it waits for its cache makes it once the cache comes). */
    struct Finishing
    {
        std::unique_ptr<Recorder> recorder;
        juce::File file;
    };
    std::vector<Finishing> retired;
    Ogre::TexturePtr recordedTexture;
    int recordersMade = 0;
};

} // namespace video
