#pragma once

#include "skin/tree/LayoutComponent.h"

#include <functional>
#include <map>

namespace maquillage
{

class SkinSource;

/** Makes a layout node and its widget for a skin element by widget type name. Message thread. */
class LayoutComponentFactory
{
public:
    /** Makes the widget of a type. */
    using WidgetMaker = std::function<std::unique_ptr<juce::Component>()>;

    /** Makes the widgets of the type name. */
    void registerWidgetType (const juce::String& typeName, WidgetMaker maker);

    /** Makes a ready-made component available under the type name: the next element of that type wraps it,
        once (later ones get the registered widget type's new widgets, if any). */
    void registerPrototype (std::unique_ptr<juce::Component> prototype, const juce::String& typeName);

    /** A node wrapping a new widget of the type ("body" is a "block"), or null for an unknown type. With an
        element, the node keeps its "onClick" and "onDblClick" scripts and a skin widget reads its
        parameters from it. */
    std::unique_ptr<LayoutComponent> createComponent (const juce::String& type, const juce::String& id,
                                                      const juce::String& text,
                                                      const LayoutComponentStyle& style, SkinSource* source,
                                                      const juce::XmlElement* element) const;

private:
    std::map<juce::String, WidgetMaker> makers;
    mutable std::map<juce::String, std::unique_ptr<juce::Component>> prototypes;
};

} // namespace maquillage
