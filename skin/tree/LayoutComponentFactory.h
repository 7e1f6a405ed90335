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

    /** Keeps a ready-made component under a name: the first element of a build whose id (else whose type)
        is that name wraps it, without owning it; later ones get the registered widget type's new widgets,
        if any. */
    void registerPrototype (std::unique_ptr<juce::Component> prototype, const juce::String& typeName);

    /** Makes every kept component available again (a new build begins). */
    void resetPreregisteredComponents();

    /** A node wrapping the component kept under the id or the type, else a new widget of the type ("body"
        is a "block"); null for an unknown type. With an element, the node keeps its "onClick" and
        "onDblClick" scripts and a skin widget reads its parameters from it. */
    std::unique_ptr<LayoutComponent> createComponent (const juce::String& type, const juce::String& id,
                                                      const juce::String& text,
                                                      const LayoutComponentStyle& style, SkinSource* source,
                                                      const juce::XmlElement* element) const;

private:
    std::map<juce::String, WidgetMaker> makers;
    struct Prototype
    {
        std::unique_ptr<juce::Component> component;
        bool used = false;
    };

    juce::Component* takePrototype (const juce::String& name) const;

    mutable std::map<juce::String, Prototype> prototypes;
};

} // namespace maquillage
