/*
 * Presents a boolean as a check box and hands out the editor that changes it. Measuring goes
 * through the inherited text form, while painting reads the stored boolean and draws the box from
 * the area's height alone.
 */
#include "foundation/lube/PrettyBoolType.h"

#include "foundation/lube/PrettyBoolTypeEditor.h"

#include "foundation/lube/Style.h"

#include <algorithm>

namespace lube
{

const PrettyBoolType& PrettyBoolType::getInstance()
{
    // The instance is never deleted, so its address, which the editor's canEdit compares, stays
    // valid during shutdown too.
    static const auto* const instance = new PrettyBoolType();
    return *instance;
}

bool PrettyBoolType::isEditable (const ValueData&) const
{
    return true;
}

ValueEditor* PrettyBoolType::createEditor (const ValueData&) const
{
    return new PrettyBoolType::Editor();
}

bool PrettyBoolType::acceptsEditor (const ValueData&, const ValueEditor* editor) const
{
    // A null editor is refused, since dynamic_cast passes null through.
    return dynamic_cast<const PrettyBoolType::Editor*> (editor) != nullptr;
}

bool PrettyBoolType::isPresentable (const ValueData&) const
{
    return true;
}

void PrettyBoolType::measure (const ValueData& data, SizeRange& size, const Style& style) const
{
    style.measure (toString (data), size);
}

void PrettyBoolType::paint (const ValueData& data, juce::Graphics& g, const juce::Rectangle<int>& area,
                            const Style&) const
{
    const int h = area.getHeight();
    // Height 30 gives side 20 and top 5; height 18 gives side 14 and top 2.
    const int side = std::min (h - 4, 20);
    const int top = (h - side) / 2;

    g.setColour (juce::Colour (0x22FFFFFFu));
    g.drawRect (4, top, side, side, 1);

    if (read (data))
    {
        g.setColour (juce::Colour (230, 230, 230));
        g.fillRect (8, top + 4, side - 8, side - 8);
    }
}

int PrettyBoolType::presentationQuery (const ValueData&) const
{
    return 0;
}

} // namespace lube
