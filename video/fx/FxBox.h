#pragma once

#include "video/fx/FxModel.h"

#include "datasources/DataSourceListener.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>

namespace maquillage
{
class DataSource;
}

namespace video
{

class FxTarget;
class SyncAudio;

/** The render tree's bank of nine effect models and the planes they can be aimed at: setters mark what
    changed, and the per-frame update hands the changes to the planes. Render thread, but for the refresh
    timer and the effect list's change notice (message thread), which only raise flags. */
class FxBox : public maquillage::DataSourceListener, private juce::MultiTimer
{
public:
    /** Number of effect models. */
    static constexpr int kModels = 9;

    /** The list whose items' "shaderUri" `selectFx` picks. */
    static constexpr const char* kEffectList = "data://video/fx";

    /** Nine models and a neutral one; listens to the effect list. Render thread (or before it runs). */
    FxBox();

    /** Stops the refresh and listening. Render thread. */
    ~FxBox() override;

    /** Makes a plane the target of that id. Render thread. */
    void registerTarget (FxTarget* target, int id);

    /** Forgets every target. Render thread. */
    void clearTargets();

    /** Aims model index at the target id. Render thread. */
    void setTarget (int index, int id);

    /** Switches model index; the refresh runs while any model is on. Render thread. */
    void setEnabled (int index, bool on);

    /** Gives model index the effect at that position of the effect list (the identity past its end).
        Render thread. */
    void selectFx (int index, int listIndex);

    /** Gives model index that URI, outside the effect list (a list change leaves it alone). Render
        thread. */
    void setShaderUri (int index, const juce::String& uri);

    /** Model index's first knob. Render thread. */
    void setIntensity (int index, double value);

    /** Model index's second knob. Render thread. */
    void setParameter (int index, double value);

    /** A further float parameter of model index. Render thread. */
    void setNamedParameter (int index, const juce::String& name, float value);

    /** Both clocks of every model. Render thread. */
    void setClocks (double bar, double cycle);

    /** Both clocks of the models aimed at id (and, with includeShared, at 4). Render thread. */
    void setClocksForTarget (int id, bool includeShared, double bar, double cycle);

    /** Model i's audio energy from channel i's level; whether an enabled model has changes. Render
        thread. */
    bool syncAudio (SyncAudio& audio);

    /** Re-applies every model aimed at id with all its parts at the next update. Render thread. */
    void refreshTarget (int id);

    /** Whether an enabled model's effect reads the time. Render thread. */
    bool hasTimedEffect() const;

    /** Stops the refresh timer. Render thread. */
    void stopRefreshTimer();

    /** Whether the refresh timer runs. Any thread. */
    bool isRefreshRunning() const { return isTimerRunning (0); }

    /** Hands the models' changes to their planes; whether an enabled model still has changes. Render
        thread. */
    bool update();

    /** Model index (null outside 0 to 8). Render thread. */
    FxModel* getModel (int index);

    /** The model applied to remove an effect. Render thread. */
    FxModel& getNeutralModel() noexcept { return neutral; }

    /** Marks the list changed; the next update compares the models with it. Message thread. */
    void dataSourceChanged (const maquillage::DataSourceBase* source) override;

    /** Follows the list to its replacement. Message thread. */
    void dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                             const maquillage::DataSourceBase* newSource) override;

private:
    void timerCallback (int timerId) override;
    void compareWithList();
    juce::String uriAt (int listIndex) const;

    std::array<std::unique_ptr<FxModel>, kModels> models;
    FxModel neutral;
    std::map<int, FxTarget*> targets;
    std::atomic<maquillage::DataSourceBase*> list{nullptr};
    std::atomic<bool> refresh{false};
    std::atomic<bool> listChanged{false};
};

} // namespace video
