#pragma once

// A pad timeline over a real reader factory and settings, fed by a double of the focused pad, with WAV
// and MIDI fixtures (header only: the folder's test support is not compiled on its own).

#include "engine/graph/MediaReaderFactory.h"
#include "engine/pads/PadTimeline.h"
#include "engine/pads/PadTimelineOwner.h"
#include "engine/pads/Sequencer.h"
#include "engine/tests/support/PadTestRig.h"
#include "foundation/tests/support/TestSupport.h"
#include "settings/SettingsManager.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace timeline_rig
{

/** The focused pad as the timeline sees it: figures it is given, and a record of what it was asked. */
struct FocusedPadDouble : torvane_engine::PadTimelineOwner
{
    void setEnvelope (const torvane_engine::AdsrParameters& parameters) override
    {
        envelopes.push_back (parameters);
    }
    void setLoopRegion (double start, double end) override { regions.emplace_back (start, end); }
    double getMediaDurationMs() const override { return durationMs; }
    double getMediaBpm() const override { return bpm; }
    double getProcessorTotalLengthMs() const override { return totalLengthMs; }

    void selectAdsrProperty (int property) override
    {
        selections.push_back (property);
        if (timeline != nullptr)
            timeline->setSelectedProperty (property);
    }

    int getDrumPadPaletteIndex (int padIndex) const override
    {
        const auto found = palette.find (padIndex);
        return found != palette.end() ? found->second : -1;
    }

    double durationMs = 8000.0;
    double bpm = 120.0;
    double totalLengthMs = 8000.0;
    std::map<int, int> palette;
    torvane_engine::PadTimeline* timeline = nullptr;
    std::vector<torvane_engine::AdsrParameters> envelopes;
    std::vector<std::pair<double, double>> regions;
    std::vector<int> selections;
};

/** An envelope over [start, end] of the media, the rest at its defaults. */
inline torvane_engine::AdsrSettings envelopeOver (float start, float end)
{
    torvane_engine::AdsrSettings settings;
    settings.start = start;
    settings.end = end;
    return settings;
}

/** Writes a stereo WAV of the seconds: a tone in its first quarter, silence after. */
inline juce::File writeTimelineWav (const juce::File& file, double seconds, double rate = 44100.0)
{
    const auto frames = (juce::int64)std::llround (seconds * rate);
    pad_test::writePadWav (
        file, frames,
        [frames] (juce::int64 i)
        { return i < frames / 4 ? 0.8f * (float)std::sin ((double)i * 0.05) : 0.0f; },
        rate);
    return file;
}

/** One note of a MIDI fixture, in ticks of 96 a beat. */
struct Note
{
    int pad;
    int startTick;
    int endTick;
};

/** Writes the notes as a type-1 MIDI file on the sequencer's channel, the track ending at endTick. */
inline juce::File writeTimelineMidi (const juce::File& file, const std::vector<Note>& notes, int endTick)
{
    juce::MidiMessageSequence track;
    for (const auto& n : notes)
    {
        const auto note = torvane_engine::Sequencer::noteForPad (n.pad);
        auto on = juce::MidiMessage::noteOn (torvane_engine::Sequencer::kMidiChannel, note, (juce::uint8)100);
        on.setTimeStamp (n.startTick);
        track.addEvent (on);
        auto off = juce::MidiMessage::noteOff (torvane_engine::Sequencer::kMidiChannel, note, (juce::uint8)0);
        off.setTimeStamp (n.endTick);
        track.addEvent (off);
    }
    auto end = juce::MidiMessage::endOfTrack();
    end.setTimeStamp (endTick);
    track.addEvent (end);
    track.sort();

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (96);
    midi.addTrack (track);
    file.deleteFile();
    juce::FileOutputStream out (file);
    midi.writeTo (out, 1);
    return file;
}

/** A timeline with its factory, settings ("ADSR edit snap" declared at 1) and focused-pad double. */
struct TimelineRig
{
    TimelineRig()
    {
        settings::Setting snap (torvane_engine::PadTimeline::kAdsrEditSnapSettingId);
        snap.declare ("ADSR edit snap", settings::PropertyValue (1));
        settingsManager.addSetting (snap);
        timeline = std::make_unique<torvane_engine::PadTimeline> (factory, settingsManager);
        owner.timeline = timeline.get();
        timeline->setOwner (&owner);
    }

    ~TimelineRig()
    {
        timeline.reset();
        testing_support::waitUntil ([this] { return factory.getNumPendingJobs() == 0; });
        testing_support::drainMessages();
    }

    /** Waits for the current reader to be one of that many frames. */
    bool waitForFrames (juce::int64 frames)
    {
        return testing_support::waitUntil (
            [&]
            {
                auto* reader = timeline->getCurrentReader();
                return reader != nullptr && reader->lengthInSamples == frames &&
                       !timeline->isReaderRequestPending();
            });
    }

    testing_support::TempDirectory folder;
    torvane_engine::MediaReaderFactory factory;
    settings::SettingsManager settingsManager;
    FocusedPadDouble owner;
    std::unique_ptr<torvane_engine::PadTimeline> timeline;
};

} // namespace timeline_rig
