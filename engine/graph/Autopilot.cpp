/*
 * Runs one of several named models from the audio block and turns its queued actions into play
 * requests on the grid. Each block advances the current model by the clock's beats and, when
 * swapQueues reports work, raises requestsWaiting, whose handler drains the queue under the audio
 * lock. Speed and pad count reach the block through atomics and a new pattern through a two-slot
 * handoff, so processBlock takes no lock itself. Models have to be added before setActive can do
 * anything, because the pattern index selects among their names.
 */
#include "engine/graph/Autopilot.h"

#include "settings/TrackerBase.h"
#include "settings/SettingsManager.h"

namespace torvane_engine
{

namespace
{

    // Every grid pad stops on the bar when a rebuilt model starts.
    constexpr int kRestartStopType = 5;

} // namespace

Autopilot::Autopilot (BeatClock* beatClock, AutopilotGrid& padGrid, settings::SettingsManager& settings,
                      juce::CriticalSection& lock, int size, EngineServices& engineServices)
    : brio::BrioAudioProcessor ("Autopilot", 0, 2), clock (beatClock), grid (padGrid),
      settingsManager (settings), audioLock (lock), services (engineServices),
      gridSize (juce::jlimit (1, AutopilotModel::kMaxGridSize, size)),
      requestsWaiting ([this] { handleRequests(); })
{
    settingsManager.addListener (this);
    patternIndex = readSetting (kPatternSettingId);
    advanceSpeed.store (advanceSpeedFor (readSetting (kAdvanceSpeedSettingId)));
    padCount.store (padCountFor (readSetting (kMaxPadsSettingId), gridSize));
}

Autopilot::~Autopilot()
{
    settingsManager.removeListener (this);
}

int Autopilot::readSetting (int id) const
{
    return settingsManager.getValue (id).getInt();
}

double Autopilot::advanceSpeedFor (int value) noexcept
{
    // Settings 0 to 5 double from 4: 0 gives 4, 3 gives 32 and 5 gives 128. Any other value falls
    // back to 8.
    return value >= 0 && value <= 5 ? 4.0 * (1 << value) : 8.0;
}

int Autopilot::padCountFor (int value, int size) noexcept
{
    // The setting counts from zero: 3 means 4 pads, and 9 on a grid of 8 is capped at 8.
    return value < 0 ? 1 : juce::jmin (value + 1, size);
}

void Autopilot::addModel (std::unique_ptr<AutopilotModel> model)
{
    if (model == nullptr)
        return;
    auto* added = model.get();
    const auto modelName = added->getName();
    const juce::ScopedLock lock (audioLock);
    // A name is listed once, in order of first addition, so replacing a model does not shift the
    // pattern indices.
    if (models.count (modelName) == 0)
        modelNames.push_back (modelName);
    models[modelName] = std::move (model);
    if (currentModel == nullptr)
        currentModel = added;
}

void Autopilot::setActive (bool on)
{
    if (patternIndex < 0 || patternIndex >= (int)modelNames.size())
        return;

    const juce::ScopedLock lock (audioLock);
    const auto wanted = models.find (modelNames[(size_t)patternIndex]);
    const bool wasActive = active.load();
    if (wanted != models.end() && (currentModel == nullptr || currentModel->getName() != wanted->first))
        currentModel = wanted->second.get();

    // Only the change from off to on rebuilds the model; a speed or pad count changed while
    // inactive takes effect here.
    if (on && !wasActive && currentModel != nullptr)
    {
        currentModel->rebuild (advanceSpeed.load());
        currentModel->setPadCount (padCount.load());
    }
    if (!on && wasActive && currentModel != nullptr)
        currentModel->stopAll();
    active.store (on);

    if (on && currentModel != nullptr)
    {
        auto* tracker = trackerOverride != nullptr ? trackerOverride : services.getTracker();
        if (tracker != nullptr)
            tracker->sendEvent ("AUTOPILOT", "Start", currentModel->getName(), 0, true);
    }
}

void Autopilot::restart()
{
    if (!active.load())
        return;
    // Switching off first is what makes the second call rebuild, since setActive leaves an already
    // active model running.
    setActive (false);
    setActive (true);
}

void Autopilot::selectModel (int index)
{
    if (index < 0 || index >= (int)modelNames.size())
        return;
    const auto found = models.find (modelNames[(size_t)index]);
    if (found == models.end())
        return;
    // Fills the slot the block is not on. Until the block flips nextSlot, a further selection
    // overwrites the same slot, so the latest one wins.
    nextModels[(size_t)(nextSlot.load() ^ 1)].store (found->second.get());
    modelChangePending.store (true);
}

void Autopilot::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    if (currentModel == nullptr || !active.load())
        return;

    if (modelChangePending.exchange (false))
    {
        const int slot = nextSlot.load() ^ 1;
        nextSlot.store (slot);
        // Taking the pointer also empties the slot, so one selection is applied once.
        if (auto* next = nextModels[(size_t)slot].exchange (nullptr))
        {
            currentModel->stopAll();
            currentModel = next;
            currentModel->rebuild (advanceSpeed.load());
            currentModel->setPadCount (padCount.load());
        }
        else
        {
            active.store (false);
        }
    }

    currentModel->advance (clock != nullptr ? clock->getElapsedBeats() : 0.0);
    if (currentModel->swapQueues())
        requestsWaiting.raise();
}

void Autopilot::handleRequests()
{
    const juce::ScopedLock lock (audioLock);
    if (currentModel == nullptr)
        return;

    // The stops for a rebuilt model go out before its queued actions; the other way round they
    // would cancel pads the new pattern had just asked to play.
    if (currentModel->takeChanged())
        for (int c = 0; c < gridSize; ++c)
            for (int r = 0; r < gridSize; ++r)
                if (grid.hasPad (c, r))
                    grid.autopilotPlayRequest (c, r, false, kRestartStopType);

    AutopilotAction action;
    while (currentModel->popAction (action))
        if (grid.hasPad (action.column, action.row))
            grid.autopilotPlayRequest (action.column, action.row, action.play != 0, action.quantizeType);
}

void Autopilot::settingChanged (const settings::SettingsManager*, int id)
{
    if (id == kMaxPadsSettingId)
    {
        // The stored value serves the next rebuild; a running model is updated as well, under the
        // lock that keeps the audio block out.
        padCount.store (padCountFor (readSetting (id), gridSize));
        const juce::ScopedLock lock (audioLock);
        if (active.load() && currentModel != nullptr)
            currentModel->setPadCount (padCount.load());
    }
    else if (id == kAdvanceSpeedSettingId)
    {
        advanceSpeed.store (advanceSpeedFor (readSetting (id)));
        const juce::ScopedLock lock (audioLock);
        if (active.load() && currentModel != nullptr)
            currentModel->setLineLength (advanceSpeed.load());
    }
    else if (id == kPatternSettingId)
    {
        patternIndex = readSetting (id);
        selectModel (patternIndex);
    }
}

} // namespace torvane_engine
