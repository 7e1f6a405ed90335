#pragma once

#include "settings/ComboItem.h"
#include "settings/FilterUpdater.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

namespace settings
{

/** The rows of the association list, read from and written to the association document:

        <effects>
          <associations><effect audio="…" video="…" videoShaderUri="…"/>…</associations>
          <allVideoEffects><effect video="…" videoShaderUri="…"/>…</allVideoEffects>
        </effects>

    One row per association, each a ComboItem choosing among all the video effects. The list box owns the
    row components; the model keeps a pointer to the latest item of each row, which goes null when the
    list box deletes it. Message thread only. */
class ComboListModel : public juce::ListBoxModel, public ComboItem::Listener
{
public:
    /** An empty model that tells the owner (not owned) of the user's changes. Message thread only. */
    explicit ComboListModel (FilterUpdater& owner);

    /** Reads the document. A text that is not such a document, or lacks one of the two lists, empties
        what it lacks: both lists when it is no XML at all. Message thread only. */
    void load (const juce::String& text);

    /** The document of the lists, or the empty text when there are no video effects. Message thread only. */
    juce::String getText() const;

    /** The associations, one per row, in document order. */
    const std::vector<juce::PropertySet>& getAssociations() const noexcept { return associations; }

    /** The video effects to choose from, in document order. */
    const std::vector<juce::PropertySet>& getVideoEffects() const noexcept { return videoEffects; }

    /** One row per association. Message thread only. */
    int getNumRows() override;

    /** Paints the row's item, when it has one. Message thread only. */
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;

    /** The row's item, updated from its association or made anew; a row beyond the associations keeps
        the component it had. Message thread only. */
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

    /** Takes the item's choice into its row's association and tells the owner. Message thread only. */
    void comboItemChanged (ComboItem& item) override;

private:
    std::map<int, juce::Component::SafePointer<ComboItem>> rowItems;
    std::vector<juce::PropertySet> videoEffects;
    std::vector<juce::PropertySet> associations;
    FilterUpdater* owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboListModel)
};

} // namespace settings
