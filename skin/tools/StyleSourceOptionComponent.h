#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** One row of the layout debug window's lists: a document or style source with its switch. Clicking the
    row selects the source; the switch enables or disables it. Message thread. */
class StyleSourceOptionComponent : public juce::Component, public juce::Button::Listener
{
public:
    /** Hears a row's switch and selection. Message thread. */
    class StyleSourceListener
    {
    public:
        virtual ~StyleSourceListener() = default;

        /** The row's switch changed. */
        virtual void sourceEnablementChanged (StyleSourceOptionComponent& row) = 0;

        /** The row was clicked (a mouse button released over it). */
        virtual void sourceSelected (const juce::String& sourceName) = 0;
    };

    /** A row showing the label, standing for the source, its switch showing enabled (without a notice);
        a non-null listener is added. Message thread. */
    StyleSourceOptionComponent (const juce::String& label, const juce::String& sourceName, bool enabled,
                                StyleSourceListener* listener);

    ~StyleSourceOptionComponent() override;

    /** Adds a listener (not owned) unless it is there. Message thread. */
    void addListener (StyleSourceListener* listener);

    /** Removes a listener. Message thread. */
    void removeListener (StyleSourceListener* listener);

    /** The document or style source the row stands for. */
    const juce::String& getSourceName() const noexcept { return sourceName; }

    /** The text shown. */
    const juce::String& getLabel() const noexcept { return label; }

    /** Whether the switch is on. Message thread. */
    bool isSourceEnabled() const { return enableButton.getToggleState(); }

    /** The switch. Message thread. */
    juce::ToggleButton& getEnableButton() noexcept { return enableButton; }

    /** White, the label in black, a light grey line at the bottom. Message thread. */
    void paint (juce::Graphics& g) override;

    /** The switch takes the right 100 pixels. Message thread. */
    void resized() override;

    /** Tells the listeners the source was selected. Message thread. */
    void mouseUp (const juce::MouseEvent& event) override;

    /** Tells the listeners the switch changed. Message thread. */
    void buttonClicked (juce::Button* button) override;

private:
    template <typename Call> void tellListeners (Call call);

    juce::Array<StyleSourceListener*> listeners;
    juce::ToggleButton enableButton{"enable"};
    juce::String sourceName;
    juce::String label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyleSourceOptionComponent)
};

} // namespace maquillage
