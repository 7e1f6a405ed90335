#pragma once

#include "engine/mixer/Fx.h"
#include "engine/mixer/MixerChannel.h"
#include "engine/pads/Pad.h"
#include "engine/session/BeatDeviceController.h"

#include "settings/PropertyPage.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <memory>

namespace torvane_engine
{

/** The engine's video object as the rest of the engine and the library reach it; the video edition's
    Session owns the one that implements it (none in the audio edition). It hears the effect slots, the
    mixer channels, the pads and the beat device controller through their listener interfaces. The
    operations beyond the still image have neutral answers here, so that a stand-in needs only what it
    uses. */
class Video : public Fx::Listener,
              public MixerChannel::Listener,
              public Pad::Listener,
              public BeatDeviceController::Listener
{
public:
    /** The plug-in host's parameters of the video effect: on/off, X and Y, each a value 0 to 1. */
    using HostParameters = std::array<juce::AudioProcessorParameter*, 3>;

    virtual ~Video() = default;

    /** The render output's frame rate; 0 while the render thread does not run. Any thread. */
    virtual double getOutputFrameRate() { return 0.0; }

    /** A still image of the media file (a shader rendered, a picture loaded, a video frame decoded) at the
        position in seconds, -1 for the default position; a null image when none can be made. Runs on the
        calling thread, any thread. */
    virtual juce::Image extractImage (const juce::File& file, double position) = 0;

    /** A new video pack list for the store panel, owned by the caller; null here. Message thread. */
    virtual std::unique_ptr<juce::Component> createStorePackList (juce::Component& /*storePanel*/)
    {
        return nullptr;
    }

    /** The content of the preferences' "Video" page, owned by the caller; null here. Message thread. */
    virtual std::unique_ptr<juce::Component> createVideoSettingsComponent() { return nullptr; }

    /** The record page with the video recording's row, owned by the caller; null here. Message thread. */
    virtual std::unique_ptr<juce::Component> createRecordSettingsComponent() { return nullptr; }

    /** Whether the setting "Record video output" asks for video recordings. Message thread. */
    virtual bool isVideoRecordingEnabled() { return false; }

    /** The settings page of the group and section, made by the settings manager (the given page, or a
        new one); here the given page unchanged. Message thread. */
    virtual std::unique_ptr<settings::PropertyPage>
    createPropertyPage (const juce::String& /*group*/, std::unique_ptr<settings::PropertyPage> page,
                        const juce::String& /*section*/)
    {
        return page;
    }

    /** Keeps the host parameters of the video effect (not owned; null forgets them); the effect takes their
        values first, so none of its own start reaches the host. Message thread, before the audio thread
        exchanges them. */
    virtual void setHostParameters (const HostParameters*) {}

    /** Exchanges the effect's state with the host parameters: what the host changed reaches the controls,
        what the controls changed reaches the host. Audio thread, once per block; never locks or
        allocates. */
    virtual void syncHostParameters() {}

    /** Whether video recordings use a system encoder (none here: FFmpeg encodes them). Any thread. */
    virtual bool hasNativeVideoEncoder() { return false; }
};

} // namespace torvane_engine
