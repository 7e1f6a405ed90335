#include "skin/tree/LayoutComponentFactory.h"

#include "skin/tree/LayoutComponentThatIsDragAndDropContainer.h"

namespace maquillage
{

void LayoutComponentFactory::registerWidgetType (const juce::String& typeName, WidgetMaker maker)
{
    makers[typeName] = std::move (maker);
}

std::unique_ptr<LayoutComponent>
LayoutComponentFactory::createComponent (const juce::String& type, const juce::String& id,
                                         const juce::String& text, const LayoutComponentStyle& style,
                                         SkinSource*, const juce::XmlElement*) const
{
    const auto widgetType = type == "body" || type == "debug-body" ? juce::String ("block") : type;
    auto found = makers.find (widgetType);

    if (found == makers.end() || !found->second)
        return {};

    auto widget = found->second();

    if (widget == nullptr)
        return {};

    const auto isBody = type == "body" || type == "debug-body";
    auto node = isBody
                    ? std::make_unique<LayoutComponentThatIsDragAndDropContainer> (std::move (widget), style)
                    : std::make_unique<LayoutComponent> (std::move (widget), style);
    node->setName (id);
    node->setOwnText (text);
    return node;
}

} // namespace maquillage
