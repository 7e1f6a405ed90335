#pragma once

#include "skin/style/LayoutComponentStyle.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

class LayoutComponent;
class SkinSource;

/** The drag and drop highlight classes of an element: "dropHighlightClass" styles the node's drop
    highlight, "dragHighlighClass" its drag image, each only when the node has the painter. Message
    thread. */
void applyHighlightClasses (LayoutComponent& node, const juce::XmlElement& element, SkinSource* source,
                            const StyleClassMap& map);

/** Builds a style from the class text's classes and gives it to the node's drop-highlight painters;
    nothing without them. Message thread. */
void applyDropHighlightClass (LayoutComponent& node, const juce::String& classText, SkinSource* source,
                              const StyleClassMap& map);

/** The same for the node's drag image painter, which then counts as styled. Message thread. */
void applyDragHighlightClass (LayoutComponent& node, const juce::String& classText, SkinSource* source,
                              const StyleClassMap& map);

} // namespace maquillage
