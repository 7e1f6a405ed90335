#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** The shared base of the layout mixins: finds, by a run-time cast of the mixin, the component it is part
    of and caches it, so that a mixin's destructor (where the cast no longer finds it) still reaches it.
    Message thread only. */
class ComponentMixin
{
public:
    /** Nothing looked up yet. Message thread only. */
    ComponentMixin() = default;

    /** Message thread only. */
    virtual ~ComponentMixin() = default;

    /** The component this mixin is part of, looked up once. Message thread only. */
    juce::Component* getComponent()
    {
        if (lookUpPending)
        {
            cached = dynamic_cast<juce::Component*> (this);
            lookUpPending = cached == nullptr;
        }
        return cached;
    }

    /** The component found by an earlier `getComponent`, or null; no look-up. Message thread only. */
    juce::Component* getCachedComponent() const noexcept { return cached; }

private:
    bool lookUpPending = true;
    juce::Component* cached = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ComponentMixin)
};

} // namespace lube
