/*
 * Draws a pad's waveform or sequence with its envelope or loop region on top, and turns drags on
 * six sliders into edits of that pad. The pad is reached through an owner interface, either set
 * directly or wrapped around a focused pad. Sources load through a reader factory, at once or by a
 * callback; a new reader waits as pending until the asynchronous update. Settings flow in through
 * setEnvelope and setRegion, drags flow out through sliderValueChanged, and layout is put off to a
 * timer. Where both locks are needed, imageLock is taken before readerLock, an order that has to
 * hold throughout.
 */
#include "engine/pads/PadTimeline.h"

#include "engine/pads/FocusedPad.h"
#include "engine/pads/Pad.h"
#include "engine/pads/PadSession.h"

#include "audio/ExtendedAudioFormatReader.h"
#include "engine/graph/MediaReaderFactory.h"
#include "engine/graph/PadAudioProcessor.h"
#include "library/SamplePackColumn.h"
#include "settings/ProductFeatures.h"
#include "settings/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace torvane_engine
{

namespace
{
    constexpr int kTimelineRefreshMs = 33;
    constexpr int kStreamedRefreshMs = 66;
    constexpr double kRegionEpsilon = std::numeric_limits<double>::epsilon();
    // One hundredth of the media: the slider step and the beat step when there is no tempo to
    // derive them from.
    constexpr double kDefaultInterval = 0.01;

    /** The handles' table: slider style, double-click value, envelope property index. */
    struct HandleRow
    {
        int style;
        double doubleClickValue;
        int property;
    };

    // The rows stand in handle order, as the constructor and getPropertyIndex use the same index
    // for both. Property numbers run differently: the end handle comes last but is property 1.
    constexpr std::array<HandleRow, PadTimeline::numHandles> kHandleRows{{
        {AdsrSlider::horizontal, 0.0, 0},
        {AdsrSlider::horizontal, 0.0, 2},
        {AdsrSlider::horizontal, 0.5, 3},
        {AdsrSlider::vertical, 1.0, 4},
        {AdsrSlider::horizontal, 1.0, 5},
        {AdsrSlider::horizontal, 1.0, 1},
    }};

    /** The value of the absolute envelope that a handle edits. */
    float& handleValue (AdsrParameters& times, int handle)
    {
        switch (handle)
        {
        case PadTimeline::startHandle:
            return times.start;
        case PadTimeline::attackHandle:
            return times.attack;
        case PadTimeline::decayHandle:
            return times.decay;
        case PadTimeline::levelHandle:
            return times.level;
        case PadTimeline::releaseHandle:
            return times.release;
        default:
            return times.end;
        }
    }

    /** A focused pad as the timeline's feeder: edits go to the pad it shows, figures come from that pad. */
    class FocusedPadOwner : public PadTimelineOwner
    {
    public:
        // Keeps a reference to the focused pad and a plain pointer to the session, so both must
        // outlive this object; the session may be null.
        FocusedPadOwner (FocusedPad& focusedPad, PadSession* session)
            : focused (focusedPad), drumPads (session)
        {
        }

        void setEnvelope (const AdsrParameters& parameters) override { focused.setEnvelope (parameters); }
        void setLoopRegion (double start, double end) override { focused.setLoopRegion (start, end); }
        double getMediaDurationMs() const override { return focused.getMediaDurationMs(); }

        double getMediaBpm() const override
        {
            control::ControlValue value;
            // A control value that cannot be had counts as 0, which the timeline treats as no
            // tempo.
            return focused.getFocusedPadControlValue (toNumber (PadControlId::mediaBpm), value)
                       ? value.getReal()
                       : 0.0;
        }

        double getProcessorTotalLengthMs() const override
        {
            auto* processor = focused.getFocusedPadProcessor();
            return processor != nullptr ? processor->getTotalLengthMs() : 0.0;
        }

        void selectAdsrProperty (int property) override { focused.selectAdsrProperty (property); }

        int getDrumPadPaletteIndex (int padIndex) const override
        {
            auto* drumPad = drumPads != nullptr ? drumPads->getPad (-1, padIndex) : nullptr;
            // -1 for a pad that is not found leads laneColour to the first palette entry.
            return drumPad != nullptr ? PadTimeline::paletteIndexOfPad (*drumPad) : -1;
        }

    private:
        FocusedPad& focused;
        PadSession* drumPads;
    };

    bool readsAsTrue (const juce::String& text)
    {
        // The first character after leading blanks decides: "true", "Yes" and "1" are true, while
        // an empty text gives the terminating zero and so false.
        const auto c = text.trimStart()[0];
        return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
    }
} // namespace

PadTimeline::PadTimeline (MediaReaderFactory& readerFactory, settings::SettingsManager& settings)
    : factory (readerFactory), settingsManager (settings)
{
    ownedThumbnail =
        std::make_unique<juce::AudioThumbnail> (512, factory.getFormatManager(), getThumbnailCache());
    thumbnail = ownedThumbnail.get();
    thumbnail->addChangeListener (this);

    for (size_t i = 0; i < handles.size(); ++i)
    {
        handles[i] = std::make_unique<AdsrSlider> (kHandleRows[i].style, this);
        handles[i]->addListener (this);
        handles[i]->setDoubleClickReturnValue (true, kHandleRows[i].doubleClickValue);
        addAndMakeVisible (*handles[i]);
    }

    // Sets the range of the six handles, so it has to wait until they exist.
    refreshSnapInterval();
    settingsManager.addListener (this);
}

PadTimeline::~PadTimeline()
{
    // First of all, so that the factory does not deliver a reader to a timeline that is being
    // taken apart.
    cancelRequest();
    sequence.reset();

    {
        // releaseReader detaches the thumbnail from its reader, so both readers must go while the
        // thumbnail still exists, that is before it is reset further down.
        const juce::ScopedLock images (imageLock);
        const juce::ScopedLock readers (readerLock);
        releaseReader (&pendingReader);
        releaseReader (&currentReader);
    }

    settingsManager.removeListener (this);

    for (int id = 0; id < 3; ++id)
        stopTimer (id);

    cancelPendingUpdate();
    thumbnail->removeChangeListener (this);
    thumbnail = nullptr;
    ownedThumbnail.reset();

    for (auto& handle : handles)
        handle.reset();
}

// The hook keeps references to the factory and the settings and the pointer to the session, so
// these must live as long as timelines are made through it and in use. The focused pad passed to
// the hook is not used; it arrives later through setPad.
void PadTimeline::installTimelineHook (MediaReaderFactory& readerFactory, settings::SettingsManager& settings,
                                       PadSession* session)
{
    PadTimelineView::Hooks::get().makeTimeline = [&readerFactory, &settings, session] (FocusedPad&)
    {
        auto timeline = std::make_unique<PadTimeline> (readerFactory, settings);
        timeline->setDrumPadSession (session);
        return std::unique_ptr<PadTimelineView> (std::move (timeline));
    };
}

void PadTimeline::setPad (FocusedPad* focusedPad)
{
    // pad may point at the wrapper dropped here; it is set again at the end, to null when no pad
    // is given.
    focusedPadOwner.reset();

    if (focusedPad != nullptr)
        focusedPadOwner = std::make_unique<FocusedPadOwner> (*focusedPad, drumPadSession);

    pad = focusedPadOwner.get();
}

void PadTimeline::setOwner (PadTimelineOwner* owner)
{
    // The caller keeps ownership of the new owner, which must stay valid until another is set.
    focusedPadOwner.reset();
    pad = owner;
}

void PadTimeline::setSource (const juce::String& path, bool video, bool silent, bool sequenceFlag)
{
    maquillage::StylableAudioTimelineComponent::setSource (path, video, silent, sequenceFlag);
}

void PadTimeline::setReversed (bool shouldBeReversed)
{
    maquillage::StylableAudioTimelineComponent::setReversed (shouldBeReversed);
}

void PadTimeline::setPlayPosition (double position)
{
    maquillage::StylableAudioTimelineComponent::setPlayPosition (position);
}

void PadTimeline::setRegion (double start, double lengthFraction)
{
    auto changed = false;

    if (std::abs (start - regionStart) > kRegionEpsilon)
    {
        regionStart = start;
        changed = true;
    }

    if (std::abs (lengthFraction - regionLength) > kRegionEpsilon)
    {
        regionLength = lengthFraction;
        changed = true;
    }

    // In the envelope editor the region is not drawn, so a change to it needs no refresh there.
    if (changed && !isEnvelopeEditorActive())
        startRefresh();
}

void PadTimeline::setEnvelope (const AdsrSettings& settings)
{
    envelope = settings;
    layoutPending = true;
    startRefresh();

    mediaTempo = pad != nullptr ? pad->getMediaBpm() : 0.0;

    // Snapping to beats makes no sense without a tempo, so it may be switched off here but is not
    // switched on.
    if (envelope.getSnapToBeat())
        envelope.setSnapToBeat (mediaTempo > 0.0);

    // computeBeatStep reads mediaTempo, so it has to follow the assignment above.
    beatStep = computeBeatStep();
    envelope.setBeatStep (beatStep);
    refreshSnapInterval();
}

// One beat as a fraction of the media, by the same rule as the pad's: at 100 BPM a beat lasts 600
// ms, which is 0.1 of a media of 6000 ms. A result of 0 means that the length is not known yet;
// sliderValueChanged then calculates it again.
float PadTimeline::computeBeatStep() const
{
    if (mediaTempo <= 0.0)
        return (float)kDefaultInterval;

    const auto lengthMs = pad != nullptr ? pad->getProcessorTotalLengthMs() : 0.0;

    if (lengthMs <= 0.0)
        return 0.0f;

    return (float)juce::jlimit (0.0, 1.0, 60000.0 / mediaTempo / lengthMs);
}

void PadTimeline::setEnvelopeEditingEnabled (bool enabled)
{
    envelopeEditingEnabled = enabled;
    cursorColour = enabled ? juce::Colour (0xffff0000) : juce::Colours::white;
    layoutPending = true;
    startRefresh();
}

void PadTimeline::setSelectedProperty (int property)
{
    selectedProperty = property;
    repaint();
}

void PadTimeline::setEditLoopBpmMode (bool on)
{
    if (on == editLoopBpmMode)
        return;

    editLoopBpmMode = on;

    if (sourcePath.isNotEmpty() && juce::File::isAbsolutePath (sourcePath) &&
        juce::File (sourcePath).existsAsFile())
    {
        // The mode decides whether requestReader opens the whole file or just the region, so the
        // source has to be loaded again.
        loadSource();
        layoutPending = true;
        refreshSnapInterval();
        startRefresh();
        return;
    }

    // Without its file the timeline is emptied: the pending reader goes now, the current one with the
    // update.
    cancelRequest();
    layoutPending = true;
    refreshSnapInterval();
    startRefresh();
    const juce::ScopedLock images (imageLock);
    const juce::ScopedLock readers (readerLock);
    releaseReader (&pendingReader);
    triggerAsyncUpdate();
}

// Sets how finely the handles move. The step setting counts in fractions of a beat and is
// converted to a fraction of the media; without a pad or a tempo, and while the loop is edited,
// the step is 0.01.
void PadTimeline::refreshSnapInterval()
{
    const auto n = settingsManager.hasSetting (kAdsrEditSnapSettingId)
                       ? settingsManager.getValue (kAdsrEditSnapSettingId).getInt()
                       : 1;
    auto interval = kDefaultInterval;

    if (n >= 1 && pad != nullptr && !editLoopBpmMode)
    {
        const auto tempo = pad->getMediaBpm();
        const auto lengthMs = pad->getProcessorTotalLengthMs();
        // Media of 4000 ms at 120 BPM holds 8 beats; setting 2 means 0.125 beat, so the interval
        // is 0.125 / 8 = 0.015625.
        const auto beats = tempo > 0.0 ? std::nearbyint (lengthMs / (60000.0 / tempo)) : 0.0;

        if (beats > 0.0)
        {
            static constexpr double steps[] = {0.01, 0.0625, 0.125, 0.25, 0.5};
            const auto q = steps[juce::jmin (n, 4)];
            interval = q < beats ? q / beats : kDefaultInterval;
        }
    }

    // The level handle moves in height rather than time, so the beat grid does not apply to it.
    for (size_t i = 0; i < handles.size(); ++i)
        handles[i]->setRange (0.0, 1.0, i == levelHandle ? kDefaultInterval : interval);
}

int PadTimeline::paletteIndexOfPad (const Pad& shownPad)
{
    const auto colourId = shownPad.getColorId();

    if (colourId != -1)
        return colourId;

    // Columns outside grid kind 0 are counted on from the loop grid, so its width is taken off
    // first: with a loop grid of 8, column 10 becomes 2.
    const auto column = shownPad.getGridKind() == 0 ? shownPad.getColumn()
                                                    : shownPad.getColumn() - shownPad.getLoopGridWidth();
    return samples::SamplePackColumn::paletteIndexForColorId (column);
}

int PadTimeline::getPropertyIndex (const juce::Slider& slider) const
{
    for (size_t i = 0; i < handles.size(); ++i)
        if (handles[i].get() == &slider)
            return kHandleRows[i].property;

    return -1;
}

void PadTimeline::handlePressed (const AdsrSlider& slider)
{
    const auto property = getPropertyIndex (slider);

    if (property >= 0 && pad != nullptr)
        pad->selectAdsrProperty (property);
}

// Receives the outcome of a request, either from the factory or straight from requestReader, and
// keeps the reader as pending for the asynchronous update. Each reader passed in is one use that
// must be given back at some point.
void PadTimeline::readerCreated (juce::AudioFormatReader* reader, int error)
{
    readerJobPending = false;
    readerJob = 0;

    const juce::ScopedLock images (imageLock);

    // A reader that comes with an error is handed back and then treated as none.
    if (error != 0 && reader != nullptr)
    {
        giveBack (reader);
        reader = nullptr;
    }

    const auto newLength = reader != nullptr && reader->sampleRate > 0.0
                               ? (double)reader->lengthInSamples / reader->sampleRate * 1000.0
                               : 0.0;

    if (pendingReader != nullptr && pendingReader != reader)
        releaseReader (&pendingReader);

    // The same reader delivered twice is one use too many. It is given back through a local slot,
    // so pendingReader stays set and the length is not cleared.
    if (reader != nullptr && pendingReader == reader)
    {
        auto* extraUse = reader;
        releaseReader (&extraUse);
        return;
    }

    // No reader (an error) empties the display rather than keep the media shown before.
    const juce::ScopedLock readers (readerLock);
    releaseReader (&pendingReader);
    pendingReader = reader;
    // Set after the releases, since releaseReader may clear the length.
    length = reader != nullptr ? newLength : length;
    triggerAsyncUpdate();
}

void PadTimeline::handleAsyncUpdate()
{
    const juce::ScopedLock images (imageLock);
    const juce::ScopedLock readers (readerLock);
    maquillage::StylableAudioTimelineComponent::handleAsyncUpdate();

    // A streamed reader is still filling, so timer 2 refreshes the view until the data is in
    // memory; a reader that is complete or missing needs a single repaint.
    auto* extended = dynamic_cast<brio::ExtendedAudioFormatReader*> (currentReader);

    if (extended != nullptr && !extended->isInMemory())
        startTimer (2, kStreamedRefreshMs);
    else
        repaint();
}

// Empties a slot and gives its reader back; an empty slot is left alone. Callers may already hold
// imageLock, which is fine because JUCE's critical sections can be entered again by the same
// thread.
void PadTimeline::releaseReader (juce::AudioFormatReader** slot)
{
    const juce::ScopedLock images (imageLock);

    if (*slot == nullptr)
        return;

    // The thumbnail lets go before the reader is given back, so that it cannot read from one that
    // is gone. The hash moves on with each release.
    thumbnail->setReader (nullptr, thumbnailHash++);

    auto* reader = *slot;
    *slot = nullptr;

    // The slot has been cleared by now, so releasing the pending reader itself clears the length,
    // while releasing the current one keeps the length of a reader that is waiting to replace it.
    if (pendingReader == nullptr)
        length = 0.0;

    giveBack (reader);
}

// Readers of the extended kind belong to the factory and go back to it; others are owned here and
// deleted.
void PadTimeline::giveBack (juce::AudioFormatReader* reader)
{
    if (dynamic_cast<brio::ExtendedAudioFormatReader*> (reader) != nullptr)
        MediaReaderFactory::releaseReader (reader);
    else
        delete reader;
}

void PadTimeline::timerCallback (int timerId)
{
    // Layout is requested by a flag and done on a tick of timer 1, so several changes between two
    // ticks cost one pass.
    if (timerId == 1 && layoutPending)
    {
        layoutPending = false;
        resized();
    }

    if (timerId == 2)
    {
        auto* extended = dynamic_cast<brio::ExtendedAudioFormatReader*> (currentReader);

        // The streamed media is now in memory or its reader has gone, so the polling begun in
        // handleAsyncUpdate can end.
        if (extended == nullptr || extended->isInMemory())
            stopTimer (2);
    }

    maquillage::StylableAudioTimelineComponent::timerCallback (timerId);
}

void PadTimeline::loadSource()
{
    if (alternateRendering)
        showSequence();
    else
        requestReader();
}

void PadTimeline::showSequence()
{
    // A reader arriving late would otherwise take the place of the sequence.
    cancelRequest();
    sequence.reset();

    if (juce::File::isAbsolutePath (sourcePath))
        sequence = Sequencer::readMidiFile (juce::File (sourcePath));

    // A sequence has no reader: the waveform shown before goes, and the lanes are shown whenever the
    // pattern has a length.
    const juce::ScopedLock images (imageLock);
    const juce::ScopedLock readers (readerLock);
    releaseReader (&pendingReader);
    releaseReader (&currentReader);
    // A path that is not absolute, or a file that gives no sequence, leaves a length of 0, and
    // paint then draws no overlay.
    length = sequence != nullptr ? sequence->length : 0.0;
    imageDirty = true;
    repaint();
    notifyListeners (true);
}

void PadTimeline::requestReader()
{
    // -1 and 0 stand for the whole file. Outside loop editing just the region is read: of 10000
    // ms, a start of 0.25 and a length of 0.5 give 2500 ms and 5000 ms.
    auto startMs = -1.0;
    auto lengthMs = 0.0;

    if (!editLoopBpmMode && regionStart >= 0.0 && regionLength > 0.0 && pad != nullptr)
    {
        const auto duration = pad->getMediaDurationMs();

        if (duration > 0.0)
        {
            startMs = duration * regionStart;
            lengthMs = duration * regionLength;
        }
    }

    cancelRequest();

    if (sequence != nullptr)
        sequence.reset();

    auto error = 0;
    auto silent = option2;
    auto subRange = false;
    juce::int64 job = 0;
    auto* reader = factory.createReader (sourcePath, error, option1, silent, subRange, startMs, lengthMs,
                                         !option2, this, job);

    // A reader or an error means the answer is already here. Neither means that a job was started:
    // its number is kept so that cancelRequest can withdraw it, and the answer comes through
    // readerCreated.
    if (reader != nullptr || error != 0)
    {
        readerCreated (reader, error);
        return;
    }

    readerJob = job;
    readerJobPending = true;
}

void PadTimeline::cancelRequest()
{
    if (readerJobPending)
        factory.cancelRequest (readerJob);

    readerJob = 0;
    readerJobPending = false;
}

// Turns a drag into an edit of the pad. In loop editing the two outer handles give the region
// directly; otherwise the change is tried on a copy of the envelope and adopted once it has passed
// the length checks.
void PadTimeline::sliderValueChanged (juce::Slider* slider)
{
    if (pad == nullptr)
        return;

    const auto property = getPropertyIndex (*slider);

    if (property < 0)
        return;

    const auto handle = (int)std::distance (handles.begin(), std::find_if (handles.begin(), handles.end(),
                                                                           [slider] (const auto& h)
                                                                           { return h.get() == slider; }));

    if (editLoopBpmMode)
    {
        pad->setLoopRegion (handles[startHandle]->getValue(), handles[endHandle]->getValue());
    }
    else
    {
        auto w = envelope;
        // Absolute times on a width and height of 1, the same scale as the sliders, so that a
        // slider's value can be written straight into its field.
        auto times = w.toTimes (1.0f, 1.0f);
        const auto v = (float)slider->getValue();

        if (beatStep == 0.0f)
            beatStep = computeBeatStep();

        // The envelope's own rules would lengthen a region dragged shorter than a beat; such a drag is
        // dropped instead, so the pad keeps its region.
        const auto regionHandle = handle == startHandle || handle == endHandle;
        // With a beat step of 0.0625 and a start at 0.5, an end dragged to 0.55 asks for 0.05 and
        // is dropped.
        const auto requested = handle == startHandle ? times.end - v : v - times.start;

        if (v != handleValue (times, handle) && !(regionHandle && requested < beatStep))
        {
            handleValue (times, handle) = v;

            // Start and end go through the envelope's own setters first. The times are then taken
            // afresh, so that the inner points follow the moved region before the envelope is
            // rebuilt from them.
            if (regionHandle)
            {
                if (handle == startHandle)
                    w.setStart (v);
                else
                    w.setEnd (v);
                times = w.toTimes (1.0f, 1.0f);
            }

            w.fromTimes (times, true, 1.0f, 1.0f);

            if (w.getLength() >= beatStep)
            {
                envelope = w;
                pad->setEnvelope (envelope);
                // The other handles may have moved with this one, so all are placed again.
                layoutPending = true;
                repaint();
            }
        }
    }

    // The dragged property becomes the selected one even when the drag itself was dropped.
    pad->selectAdsrProperty (property);
}

void PadTimeline::settingChanged (const settings::SettingsManager*, int id)
{
    if (id == kAdsrEditSnapSettingId)
        refreshSnapInterval();
}

void PadTimeline::applyStyle (const maquillage::TimelineStyle& style, bool repaintNow)
{
    if (style.colourActive)
        envelopeColour = *style.colourActive;

    maquillage::StylableAudioTimelineComponent::applyStyle (style, repaintNow);
}

void PadTimeline::applyParameters (const juce::XmlElement* element)
{
    if (element != nullptr)
    {
        for (auto* param : element->getChildWithTagNameIterator ("param"))
        {
            if (!param->hasAttribute ("name") || !param->hasAttribute ("value"))
                continue;

            const auto feature = param->getStringAttribute ("feature");

            // A parameter tied to a product feature counts just when that feature is enabled; one
            // without a feature applies in any case.
            if (feature.isNotEmpty() && !getProductFeatures().isEnabled (feature))
                continue;

            if (param->getStringAttribute ("name") == "displayAdsrEditor")
            {
                showEnvelopeEditor = readsAsTrue (param->getStringAttribute ("value"));
                layoutHandles();
            }
        }
    }

    maquillage::StylableAudioTimelineComponent::applyParameters (element);
}

void PadTimeline::resized()
{
    maquillage::StylableAudioTimelineComponent::resized();
    layoutHandles();
}

// Places the six handles and gives them the envelope's values. In the envelope editor, strips one
// handle high lie along the envelope's points; outside it, start and end cover the whole area and
// the other four are hidden.
void PadTimeline::layoutHandles()
{
    const auto bounds = getLocalBounds();
    const auto d = (float)getWidth() / 20.0f;
    const auto y = (float)bounds.getY();
    const auto w = (float)bounds.getWidth();
    const auto h = (float)bounds.getHeight();
    const auto pixels = envelope.toTimes (w, h - d);
    const auto times = envelope.toTimes (1.0f, 1.0f);

    // At 400 by 100 pixels d is 20, so the bottom strip begins at 80 and is 20 high.
    const auto stripTop = (int)(y + h - d);
    const auto stripHeight = juce::jmax (0, (int)(y + h) - stripTop);
    const juce::Rectangle<int> bottom (bounds.getX(), stripTop, bounds.getWidth(), stripHeight);
    const juce::Rectangle<int> top (bounds.getX(), bounds.getY(), bounds.getWidth(), stripHeight);
    // Follows the sustain height: a full level of h - d puts the strip at the top, a level of 0
    // puts it level with the bottom strip.
    const juce::Rectangle<int> sustain (bounds.getX(), (int)(h - pixels.level - d), bounds.getWidth(),
                                        stripHeight);
    // Leaves one and a half handles free on each side, so that the level strip does not cover the
    // decay and release handles. When the two points are close together the width becomes 0
    // instead of negative.
    const auto levelLeft = (int)(pixels.decay + 1.5f * d);
    const auto levelRight = (int)(pixels.release - 1.5f * d);
    const juce::Rectangle<int> level (levelLeft, bounds.getY(), juce::jmax (0, levelRight - levelLeft),
                                      bounds.getHeight());

    const auto editor = isEnvelopeEditorActive();
    // With the envelope hidden by the skin, nothing of it can be dragged either.
    const auto shown = !editor || showEnvelopeEditor;

    for (auto& handle : handles)
        handle->setHandleSize ((int)d);

    const auto regionEnd = regionStart + regionLength;
    handles[startHandle]->setBounds (editor ? bottom : bounds);
    // Silent on purpose: a notification would reach sliderValueChanged and write the layout back
    // to the pad as an edit.
    handles[startHandle]->setValue (editLoopBpmMode ? regionStart : (double)times.start,
                                    juce::dontSendNotification);
    handles[startHandle]->setVisible (shown);
    handles[endHandle]->setBounds (editor ? bottom : bounds);
    handles[endHandle]->setValue (editLoopBpmMode ? regionEnd : (double)times.end,
                                  juce::dontSendNotification);
    handles[endHandle]->setVisible (shown);

    const std::array<std::pair<int, juce::Rectangle<int>>, 4> middle{
        {{attackHandle, top}, {decayHandle, sustain}, {levelHandle, level}, {releaseHandle, sustain}}};

    for (const auto& [index, strip] : middle)
    {
        auto& handle = *handles[(size_t)index];
        handle.setVisible (editor && showEnvelopeEditor);

        if (editor)
        {
            handle.setBounds (strip);
            auto copy = times;
            handle.setValue ((double)handleValue (copy, index), juce::dontSendNotification);
        }
    }
}

void PadTimeline::startRefresh()
{
    // A running timer is not started again, as that would put off its next tick with each change.
    if (!isTimerRunning (0))
        startTimer (0, kTimelineRefreshMs);
}

void PadTimeline::paint (juce::Graphics& g)
{
    maquillage::StylableAudioTimelineComponent::paint (g);

    // Without a length there is no media for the overlay to refer to, so just the base drawing
    // remains.
    if (length <= 0.0)
        return;

    if (isEnvelopeEditorActive())
    {
        if (showEnvelopeEditor)
            paintEnvelope (g);
    }
    else if (editLoopBpmMode)
    {
        paintRegion (g, regionStart, regionStart + regionLength);
    }
    else
    {
        paintRegion (g, envelope.start, envelope.end);
    }
}

// Darkens the stretch between two fractions of the inner width, in either order. On an inner width
// of 400, 0.25 lies 100 pixels right of the margin. Stretches that round to the same pixel are
// skipped.
void PadTimeline::shade (juce::Graphics& g, double p, double q)
{
    if (p == q)
        return;

    const auto m = (double)drawMargin;
    const auto mi = (int)drawMargin;
    const auto innerWidth = juce::jmax (0, getWidth() - 2 * mi);
    const auto x1 = (int)(std::round (p * innerWidth) + m);
    const auto x2 = (int)(std::round (q * innerWidth) + m);

    if (x1 == x2)
        return;

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (juce::jmin (x1, x2), mi, std::abs (x2 - x1), juce::jmax (0, getHeight() - 2 * mi));
}

void PadTimeline::paintRegion (juce::Graphics& g, double a, double b)
{
    shade (g, 0.0, a);
    shade (g, b, 1.0);
    drawMarker (g, cursorColour, 3, a);
    drawMarker (g, cursorColour, 3, b);
}

void PadTimeline::paintEnvelope (juce::Graphics& g)
{
    // Half a knob plus one pixel, so the knobs at the outer points are not cut off: a width of 400
    // gives a margin of 11.
    const auto m = (float)(getWidth() / 20.0 * 0.5 + 1.0);
    const auto width = (float)getWidth();
    const auto height = (float)getHeight();
    const auto p = envelope.toTimes (width - 2.0f * m, height - 2.0f * m);

    // Start, attack, decay, release and end, with y growing downwards: the attack point sits at
    // the top, start and end at the bottom.
    const std::array<juce::Point<float>, 5> points{{{p.start + m, height - m},
                                                    {p.attack + m, m},
                                                    {p.decay + m, height - p.level - m},
                                                    {p.release + m, height - p.level - m},
                                                    {p.end + m, height - m}}};

    g.setColour (envelopeColour);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        g.drawLine ({points[i], points[i + 1]}, 1.0f);

    // The level (property 4) is carried by two points, so selecting it marks both decay and
    // release.
    const std::array<bool, 5> selected{selectedProperty == 0, selectedProperty == 2,
                                       selectedProperty == 3 || selectedProperty == 4,
                                       selectedProperty == 4 || selectedProperty == 5, selectedProperty == 1};
    const auto outer = width / 20.0f;
    const auto inner = width / 30.0f;

    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto cx = std::trunc (points[i].x);
        const auto cy = std::trunc (points[i].y);
        g.setColour (envelopeColour);
        g.fillEllipse (cx - outer * 0.5f, cy - outer * 0.5f, outer, outer);

        if (selected[i])
        {
            g.setColour (waveformColour);
            g.fillEllipse (cx - inner * 0.5f, cy - inner * 0.5f, inner, inner);
        }
    }
}

