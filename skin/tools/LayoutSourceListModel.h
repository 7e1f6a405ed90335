#pragma once

#include "skin/tools/StyleSourceOptionComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class LayoutManager;

/** What the layout debug window's two lists share: no rows until enabled, then one switchable row per
    name of the inspected manager's list, made once and reused. Message thread. */
class LayoutSourceListModel : public juce::ListBoxModel
{
public:
    /** A disabled model over the manager's list; rows tell the listener (neither owned). */
    LayoutSourceListModel (LayoutManager& manager, StyleSourceOptionComponent::StyleSourceListener* listener);

    /** Lets the rows show (after the first load). */
    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }

    /** Whether the rows show. */
    bool isEnabled() const noexcept { return enabled; }

    /** 0 until enabled, then the size of the names list. */
    int getNumRows() override;

    /** Paints nothing: the row components paint themselves. */
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}

    /** The row's component: an existing one unchanged, a new one for a row without, none past the end. */
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

protected:
    /** The names the rows stand for. */
    virtual const juce::StringArray& getNames() const = 0;

    /** The state a new row's switch shows. */
    virtual bool isNameEnabled (const juce::String& name) const = 0;

    bool enabled = false;
    LayoutManager& layoutManager;
    StyleSourceOptionComponent::StyleSourceListener* listener;
};

} // namespace maquillage
