#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class DeveloperComponents;

/** The component inspector's editor of one component's x, y, width and height: four text rows ("x", "y",
    "w", "h") that move the component as they change. Message thread. */
class ComponentBoundsEditor : public juce::Value::Listener, public juce::Component
{
public:
    /** An editor that reports moves to the inspector (not owned). Message thread. */
    explicit ComponentBoundsEditor (DeveloperComponents& owner);

    ~ComponentBoundsEditor() override;

    /** Edits the component: its position in its parent and its size fill the rows. Message thread. */
    void setComponent (juce::Component* component);

    /** The component edited, or null once it was deleted. */
    juce::Component* getTarget() const { return target.get(); }

    /** "x, y, width, height" of the rows. Message thread. */
    juce::String getBoundsText() const;

    /** A row changed: the component takes the four values and is framed again; nothing without a live
        component. Message thread. */
    void valueChanged (juce::Value& value) override;

    /** The rows fill the editor. Message thread. */
    void resized() override;

    /** The rows. Message thread. */
    juce::PropertyPanel& getPanel() noexcept { return panel; }

private:
    DeveloperComponents& owner;
    juce::WeakReference<juce::Component> target;
    juce::Value x, y, height, width;
    juce::PropertyPanel panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentBoundsEditor)
};

} // namespace maquillage
