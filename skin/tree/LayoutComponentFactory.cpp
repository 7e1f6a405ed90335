/*
 * Turns a skin element's type, id and style into a layout node, trying kept components before the
 * registered makers. A kept component is lent to the node and marked used, while a maker's widget
 * is owned by the node. The mark lasts until resetPreregisteredComponents, which therefore has to
 * run before a new build can use the kept components again.
 */
#include "skin/tree/LayoutComponentFactory.h"

#include "skin/tree/LayoutComponentThatIsDragAndDropContainer.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

namespace maquillage
{

void LayoutComponentFactory::registerWidgetType (const juce::String& typeName, WidgetMaker maker)
{
    makers[typeName] = std::move (maker);
}

void LayoutComponentFactory::registerPrototype (std::unique_ptr<juce::Component> prototype,
                                                const juce::String& typeName)
{
    // Registering a name again destroys the component kept there, so no node may still be
    // borrowing it.
    if (prototype != nullptr)
        prototypes[typeName] = {std::move (prototype), false};
}

void LayoutComponentFactory::resetPreregisteredComponents()
{
    // Only the marks are cleared; the components themselves are neither remade nor restored.
    for (auto& [name, prototype] : prototypes)
        prototype.used = false;
}

juce::Component* LayoutComponentFactory::takePrototype (const juce::String& name) const
{
    auto found = prototypes.find (name);

    if (name.isEmpty() || found == prototypes.end() || found->second.used)
        return nullptr;

    found->second.used = true;
    return found->second.component.get();
}

std::unique_ptr<LayoutComponent>
LayoutComponentFactory::createComponent (const juce::String& type, const juce::String& id,
                                         const juce::String& text, const LayoutComponentStyle& style,
                                         SkinSource* source, const juce::XmlElement* element) const
{
    const auto widgetType = type == "body" || type == "debug-body" ? juce::String ("block") : type;
    std::unique_ptr<juce::Component> widget;
    // With id "gain" and type "slider", a component kept as "gain" wins, and one kept as "slider"
    // stays free for a later element.
    auto* prototype = takePrototype (id);

    if (prototype == nullptr)
        prototype = takePrototype (widgetType);

    // An empty std::function would throw when called, so it is treated like an unknown type.
    if (prototype == nullptr)
        if (auto found = makers.find (widgetType); found != makers.end() && found->second)
            widget = found->second();

    if (widget == nullptr && prototype == nullptr)
        return {};

    // The original type is tested because widgetType already reads "block" for a body.
    const auto isBody = type == "body" || type == "debug-body";
    auto node = isBody
                    ? std::make_unique<LayoutComponentThatIsDragAndDropContainer> (std::move (widget), style)
                    : std::make_unique<LayoutComponent> (std::move (widget), style);

    if (prototype != nullptr)
        node->setBorrowedComponent (prototype);

    node->setSkinSource (source);
    node->setName (id);
    node->setOwnText (text);

    if (element != nullptr)
    {
        node->switchId = element->getStringAttribute ("switchId");
        node->switchCaseId = element->getStringAttribute ("switchCaseId");
        node->onClickScript = element->getStringAttribute ("onClick");
        node->onDblClickScript = element->getStringAttribute ("onDblClick");

        if (auto* behaviour = node->getBehaviour())
            behaviour->applyParameters (style, source, *element);
    }

    return node;
}

} // namespace maquillage
