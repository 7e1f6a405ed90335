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
    changed, and the per-frame update hands the changes to the planes. While any model is on, an update at
    least kRefreshMilliseconds after the last re-hand gives every aimed model to its plane again, changed
    or not; the render thread's own updates pace it, so an idle program is not woken for it. Render thread,
    but for the effect list's change notice (message thread), which only raises a flag. */
class FxBox : public maquillage::DataSourceListener
{
public:
    /** Number of effect models. */
    static constexpr int kModels = 9;

    /** The least time between two re-hands of every model. */
    static constexpr double kRefreshMilliseconds = 40.0;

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

    /** Switches model index; the refresh runs while any model is on, its next re-hand due
        kRefreshMilliseconds after the next update. Render thread. */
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

    /** Stops the refresh until a model is switched on again. Render thread. */
    void stopRefresh();

    /** Whether the refresh runs. Any thread. */
    bool isRefreshRunning() const { return refreshRunning.load(); }

    /** Hands the models' changes to their planes, and every aimed model when a re-hand is due at
        nowMilliseconds (a steady clock's reading); whether an enabled model still has changes. Render
        thread. */
    bool update (double nowMilliseconds);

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
    bool refreshDue (double nowMilliseconds);
    void compareWithList();
    juce::String uriAt (int listIndex) const;

    std::array<std::unique_ptr<FxModel>, kModels> models;
    FxModel neutral;
    std::map<int, FxTarget*> targets;
    std::atomic<maquillage::DataSourceBase*> list{nullptr};
    std::atomic<bool> refreshRunning{false};
    bool refreshRestarted = false;
    double lastRefreshMilliseconds = 0.0;
    std::atomic<bool> listChanged{false};
};

} // namespace video
