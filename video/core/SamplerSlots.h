#pragma once

#include "video/core/ControlMessage.h"
#include "video/core/ControlMessageId.h"

#include "foundation/task/JoiningThreadPool.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace video
{

class Core;
class FrameBlockPool;
class SamplerCoreRenderTree;
class Source;
class SyncAudio;
class SyncClock;

/** The sampler slots of the render tree: one per pad (slot = column x 8 + row), each with the source it
    shows, its own empty source, a standby source it can take back, its active flag, its source flag and its
    frame memory; how a slot's source reaches its column of the mixer; the per-frame clock and the audio
    data audio-reactive pictures read. Made and destroyed with the tree (message thread); the entries are
    only changed on the render thread. */
class SamplerSlots
{
public:
    /** The length of the level history, the spectrum and the waveform. */
    static constexpr int kAudioLength = 512;

    /** The bytes of each slot's frame memory: two 1920 x 1080 pictures of 4 bytes. */
    static constexpr std::uint64_t kFrameMemoryBytes = 16588800;

    /** Makes a source for a path: (path, option, doOpen, doLoad, frame memory, second buffer). */
    using Factory = std::function<Source*(const juce::String& path, bool option, bool doOpen, bool doLoad,
                                          FrameBlockPool* memory, FrameBlockPool* second)>;

    /** Slots for the tree, with frame memory for the first slotCount. Message thread. */
    SamplerSlots (SamplerCoreRenderTree& tree, Core& core, int slotCount);

    /** Frees the frame memory; the sources were released by `releaseAll`. Message thread. */
    ~SamplerSlots();

    SamplerSlots (const SamplerSlots&) = delete;
    SamplerSlots& operator= (const SamplerSlots&) = delete;

    /** Replaces the source factory (`Source::create` until then). Before a start. */
    void setFactory (Factory newFactory);

    /** Gives every slot its black empty source, flag 1. Render thread. */
    void createDefaultSources();

    /** Hands a pad's media to the slot: the same path (shader files apart) changes nothing and answers
        true; otherwise a source is made here and the render thread chooses what to show (message 126). A
        source that opens off the render thread (a video file) is opened on a worker first and handed over
        once open; a failed open changes nothing. A later load of the slot supersedes an earlier one still
        opening. Answers whether a source was made. No Ogre call. Message or engine thread. */
    bool loadSlotMedia (int slot, const juce::String& path, bool option);

    /** Waits for the opens under way; those that finish afterwards hand nothing over. Not the render
        thread. */
    void cancelOpens();

    /** Releases what a dropped slot message carried (the source of message 126). Any thread. */
    void discardMessage (const ControlMessage& message);

    /** Whether the messages of this identifier are the slots'. Any thread. */
    static bool handles (MessageId id) noexcept;

    /** Applies a slot message; whether a frame must be drawn. Render thread. */
    bool handleMessage (const ControlMessage& message);

    /** Installs the oldest source that a previous pass parked while it made its texture; at most one per
        pass, so that no pass makes and fills more than one texture for an install. One whose texture Ogre
        refused has it made again in this pass and is installed in the next; refused again, it is released
        and its slot keeps what it showed. Whether one was installed. Render thread, once every pass after
        the messages. */
    bool installParked();

    /** Installs the source in the slot, taking over one reference. Render thread. */
    bool setSlotSource (int slot, Source* source);

    /** Makes a source for the path with the factory and installs it; false for an empty path. Render
        thread. */
    bool loadSlotMediaNow (int slot, const juce::String& path, bool option);

    /** Binds the slot's source to its column (or the black picture when disconnecting) and applies the
        output's route again. Render thread. */
    void connectSlot (int slot, bool refreshSizes, bool disconnect);

    /** The first active row of the column showing a source other than an empty one; -1 when none. Render
        thread. */
    int columnActiveSlot (int column) const;

    /** Whether the column has such a slot. Render thread. */
    bool columnHasActiveSource (int column) const { return columnActiveSlot (column) >= 0; }

    /** Whether the slot shows nothing or its empty source. Render thread. */
    bool isSlotEmpty (int slot) const;

    /** Asks the render thread to stop every source that is not a slot's empty or standby source. Any
        thread. */
    void stopSources() noexcept { stopRequested.store (true); }

    /** Stops the sources when asked to. Render thread. */
    void applyStopRequest();

    /** Reconnects active slots whose source ended and updates their sources; whether any changed. Render
        thread. */
    bool update();

    /** Gives the sources the engine's media positions. Render thread. */
    void syncClock (SyncClock& clock);

    /** Takes the level, and the spectrum and waveform while they have users; whether the effect box's audio
        inputs changed. Render thread. */
    bool syncAudio (SyncAudio& audio);

    /** Count the users of the spectrum and waveform. Render thread. */
    void addSpectrumUser() noexcept { ++spectrumUsers; }
    void removeSpectrumUser() noexcept { spectrumUsers = std::max (0, spectrumUsers - 1); }
    void addWaveformUser() noexcept { ++waveformUsers; }
    void removeWaveformUser() noexcept { waveformUsers = std::max (0, waveformUsers - 1); }
    int getSpectrumUsers() const noexcept { return spectrumUsers; }
    int getWaveformUsers() const noexcept { return waveformUsers; }

    /** The audio data: level, history (oldest first), spectrum, waveform. Render thread. */
    float getLevel() const noexcept { return level; }
    std::vector<float> getLevelHistory() const;
    void copyLevelHistory (float* out) const noexcept;
    const std::array<float, kAudioLength>& getSpectrum() const noexcept { return spectrum; }
    const std::array<float, kAudioLength>& getWaveform() const noexcept { return waveform; }
    int getLevelWriteIndex() const noexcept { return historyWrite; }

    /** Releases every distinct source of every slot once, then the deferred ones. Render thread. */
    void releaseAll();

    /** The slot's shown, empty and standby sources. Render thread. */
    Source* getCurrent (int slot) const;
    Source* getEmpty (int slot) const;
    Source* getStandby (int slot) const;

    /** The slot's active flag and source flag. Render thread. */
    bool isActive (int slot) const;
    bool getSourceFlag (int slot) const;

    /** The slot's frame memory, null past the slot count. Any thread. */
    FrameBlockPool* getFrameMemory (int slot) const;

    /** Whether the mixer input of a column draws its picture upside down. Render thread. */
    bool isColumnUpsideDown (int column) const;

private:
    struct Slot
    {
        Source* current = nullptr;
        Source* empty = nullptr;
        Source* standby = nullptr;
        bool active = false;
        bool flag = true;
        std::unique_ptr<FrameBlockPool> memory;
    };

    Slot* slotAt (int slot);
    const Slot* slotAt (int slot) const;
    class OpenJob;
    class ReleaseJob;

    /** Installs the new source, or a source the slot keeps (its standby, or the shown one reopened in place)
        of the same kind. A new source opened on a worker with its texture made already (prepared) is
        installed itself: the kept ones would need their texture made and filled in this pass. */
    void chooseAndInstall (int slot, Source* made, const juce::String& path, bool option, bool opened,
                           bool prepared = false);
    /** Releases a slot's source; a clip no other slot shows closes on a worker (its decoders end there). */
    void releaseClip (Source*& entry);
    void handOver (int slot, std::uint64_t generation, Source* made, const juce::String& path, bool option,
                   int mark);
    void makeCamera (int slot, std::uint64_t number, const juce::String& path, bool option);
    void releaseSource (Source*& entry, bool onRenderThread = true);
    void applyOutputRoute (int output, bool force);
    /** Binds the source again in every active slot showing it (its texture was made anew). */
    void connectShowing (Source* source);
    void refreshPreviewSize();
    bool setActive (const ControlMessage& message);
    void applyActive (int slot);
    void setKey (const ControlMessage& message);
    void setPlacement (const ControlMessage& message);
    void sendEvent (int slot, const char* event, const ControlMessage& message, int values);
    void deleteDeferred();

    SamplerCoreRenderTree& tree;
    Core& core;
    const int slotCount;
    std::vector<Slot> slots;
    Factory factory;

    // The last path asked of each slot by `loadSlotMedia`, on its caller's side, and the number of its
    // request: only the newest request of a slot hands its source over.
    std::mutex requestMutex;
    std::vector<juce::String> requestedPaths;
    std::vector<std::uint64_t> requestNumbers;

    // Opens new sources off the render thread; made with the slots, emptied by cancelOpens.
    std::unique_ptr<task::JoiningThreadPool> opener;

    std::atomic<bool> stopRequested{false};
    std::array<int, 2> routes{};
    bool routeApplied = false;

    float level = 0.0f;
    std::array<float, kAudioLength> history{};
    int historyWrite = 0, historyFill = 0;
    std::array<float, kAudioLength> spectrum{}, waveform{};
    int spectrumUsers = 0, waveformUsers = 0;
    bool spectrumOn = false, waveformOn = false;

    std::mutex deferredMutex;
    std::vector<Source*> deferred;

    struct ParkedInstall
    {
        int slot;
        Source* source;
        juce::String path;
        bool option;
        std::uint64_t pass;
        bool prepared; // false: Ogre refused its texture, which the next pass makes again
    };
    void park (int slot, Source* source, const juce::String& path, bool option, bool prepared);
    void dropParked (int slot);

    std::vector<ParkedInstall> parked; // render thread, oldest first
    std::uint64_t passNumber = 0;      // render thread: installParked calls so far
    int installedThisPass = -1;        // render thread: the slot that this pass's parked install filled
    int preparedThisPass = -1;         // render thread: the slot that this pass made a parked texture for
};

} // namespace video
