#pragma once

#include "settings/CheckListLookAndFeel.h"
#include "settings/FilterUpdater.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace settings
{

/** The rows of the transition list, read from and written to the transition document:

        <transitions><transition friendlyName="…" uri="…" selected="1" icon="…"/>…</transitions>

    One check box per transition, checked when the transition is active; at least one stays active. The
    list box owns the check boxes; each entry keeps a pointer to its latest one, which goes null when the
    list box deletes it. Message thread only. */
class CheckedListModel : public juce::ListBoxModel, private juce::Button::Listener
{
public:
    /** The keys of an entry; "selected" is an integer, 1 for an active transition. */
    static constexpr const char* kNameKey = "friendlyName";
    static constexpr const char* kUriKey = "uri";
    static constexpr const char* kSelectedKey = "selected";
    static constexpr const char* kIconKey = "icon";

    /** An empty model that tells the owner (not owned) of the user's changes; its check boxes draw their
        tick boxes with the base look, which must outlive the model or be replaced first. Message thread
        only. */
    CheckedListModel (FilterUpdater& owner, juce::LookAndFeel& baseLook);

    /** Reads the document; a text that is no XML changes nothing. Message thread only. */
    void load (const juce::String& text);

    /** The document of the entries. Message thread only. */
    juce::String getText() const;

    /** Draws the tick boxes with another base look from now on. Message thread only. */
    void setBaseLook (juce::LookAndFeel& baseLook);

    /** Every transition active. Message thread only. */
    void selectAll();

    /** Only the first transition active, as one always is. Message thread only. */
    void selectNone();

    /** The entries, in document order. */
    int getNumEntries() const noexcept { return static_cast<int> (entries.size()); }
    const juce::PropertySet& getEntry (int index) const
    {
        return entries[static_cast<size_t> (index)].properties;
    }

    /** One row per entry. Message thread only. */
    int getNumRows() override;

    /** Paints the row's check box, when it has one. Message thread only. */
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;

    /** The row's check box, updated or made anew; none for a row beyond the entries. Message thread
        only. */
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

private:
    struct Entry
    {
        juce::Component::SafePointer<juce::ToggleButton> button;
        juce::PropertySet properties;
    };

    std::vector<Entry> entries;
    FilterUpdater* owner;
    juce::LookAndFeel_V3 fallbackLook;
    CheckListLookAndFeel look;

    juce::LookAndFeel_V3& tickBoxLook (juce::LookAndFeel& baseLook);
    void setAllSelected (int selected);
    void buttonClicked (juce::Button* button) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckedListModel)
};

} // namespace settings
