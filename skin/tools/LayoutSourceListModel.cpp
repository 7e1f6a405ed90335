/*
 * Feeds a juce::ListBox with switch rows built from the name list a subclass supplies, and shows
 * none of them while disabled.
 */
#include "skin/tools/LayoutSourceListModel.h"

namespace maquillage
{

LayoutSourceListModel::LayoutSourceListModel (LayoutManager& manager,
                                              StyleSourceOptionComponent::StyleSourceListener* rowListener)
    : layoutManager (manager), listener (rowListener)
{
}

int LayoutSourceListModel::getNumRows()
{
    return enabled ? getNames().size() : 0;
}

juce::Component* LayoutSourceListModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    const auto& names = getNames();

    if (row >= getNumRows() || row < 0)
    {
        // The list box gives up ownership of the component it passes in, so one for a vanished row
        // is deleted here.
        delete existing;
        return nullptr;
    }

    if (existing != nullptr)
        return existing;

    const auto& name = names[row];
    // An empty name is labelled [root], but the row still reports the empty name.
    return new StyleSourceOptionComponent (name.isEmpty() ? juce::String ("[root]") : name, name,
                                           isNameEnabled (name), listener);
}

} // namespace maquillage
