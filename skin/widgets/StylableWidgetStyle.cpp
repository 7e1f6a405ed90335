/*
 * Stores the source and the action manager before taking any non-empty text and applying the
 * style, so both steps find them set.
 */
#include "skin/widgets/StylableWidgetStyle.h"

namespace maquillage
{

void StylableWidgetStyle::setStyle (const LayoutComponentStyle& style, const juce::String& text,
                                    SkinSource* source, GuiActionManager* actions)
{
    styleSource = source;
    actionManager = actions;

    if (text.isNotEmpty())
        takeStyleText (text);

    applyStyleWithSource (style);
}

} // namespace maquillage
