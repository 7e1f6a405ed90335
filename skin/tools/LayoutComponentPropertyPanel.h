#pragma once

#include "skin/tree/LayoutComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace maquillage
{

class SkinSource;

/** The inspector of one skin node: its identity, action handlers, most used described-style properties and
    resolved geometry in four sections of editable rows. An edit is written into the node, which re-applies
    its style at once. Message thread. */
class LayoutComponentPropertyPanel : public juce::PropertyPanel, public juce::ChangeListener
{
public:
    /** Builds the rows and the four sections, all open, with no node inspected. Message thread. */
    LayoutComponentPropertyPanel();

    ~LayoutComponentPropertyPanel() override;

    /** Inspects the node (not owned) and shows its values, without writing them back. Message thread. */
    void setLayoutComponent (LayoutComponent* node);

    /** Forgets the node; the rows keep their values and edits change nothing. Message thread. */
    void clearLayoutComponent();

    /** The node inspected, or null (also once it was deleted). Message thread. */
    LayoutComponent* getLayoutComponent() const { return inspectedComponent.getComponent(); }

    /** The skin source handed to the node when it re-applies its style (not owned; may be null). */
    void setSkinSource (SkinSource* source) noexcept { skinSource = source; }

    /** Writes the changed row's value into the node inspected now; nothing without one. Message thread. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The row of a section by its label, or null. Message thread. */
    juce::PropertyComponent* findRow (const juce::String& section, const juce::String& label) const;

    /** The labels of a section's rows in display order. Message thread. */
    juce::StringArray getRowLabels (const juce::String& section) const;

private:
    struct Row
    {
        juce::String section;
        juce::PropertyComponent* component = nullptr;
        juce::ChangeBroadcaster* broadcaster = nullptr;
        std::function<void (LayoutComponent&)> fill, apply;
    };

    void addTextRow (const juce::String& section, const juce::String& label, int maximum,
                     std::function<juce::String (LayoutComponent&)> shown,
                     std::function<void (LayoutComponent&, const juce::String&)> applied);
    void addFontHeightRow();
    void addColourRow (const juce::String& label, bool canReset, LayoutColor LayoutComponentStyle::*property);
    void addSection (const juce::String& section, const juce::StringArray& labels);
    const Row* findRowOf (const juce::String& section, const juce::String& label) const;

    juce::Component::SafePointer<LayoutComponent> inspectedComponent;
    SkinSource* skinSource = nullptr;
    std::vector<Row> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayoutComponentPropertyPanel)
};

} // namespace maquillage
