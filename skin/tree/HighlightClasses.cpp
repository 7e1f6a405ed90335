#include "skin/tree/HighlightClasses.h"

#include "skin/tree/LayoutComponent.h"

namespace maquillage
{

namespace
{
    LayoutComponentStyle styleOfClasses (const juce::String& classText, const StyleClassMap& map)
    {
        LayoutComponentStyle style;
        style.applyClassAttribute (classText, map, true);
        return style;
    }
} // namespace

void applyHighlightClasses (LayoutComponent& node, const juce::XmlElement& element, SkinSource* source,
                            const StyleClassMap& map)
{
    if (node.hasDropHighlightPainter() && element.hasAttribute ("dropHighlightClass"))
        applyDropHighlightClass (node, element.getStringAttribute ("dropHighlightClass"), source, map);

    // The attribute is spelled without a second "t".
    if (node.hasDragImagePainter() && element.hasAttribute ("dragHighlighClass"))
        applyDragHighlightClass (node, element.getStringAttribute ("dragHighlighClass"), source, map);
}

void applyDropHighlightClass (LayoutComponent& node, const juce::String& classText, SkinSource* source,
                              const StyleClassMap& map)
{
    if (node.hasDropHighlightPainter())
        node.setDropHighlightStyle (styleOfClasses (classText, map), source);
}

void applyDragHighlightClass (LayoutComponent& node, const juce::String& classText, SkinSource* source,
                              const StyleClassMap& map)
{
    if (node.hasDragImagePainter())
        node.setDragImageStyle (styleOfClasses (classText, map), source);
}

} // namespace maquillage
