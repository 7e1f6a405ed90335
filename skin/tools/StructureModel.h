#pragma once

#include "skin/layout/LayoutManager.h"
#include "skin/tools/LayoutSourceListModel.h"

namespace maquillage
{

/** The "structure" list: one row per document the inspected manager read for its layout, its switch on.
    Message thread. */
class StructureModel : public LayoutSourceListModel
{
public:
    using LayoutSourceListModel::LayoutSourceListModel;

protected:
    /** The manager's loaded documents ("" for the application document). */
    const juce::StringArray& getNames() const override { return layoutManager.getLoadedDocuments(); }

    /** Always on. */
    bool isNameEnabled (const juce::String&) const override { return true; }
};

} // namespace maquillage
