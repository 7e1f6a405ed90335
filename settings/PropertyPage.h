#pragma once

#include "settings/SettingsLabel.h"

#include "foundation/vice/RelativeBounds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace settings
{

/** A page of settings rows: a label on the left, the editor component on the right. Rows are only ever
    added; the page owns their labels and components. Message thread only. */
class PropertyPage : public juce::Component
{
public:
    PropertyPage() = default;

    /** Deletes the rows. */
    ~PropertyPage() override;

    /** Appends a row labelled "name:" (the description as tooltip) for the component, which the page
        takes, and lays the rows out again. */
    virtual void addProperty (const juce::String& name, const juce::String& description,
                              std::unique_ptr<juce::Component> component, int rowHeight);

    /** The height the rows ask for: 43 per row plus 10. */
    virtual int getPreferredHeight() const;

    /** Places the rows area with a relative-bounds text; an empty text places it 10 pixels inside. */
    virtual void setLayout (const juce::String& placement);

    /** The number of rows. */
    virtual int getNumProperties() const;

    /** Lays the rows out. */
    virtual void layoutProperties();

    /** Lays the rows out. */
    void resized() override;

    /** The label of a row. */
    SettingsLabel* getLabel (int row) const { return labels[static_cast<size_t> (row)]; }

    /** The component of a row. */
    juce::Component* getComponent (int row) const { return components[static_cast<size_t> (row)]; }

protected:
    /** Appends the row with the label made by the caller; shared by the pages. */
    void appendRow (std::unique_ptr<SettingsLabel> label, std::unique_ptr<juce::Component> component,
                    int rowHeight);

    std::vector<juce::Component*> components;
    std::vector<SettingsLabel*> labels;
    std::vector<int> rowHeights;

private:
    bool useLayout = false;
    vice::RelativeBounds layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PropertyPage)
};

} // namespace settings
