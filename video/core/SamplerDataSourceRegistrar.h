#pragma once

#include "video/core/CoreBase.h"

#include "datasources/DataSource.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <memory>

namespace video
{

/** Publishes the video choices the user interface offers as data sources: the transitions, the video
    effects, the audio/video assignment lists of the mixer and of the two effect units, and the video input
    devices; a selection made there reaches the render thread as a control message. */
class SamplerDataSourceRegistrar : public maquillage::DataSourceListener,
                                   public juce::MultiTimer,
                                   private juce::AsyncUpdater
{
public:
    /** Builds and registers the lists, the effect files taken from "Fxs/Video" in the settings folder, and
        starts the 10 s device refresh. Message thread. */
    explicit SamplerDataSourceRegistrar (CoreBase& core);

    /** The same with the effect files taken from effectFolder (searched recursively for "*.glsl").
        Message thread. */
    SamplerDataSourceRegistrar (CoreBase& core, const juce::File& effectFolder);

    /** Stops listening to, unregisters and deletes every list. Message thread. */
    ~SamplerDataSourceRegistrar() override;

    /** Selects, with notification, the transition at index; an index at or beyond the list's length
        becomes 0, a negative one the last (nothing on an empty list). The list and its listeners belong to
        the message thread: asked on another thread (the render thread), the selection is made there
        later, the last index asked winning. Any thread. */
    void selectTransition (int index);

    /** The selected transition's shader URI, item 0 being selected silently when none is. Render thread.
     */
    juce::String getTransitionUri();

    /** The selected transition's index, item 0 being selected silently when none is (-1 on an empty
        list). Message thread. */
    int getSelectedTransition();

    /** Whether the last selected transition's URI contains "time=". Render thread. */
    bool transitionUsesTime() const noexcept { return usesTime.load (std::memory_order_relaxed); }

    /** Posts a change notification on every list, so that what shows them reads them again. Any thread.
     */
    void publish();

    /** Reads the device names again and rebuilds the devices list, with one change notification, when a
        name or their count changed. Message thread. */
    void refreshDevices();

    /** The transition list posts the transition's URI to the render core; the effect list's position 0
        selects effect position 0 of model 0. The thread that changed the selection. */
    void selectionChanged (const maquillage::DataSourceBase* source) override;

    /** Follows a list of ours that the registry replaced. Message thread. */
    void dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                             const maquillage::DataSourceBase* newSource) override;

    /** Timer 0: the device refresh. Message thread. */
    void timerCallback (int timerId) override;

private:
    void handleAsyncUpdate() override;
    void selectTransitionNow (int index);

    enum List
    {
        allTransitions,
        transitions,
        defaultTransitions,
        fx,
        allFx,
        defaultFx,
        mixerAV,
        fx1AV,
        fx2AV,
        devices,
        listCount
    };

    void buildTransitions();
    void buildEffects (const juce::File& effectFolder);
    void buildAssignments();
    void buildDevices();
    void fillDevices (const juce::StringArray& names);
    void releaseList (List which);
    maquillage::DataSource& list (List which) { return *lists[(std::size_t)which]; }

    CoreBase& core;
    std::atomic<bool> usesTime{false};
    std::atomic<int> askedTransition{0};
    std::array<maquillage::DataSource*, listCount> lists{};
    std::array<std::unique_ptr<maquillage::DataSource>, listCount> owned;

    JUCE_DECLARE_NON_COPYABLE (SamplerDataSourceRegistrar)
};

} // namespace video