juce::Colour PadTimeline::laneColour (int padIndex) const
{
    const auto index = pad != nullptr ? pad->getDrumPadPaletteIndex (padIndex) : -1;
    return juce::Colour (
        kColumnPalette[juce::isPositiveAndBelow (index, (int)kColumnPalette.size()) ? (size_t)index : 0]);
}

// Draws the sequence as one lane per pad, each note a rounded bar. It pairs start and end events
// into spans and then scales them to the width of the image.
void PadTimeline::renderAlternateImage()
{
    const auto m = (int)drawMargin;
    // Twice the inner size for sharper output, and at least one pixel each way so that the image
    // stays valid in a tiny view.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, 2 * juce::jmax (0, getWidth() - 2 * m)),
                       juce::jmax (1, 2 * juce::jmax (0, getHeight() - 2 * m)), true);

    if (sequence != nullptr && sequence->length > 0.0 && getWidth() - 2 * m > 0 && getHeight() - 2 * m > 0)
    {
        auto events = sequence->events;
        // Groups the events by pad in order of time, which the pairing below depends on. At equal
        // times kind 0, a start, comes before kind 1, an end.
        std::stable_sort (events.begin(), events.end(),
                          [] (const auto& a, const auto& b)
                          {
                              if (a.pad != b.pad)
                                  return a.pad < b.pad;
                              if (a.time != b.time)
                                  return a.time < b.time;
                              return a.kind < b.kind;
                          });

        struct Span
        {
            double start = -1.0;
            double end = -1.0;
        };

        std::map<int, std::vector<Span>> lanes;
        const Sequencer::Event* previous = nullptr;

        for (const auto& event : events)
        {
            // Of several events of the same kind in a row on one pad the first counts: starts at 0
            // and 1 followed by an end at 2 make one span from 0 to 2.
            if (previous != nullptr && previous->kind == event.kind && previous->pad == event.pad)
                continue;

            previous = &event;
            // Creates the lane even when the event adds no span, so a pad whose lone event is an
            // end still takes up a row.
            auto& spans = lanes[event.pad];

            if (event.kind == 0)
            {
                if (spans.empty() || (spans.back().start >= 0.0 && spans.back().end >= 0.0))
                    spans.push_back ({event.time, -1.0});
                else
                    spans.back().start = event.time;
            }
            else if (event.kind == 1 && !spans.empty() &&
                     (spans.back().end < 0.0 || spans.back().start < 0.0))
            {
                spans.back().end = event.time;
            }
        }

        const auto n = juce::jmax (1, (int)lanes.size());
        // Shares the height among the lanes after a gap of 4 pixels for each, up to 20 pixels: an
        // image 200 high with 12 lanes gives (200 - 48) / 12, rounded to 13, while 5 lanes would
        // get 36 and are held at 20.
        const auto laneHeight =
            juce::jmin (20, (int)std::round ((double)(image.getHeight() - 4 * n) / (double)n));
        const auto k = (double)image.getWidth() / sequence->length;
        juce::Graphics g (image);
        auto top = 0;

        for (const auto& [padIndex, spans] : lanes)
        {
            g.setColour (laneColour (padIndex));

            for (const auto& span : spans)
            {
                // A start that has no end is not drawn.
                if (span.start < 0.0 || span.end < 0.0)
                    continue;

                const auto x = (int)std::round (span.start * k);
                const auto right = (int)std::round (span.end * k);
                g.fillRoundedRectangle ((float)x, (float)top, (float)(right - x), (float)laneHeight,
                                        (float)laneHeight * 0.25f);
            }

            top += laneHeight + 4;
        }
    }

    // Assigned even when there was nothing to draw, so that a blank image replaces the lanes of an
    // earlier sequence.
    cachedImage = image;
}

} // namespace torvane_engine
