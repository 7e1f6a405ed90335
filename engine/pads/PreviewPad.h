#pragma once

#include "engine/pads/Pad.h"

#include <atomic>

namespace torvane_engine
{

/** The pad that auditions media outside the grid (store cells, pack and recording details): a full pad
    with every pad control at (33, 1, "PreviewPad"), playing through the session audio processor's preview
    processor, never saving the library rows it shows, and with a free play that starts at once and does
    not loop.

    Threads: commands, loads and free play on the thread that performs them (normally the message thread);
    the processor's play-state report on the audio thread, whose end of free play is carried to the
    message thread. Listeners are added, removed and told on the message thread. */
class PreviewPad : public Pad
{
public:
    /** Told when free play starts or ends; does nothing by default. Message thread. */
    class Listener
    {
    public:
        /** Free play of the preview pad is now on or off. */
        virtual void previewFreePlayChanged (PreviewPad* /*previewPad*/, bool /*freePlaying*/) {}

    protected:
        ~Listener() = default;
    };

    /** The preview pad (column -2, row -2, no grid position): its controls under (33, 1, "PreviewPad")
        registered with the control centre and the device mapper (may be null); importer may be null.
        Message thread. The session then binds its preview processor with setAudioProcessor. */
    PreviewPad (PadSession& session, DeviceMapper* deviceMapper, PadMediaImporter* importer = nullptr);

    ~PreviewPad() override;

    /** "FreePlayPause": starts the media at once, unquantised and not looping, or stops it. */
    void setFreePlay (bool on);
    /** Whether the pad free-plays. Any thread. */
    bool isFreePlaying() const noexcept;

    using Pad::addListener;
    using Pad::removeListener;
    /** Adds a listener of free play (not owned) unless null or present. Message thread. */
    void addListener (Listener* listener);
    /** Removes a listener of free play; an absent one is ignored. Message thread. */
    void removeListener (Listener* listener);

    // Pad operations

    /** The pad's trigger; with the clock stopped or bypassed the request fires at once. */
    void trigger (bool pressed) override;
    /** Hands the start or stop to the session audio processor (unquantised while free playing). */
    void applyPlayState (bool play) override;
    /** Loads the media and clears free play without telling the listeners. */
    void loadMedia (const juce::String& path) override;
    /** The pad's handling; a stop reported while free playing ends free play (on the message thread). */
    void audioProcessorParameterChanged (juce::AudioProcessor* processor, int parameterIndex,
                                         float value) override;
    void handleAsyncUpdate() override;

private:
    void applyFreePlayState();

    juce::Array<Listener*> freePlayListeners;
    std::atomic<bool> freePlayEndPending{false};

    JUCE_LEAK_DETECTOR (PreviewPad)
};

} // namespace torvane_engine
