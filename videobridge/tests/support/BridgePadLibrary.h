#pragma once

// Pads of the video edition, each on its own prepared processor, over a library with one pack in a folder
// the caller owns; tracks of a second of tone loaded into them and played (header only: the tests and the
// benchmarks share it).

#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/Pad.h"
#include "engine/tests/support/PadPackRows.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "engine/tests/support/PadTestRig.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace video_engine_testing
{

class BridgePadLibrary
{
public:
    /** The library of the folder (made when missing), with the pack's grids. Message thread. */
    explicit BridgePadLibrary (const juce::File& dataFolder) : folder (prepare (dataFolder)), session (folder)
    {
        session.features.add ("Selkirt");
        samples::Collection::getInstance()->openDatabase();
        db = samples::Collection::getInstance()->getDatabase();
        pad_test::insertPackWithGrids (*db);
        session.loopGridId = pad_test::kPackLoopGridId;
        session.drumGridId = pad_test::kPackDrumGridId;
    }

    ~BridgePadLibrary()
    {
        pads.clear();
        processors.clear();
        samples::Collection::deleteInstance();
        samples::LibraryEnvironment::get() = savedEnvironment;
    }

    /** A new loop pad at the column and row, on a prepared processor of its own. */
    torvane_engine::Pad& pad (int column, int row)
    {
        processors.push_back (
            std::make_unique<torvane_engine::PadAudioProcessor> ("Pad", false, session.context));
        processors.back()->prepareToPlay (44100.0, 256);
        pads.push_back (std::make_unique<torvane_engine::Pad> (session, nullptr, column,
                                                               torvane_engine::Pad::loopGrid, row));
        pads.back()->setAudioProcessor (processors.back().get());
        session.grid[{torvane_engine::Pad::loopGrid, column, row}] = pads.back().get();
        return *pads.back();
    }

    /** Asks the pad to load the track of the name (a second of tone, made once per name); the file. */
    juce::File requestLoad (torvane_engine::Pad& target, const juce::String& name)
    {
        const auto file = folder.getChildFile (name);
        if (!tracks.contains (name))
        {
            pad_test::writePadWav (file, 44100, pad_test::padSine());
            tracks.set (name, library_testing::insertRow (*db, "sampleTracks",
                                                          {{"name", name},
                                                           {"filePath", file.getFullPathName()},
                                                           {"duration", 1.0},
                                                           {"bpm", 120.0},
                                                           {"beats", 2},
                                                           {"mediaTypeId", 1},
                                                           {"partialStart", 0.0},
                                                           {"partialLength", 1.0}}));
        }
        target.setMediaId ("sampleTracks:" + tracks[name].toString());
        return file;
    }

    /** Loads the track and waits until the pad holds it; the file, none when it did not load. */
    juce::File load (torvane_engine::Pad& target, const juce::String& name)
    {
        const auto file = requestLoad (target, name);
        return runUntil ([&] { return isLoaded (target); }) ? file : juce::File();
    }

    /** Whether the pad holds a track and reads nothing. */
    static bool isLoaded (const torvane_engine::Pad& target)
    {
        return !target.isMediaLoading() && target.getTrackRow() != nullptr;
    }

    /** Starts the pad and renders its processor's blocks until the pad hears that it plays. */
    bool play (torvane_engine::Pad& target)
    {
        auto& clock = session.context.clock;
        clock.setTempo (false, 120.0);
        clock.start (0.0);
        target.applyPlayState (true);
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        return runUntil (
            [&]
            {
                clock.advance (block);
                const juce::ScopedLock audio (session.context.lock);
                block.clear();
                target.getAudioProcessor()->processBlock (block, midi);
                return target.isPlaying();
            });
    }

    /** Runs the message loop until the condition holds, at most the time given; whether it held. */
    template <typename Condition> static bool runUntil (Condition condition, int timeoutMs = 30000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
        while (!condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        return true;
    }

    std::vector<std::unique_ptr<torvane_engine::Pad>> pads;

private:
    juce::File prepare (const juce::File& dataFolder)
    {
        dataFolder.createDirectory();
        auto& environment = samples::LibraryEnvironment::get();
        savedEnvironment = environment;
        environment.dataFolder = [dataFolder] { return dataFolder; };
        environment.featureEnabled = [] (const juce::String& name) { return name == "Selkirt"; };
        environment.saveSettings = [] {};
        return dataFolder;
    }

    samples::LibraryEnvironment savedEnvironment;
    juce::File folder;
    pad_test::PadSessionDouble session;
    samples::Database* db = nullptr;
    juce::NamedValueSet tracks;
    std::vector<std::unique_ptr<torvane_engine::PadAudioProcessor>> processors;
};

} // namespace video_engine_testing
