#pragma once

#include "engine/graph/AutopilotGrid.h"
#include "engine/graph/AutopilotModel.h"
#include "engine/graph/BeatClock.h"

#include "engine/core/EngineServices.h"

#include "audio/BrioAudioProcessor.h"
#include "foundation/task/MessageThreadFlag.h"
#include "settings/SettingsListener.h"
#include "settings/TrackerBase.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace settings
{
class SettingsManager;
}

namespace torvane_engine
{

/** Plays the instrument by itself ("Autopilot", no sound of its own): while active, the current model
    follows the beat clock block by block and its play and stop requests are carried out on the message
    thread. The processor owns the models, picks the current one from the settings, and switches models at
    the next block when the pattern setting changes.

    Threads. The owner runs processBlock under its audio lock; setActive, restart and the message-thread
    hand-over take the same lock, so a model is never stopped or swapped while a block steps it. The
    requests reach the message thread through the model's two queues and a raised flag. */
class Autopilot : public brio::BrioAudioProcessor, public settings::SettingsListener
{
public:
    static constexpr int kPatternSettingId = (int)0xff02002b;
    static constexpr int kAdvanceSpeedSettingId = (int)0xff02002c;
    static constexpr int kMaxPadsSettingId = (int)0xff02002d;

    /** Inactive, without models, reading the pattern from the settings (not owned, like the clock, the grid,
        the lock and the services whose tracker hears the starts; all outlive the processor). gridSize is 8
        in the "Selkirt" product, else 10. Message thread. */
    Autopilot (BeatClock* clock, AutopilotGrid& grid, settings::SettingsManager& settings,
               juce::CriticalSection& audioLock, int gridSize = AutopilotModel::kMaxGridSize,
               EngineServices& services = EngineServices::program());

    /** Leaves the settings' listeners and deletes the models. Message thread, while no block runs. */
    ~Autopilot() override;

    /** Takes the model over; the first becomes the current one. Message thread. */
    void addModel (std::unique_ptr<AutopilotModel> model);

    /** Starts or stops the autopilot; a start sends the "AUTOPILOT"/"Start" event with the model's name.
        Message thread. */
    void setActive (bool on);

    /** True while the autopilot runs. Any thread. */
    bool isActive() const noexcept { return active.load(); }

    /** Stops and starts again when active, so the model reads a new grid. Message thread. */
    void restart();

    /** The models' names in the order they were added. Message thread. */
    std::vector<juce::String> getModelNames() const { return modelNames; }

    /** The advance speeds the settings index, in beats. Any thread. */
    static std::vector<int> getAdvanceSpeeds() { return {4, 8, 16, 32, 64, 128}; }

    /** Hands the model of the index over to the next block; nothing for an index without a model. Message
        thread. */
    void selectModel (int index);

    /** The model that runs, or null. Under the audio lock. */
    AutopilotModel* getCurrentModel() const noexcept { return currentModel; }

    /** The tracker the start event goes to; null (the default) for the process's tracker. Message thread. */
    void setTracker (google_analytics::TrackerBase* tracker) noexcept { trackerOverride = tracker; }

    /** The advance speed of the setting's value: 4 × 2^value beats for 0..5, else 8. Any thread. */
    static double advanceSpeedFor (int value) noexcept;

    /** The pad count of the setting's value: value + 1 within 1..gridSize. Any thread. */
    static int padCountFor (int value, int gridSize) noexcept;

    /** Carries the model's requests out now (what the raised flag runs). Message thread. */
    void handleRequests();

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}

    /** Steps the current model with the clock's elapsed beats. Audio thread, under the audio lock: no
        allocation. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void settingChanged (const settings::SettingsManager* manager, int id) override;

private:
    int readSetting (int id) const;

    BeatClock* clock;
    AutopilotGrid& grid;
    settings::SettingsManager& settingsManager;
    juce::CriticalSection& audioLock;
    EngineServices& services;
    int gridSize;

    std::vector<juce::String> modelNames;
    std::map<juce::String, std::unique_ptr<AutopilotModel>> models;
    AutopilotModel* currentModel = nullptr;
    std::array<std::atomic<AutopilotModel*>, 2> nextModels{};
    std::atomic<int> nextSlot{0};
    std::atomic<bool> modelChangePending{false};
    std::atomic<bool> active{false};
    int patternIndex = 0;

    // The settings as the audio thread uses them at a model switch.
    std::atomic<double> advanceSpeed{8.0};
    std::atomic<int> padCount{2};

    google_analytics::TrackerBase* trackerOverride = nullptr;
    task::MessageThreadFlag requestsWaiting;
};

} // namespace torvane_engine
