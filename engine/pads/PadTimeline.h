#pragma once

#include "engine/pads/AdsrSettings.h"
#include "engine/pads/AdsrSlider.h"
#include "engine/pads/PadTimelineOwner.h"
#include "engine/pads/PadTimelineView.h"

#include "engine/graph/AsyncReaderCreationCallback.h"
#include "engine/pads/Sequencer.h"
#include "settings/SettingsListener.h"
#include "timeline/StylableAudioTimelineComponent.h"

#include <array>
#include <memory>

namespace settings
{
class SettingsManager;
}

namespace torvane_engine
{

class FocusedPad;
class MediaReaderFactory;
class Pad;
class PadSession;

/** The pad editor's view of the focused pad's media: the waveform of its audio (or a sequence's notes as
    lanes) and the play position, with over them either the envelope editor (the region and gain envelope
    as a five-point line with six handles) or, in edit-loop-BPM mode or without envelope editing, the
    region display (the outside darkened, two draggable markers). The focused pad feeds it on every focus
    and control change; every edit goes back through the focused pad to the pad it shows. In the envelope
    editor only the loop region of the media is read; in edit-loop-BPM mode the whole file. Message
    thread. */
class PadTimeline : public maquillage::StylableAudioTimelineComponent,
                    public AsyncReaderCreationCallback,
                    public juce::Slider::Listener,
                    public settings::SettingsListener,
                    public PadTimelineView
{
public:
    /** The handles, in creation order. */
    enum Handle
    {
        startHandle = 0,
        attackHandle,
        decayHandle,
        levelHandle,
        releaseHandle,
        endHandle,
        numHandles
    };

    /** "ADSR edit snap": 0 disabled, 1 "1/16", 2 "1/8", 3 "1/4", 4 "1/2". */
    static constexpr int kAdsrEditSnapSettingId = static_cast<int> (0xff02002au);

    /** The sample-pack column palette (ARGB), by palette index. */
    static constexpr std::array<juce::uint32, 16> kColumnPalette{
        0xff3286ea, 0xff3beafc, 0xff6eec7d, 0xff00ff68, 0xff6eb6ff, 0xffc7ddff, 0xffaf91e2, 0xffdd56ff,
        0xffe8281e, 0xffff5454, 0xffff89b6, 0xfffb548d, 0xffff7a16, 0xffff8a60, 0xffffdf6f, 0xfff1e300};

    /** An empty timeline over the factory's formats, listening to the settings. Message thread. */
    PadTimeline (MediaReaderFactory& factory, settings::SettingsManager& settings);

    /** Cancels a queued request, gives back the current and pending readers and deletes the thumbnail and
        the handles. Message thread. */
    ~PadTimeline() override;

    /** Makes focused pads' timelines through the timeline hooks, over the factory and settings, with the
        session's drum pads (may be null) for the sequence lanes' colours. Message thread. */
    static void installTimelineHook (MediaReaderFactory& factory, settings::SettingsManager& settings,
                                     PadSession* session);

    /** The focused pad whose pad operations the timeline calls, through the pad it shows (null for none).
        Message thread. */
    void setPad (FocusedPad* pad) override;

    /** Another feeder of the timeline in place of a focused pad (null for none). Message thread. */
    void setOwner (PadTimelineOwner* owner);

    /** Where the drum pads of a sequence's lanes are looked up (null: every lane in the first colour).
        Message thread. */
    void setDrumPadSession (PadSession* session) noexcept { drumPadSession = session; }

    /** The shown pad's edit-loop region (start and length, fractions of the media). Message thread. */
    void setRegion (double start, double length) override;

    /** The media path with its video, silent and sequence flags; a new path reloads. Message thread. */
    void setSource (const juce::String& path, bool video, bool silent, bool sequence) override;

    /** Mirrors the waveform while the pad plays backwards. Message thread. */
    void setReversed (bool reversed) override;

    /** A copy of the shown pad's envelope; the handles, tempo, beat step and snap follow it. Message
        thread. */
    void setEnvelope (const AdsrSettings& settings) override;

    /** Whether the envelope may be edited; the markers are red when it may, white when not. Message
        thread. */
    void setEnvelopeEditingEnabled (bool enabled) override;

    /** The envelope property shown as selected (0 start, 1 end, 2 attack, 3 decay, 4 level, 5 release).
        Message thread. */
    void setSelectedProperty (int property) override;

    /** Region display and region editing over the whole file; a change reloads the media (an empty
        timeline when its file is missing). Message thread. */
    void setEditLoopBpmMode (bool on) override;

    /** The shown pad's play position. Message thread. */
    void setPlayPosition (double position) override;

    /** Recomputes the time handles' interval from "ADSR edit snap", the tempo and the media length.
        Message thread. */
    void refreshSnapInterval();

    /** The palette index of a pad's lane colour: its mixer channel's colour id, or without a channel the
        palette index of its column within its grid. Message thread. */
    static int paletteIndexOfPad (const Pad& pad);

    /** A handle by its position in the creation order. Message thread. */
    AdsrSlider& getHandle (int index) const { return *handles[(size_t)index]; }

    /** The envelope property index a handle edits, -1 for a slider that is none of the handles. Message
        thread. */
    int getPropertyIndex (const juce::Slider& slider) const;

    /** A handle was pressed: its property becomes the focused pad's selected one. Message thread. */
    void handlePressed (const AdsrSlider& slider);

    /** The envelope as last set or edited. Message thread. */
    const AdsrSettings& getEnvelope() const noexcept { return envelope; }

    /** True while the envelope editor (not the region display) is active. Message thread. */
    bool isEnvelopeEditorActive() const noexcept { return !editLoopBpmMode && envelopeEditingEnabled; }

    /** The selected envelope property. Message thread. */
    int getSelectedProperty() const noexcept { return selectedProperty; }

    /** True while a reader request is queued with the factory. Message thread. */
    bool isReaderRequestPending() const noexcept { return readerJobPending; }

    /** The sequence read for display, null without one. Message thread. */
    const Sequencer::Sequence* getSequence() const noexcept { return sequence.get(); }

    /** The beat step: shortest region as a fraction of the media. Message thread. */
    float getBeatStep() const noexcept { return beatStep; }

    /** The factory delivers the requested reader (null, or any error code, for none). Message thread. */
    void readerCreated (juce::AudioFormatReader* reader, int error) override;

    /** A handle moved. Message thread. */
    void sliderValueChanged (juce::Slider* slider) override;

    /** "ADSR edit snap" changed. Message thread. */
    void settingChanged (const settings::SettingsManager* manager, int id) override;

    /** Takes "color-active" as the envelope colour, then the base's colours. Message thread. */
    void applyStyle (const maquillage::TimelineStyle& style, bool repaintNow) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void handleAsyncUpdate() override;

protected:
    void applyParameters (const juce::XmlElement* element) override;
    void loadSource() override;
    void releaseReader (juce::AudioFormatReader** slot) override;
    void renderAlternateImage() override;

private:
    void requestReader();
    void cancelRequest();
    void showSequence();
    void giveBack (juce::AudioFormatReader* reader);
    void layoutHandles();
    void paintRegion (juce::Graphics& g, double a, double b);
    void shade (juce::Graphics& g, double p, double q);
    void paintEnvelope (juce::Graphics& g);
    float computeBeatStep() const;
    juce::Colour laneColour (int padIndex) const;
    void startRefresh();

    MediaReaderFactory& factory;
    settings::SettingsManager& settingsManager;
    juce::int64 readerJob = 0;
    bool readerJobPending = false;
    std::unique_ptr<Sequencer::Sequence> sequence;
    AdsrSettings envelope;
    float beatStep = 0.0f;
    PadTimelineOwner* pad = nullptr;
    std::unique_ptr<PadTimelineOwner> focusedPadOwner;
    PadSession* drumPadSession = nullptr;
    double mediaTempo = 0.0;
    double regionStart = 0.0;
    double regionLength = 1.0;
    bool editLoopBpmMode = false;
    juce::Colour envelopeColour{juce::Colours::white};
    int selectedProperty = 0;
    bool showEnvelopeEditor = true;
    std::array<std::unique_ptr<AdsrSlider>, numHandles> handles;
    bool layoutPending = true;
    bool envelopeEditingEnabled = true;
    std::unique_ptr<juce::AudioThumbnail> ownedThumbnail;

    JUCE_DECLARE_NON_COPYABLE (PadTimeline)
};

} // namespace torvane_engine
