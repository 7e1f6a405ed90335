#pragma once

#include "skin/layout/LayoutManager.h"
#include "skin/tools/LayoutSourceListModel.h"

namespace maquillage
{

/** The "style" list: one row per style source the inspected manager met, its switch showing whether the
    source is enabled (off when the manager records nothing). Message thread. */
class StyleModel : public LayoutSourceListModel
{
public:
    using LayoutSourceListModel::LayoutSourceListModel;

protected:
    /** The manager's style sources. */
    const juce::StringArray& getNames() const override { return layoutManager.getStyleSources(); }

    /** The manager's record for the source, false when it has none. */
    bool isNameEnabled (const juce::String& name) const override
    {
        const auto& recorded = layoutManager.getStyleSourceEnabled();
        const auto found = recorded.find (name);
        return found != recorded.end() && found->second;
    }
};

} // namespace maquillage
