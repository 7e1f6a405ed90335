#pragma once

// A whole Session over a fresh library folder, a control centre and a settings manager of its own (header
// only: the folder's test support is not compiled on its own). The pack collection is the one the program
// registers at start-up.

#include "engine/graph/SessionAudioProcessor.h"
#include "engine/import/CollectionInterface.h"
#include "engine/session/Session.h"
#include "engine/session/VideoFactory.h"

#include "foundation/task/MessageThreadFlag.h"

#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/Controllable.h"
#include "library/Collection.h"
#include "packs/Collection.h"
#include "packs/PackReaders.h"
#include "library/tests/support/LibraryTestSupport.h"
#include "settings/ProductFeatures.h"
#include "settings/SettingsManager.h"

#include "foundation/task/MessageThreadFlag.h"
#include "foundation/tests/support/TestSupport.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace session_test
{

/** The Session's parent: takes every Control-space command of family 99 and records its address. */
class RecordingParent : public control::Controllable
{
public:
    static constexpr uint32_t kFamily = 99;

    int getNumControls() const override { return 0; }
    bool getControlInfo (int, control::ControlInfo&) const override { return false; }
    bool performCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override
    {
        return applyCommand (command, modifiers);
    }
    bool applyCommand (const control::ControlCommand& command, const control::Modifiers&) override
    {
        if (onCommand != nullptr)
            onCommand();
        const std::lock_guard<std::mutex> lock (mutex);
        heard.push_back (command.getAddress());
        return true;
    }
    control::Controllable* getNextControllable() const override { return nullptr; }
    bool getControlInfo (const control::ControlAddress& address, control::ControlInfo& info) const override
    {
        info.enabled = address.getFamily() == kFamily;
        return info.enabled;
    }
    bool getValue (const control::ControlAddress&, control::ControlValue&) const override { return false; }

    std::size_t heardCount()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return heard.size();
    }

    std::function<void()> onCommand;
    std::mutex mutex;
    std::vector<control::ControlAddress> heard;
};

/** The product features of a list of names ("Selkirt", "TorvaneAudioFx", "Drumming", "AudioPluginSpec");
    every other flag keeps its default. */
inline ProductFeatures sessionFeatures (const juce::StringArray& names)
{
    ProductFeatures features;
    features.selkirt = names.contains ("Selkirt");
    features.torvaneAudioFx = names.contains ("TorvaneAudioFx");
    features.drumming = names.contains ("Drumming");
    features.audioPluginSpec = names.contains ("AudioPluginSpec");
    return features;
}

/** The world a Session is built in; build() makes the Session, the destructor deletes it first. */
struct SessionWorld
{
    explicit SessionWorld (const juce::StringArray& names)
        : library (names.contains ("Selkirt"), names.contains ("Drumming")),
          features (sessionFeatures (names))
    {
        torvane_engine::PackReaders::install();
        torvane_engine::Collection::registerFactory();
    }

    ~SessionWorld()
    {
        session.reset();
        torvane_engine::CollectionInterface::setFactory ({});
        torvane_engine::VideoFactory::setFactory ({});
        samples::Collection::deleteInstance();
    }

    torvane_engine::Session& build()
    {
        session = std::make_unique<torvane_engine::Session> (&parent, features, &settings);
        return *session;
    }

    /** Makes the library of the folder now and closes it again (a test writes to it before the Session). */
    void makeLibrary (const juce::String& statement = {})
    {
        auto& made = library.open();
        if (statement.isNotEmpty())
            made.getDatabase()->getConnection()->execute (statement);
        library.collection.reset();
    }

    library_testing::LibraryFolder library;
    control::ControlCenter centre;
    settings::SettingsManager settings;
    RecordingParent parent;
    ProductFeatures features;
    std::unique_ptr<torvane_engine::Session> session;
};

/** Drives the Session's audio processor offline: prepared at 44100 Hz and 256 frames, rendered a few
    blocks at a time, the messages the blocks post delivered after each run. */
struct SessionBlocks
{
    explicit SessionBlocks (torvane_engine::Session& session) : graph (*session.getAudioProcessor())
    {
        graph.prepareToPlay (44100.0, 256);
    }

    /** Makes every column and row of the grid play, whatever the pack's size. */
    void openWholeGrid()
    {
        graph.setLocalParameter (torvane_engine::SessionAudioProcessor::activeColumnsParam, false, 1.0f);
        graph.setLocalParameter (torvane_engine::SessionAudioProcessor::activePadsPerColumnParam, false,
                                 1.0f);
    }

    /** Renders n blocks, then delivers what they raised and the messages posted meanwhile. Message
        thread. */
    void render (int n = 4)
    {
        for (int i = 0; i < n; ++i)
            graph.processBlock (block, midi);
        task::MessageThreadFlag::deliverAllNow();
        testing_support::drainMessages();
    }

    torvane_engine::SessionAudioProcessor& graph;
    juce::AudioBuffer<float> block{4, 256};
    juce::MidiBuffer midi;
};

/** A trigger command at ctl[family][device][0][id]. */
inline control::ControlCommand sessionTrigger (uint32_t family, uint32_t device, uint32_t id)
{
    return control::ControlCommand (
        control::ControlAddress (control::ControlAddress::controlTag, family, device, id),
        control::ControlAction (control::ControlAction::Types::trigger, control::ControlValue()));
}

} // namespace session_test
