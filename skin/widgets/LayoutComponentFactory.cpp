/*
 * Turns the description of a skin element into a layout node with its widget. Widgets come from
 * two sources: plug-ins, searched by type name in the order of registration, and ready-made
 * widgets registered under an id, which go before the type. createComponent picks the source,
 * initialises the widget and wraps it in a node, which owns a newly made widget but only borrows a
 * ready-made one. A ready-made widget serves one node until resetUsedFlags frees it for the next
 * build.
 */
#include "skin/widgets/LayoutComponentFactory.h"

#include "skin/tree/LayoutComponentThatIsDragAndDropContainer.h"
#include "skin/widgets/StylableAudioTimelineAdapter.h"
#include "skin/widgets/StylableCanvasComponent.h"
#include "skin/widgets/StylableCollapsibleComponent.h"
#include "skin/widgets/StylableColorPickerComponents.h"
#include "skin/widgets/StylableConcentricCirclesComponent.h"
#include "skin/widgets/StylableDebugComponents.h"
#include "skin/widgets/StylableDebugSliderComponent.h"
#include "skin/widgets/StylableDrawableRotarySliderComponent.h"
#include "skin/widgets/StylableEditComponent.h"
#include "skin/widgets/StylableEmptyComponent.h"
#include "skin/widgets/StylableFileIconComponent.h"
#include "skin/widgets/StylableGenericComponent.h"
#include "skin/widgets/StylableHeavyWeightWindowComponent.h"
#include "skin/widgets/StylableImageButtonComponent.h"
#include "skin/widgets/StylableImageLinearSliderComponent.h"
#include "skin/widgets/StylableImageRotarySliderComponent.h"
#include "skin/widgets/StylablePadXY.h"
#include "skin/widgets/StylableProgressComponent.h"
#include "skin/widgets/StylableShadowComponent.h"
#include "skin/widgets/StylableSplitterComponent.h"
#include "skin/widgets/StylableTableComponent.h"

namespace maquillage
{

namespace
{
    // A type named at registration whose widgets a maker makes.
    class MadeComponentPlugin final : public ComponentPlugin
    {
    public:
        MadeComponentPlugin (const juce::String& name, LayoutComponentFactory::WidgetMaker widgetMaker)
            : typeName (name), maker (std::move (widgetMaker))
        {
        }

        // Ownership passes to the caller through the raw pointer. An empty maker gives null, which
        // createComponent then handles like an unknown type.
        juce::Component* create() const override { return maker ? maker().release() : nullptr; }

        juce::String getTypeName() const override { return typeName; }

    private:
        juce::String typeName;
        LayoutComponentFactory::WidgetMaker maker;
    };
} // namespace

// createWidget takes the first match and later registrations are appended, so a type registered
// afterwards under one of these names is not reached.
LayoutComponentFactory::LayoutComponentFactory()
{
    // The built-in types, in lookup order (the most used first).
    registerComponentType<StylableEmptyComponent>();
    registerComponentType<StylableDebugComponent>();
    registerComponentType<StylableGenericComponent>();
    registerComponentType<StylableDebugEditComponent>();
    registerComponentType<StylableEditComponent>();
    registerComponentType<StylableDebugButtonComponent>();
    registerComponentType<StylableImageButtonComponent>();
    registerComponentType<StylableDrawableRotarySliderComponent>();
    registerComponentType<StylableImageRotarySliderComponent>();
    registerComponentType<StylableImageLinearSliderComponentVertical>();
    registerComponentType<StylableImageLinearSliderComponentHorizontal>();
    registerComponentType<StylableDebugSliderComponentVertical>();
    registerComponentType<StylableDebugSliderComponentHorizontal>();
    registerComponentType<StylableDebugSliderComponentRotary>();
    registerComponentType<StylableConcentricCirclesComponent>();
    registerComponentType<StylablePadXY>();
    registerComponentType<StylableHeavyWeightWindowComponent>();
    registerComponentType<StylableHeavyWeightWindowComponentWithDraggablePeer>();
    registerComponentType<StylableProgressComponent>();
    registerComponentType<StylableSplitterComponent>();
    registerComponentType<StylableShadowComponent>();
    registerComponentType<StylableColorPickerComponent>();
    registerComponentType<StylableImageColorPickerComponent>();
    registerComponentType<StylableFileIconComponent>();
    registerComponentType<StylableCollapsibleComponent>();
    registerComponentType<StylableAudioTimelineAdapter>();
    registerComponentType<StylableCanvasComponent>();
    registerComponentType<StylableTableComponent>();
}

LayoutComponentFactory::~LayoutComponentFactory()
{
    const juce::ScopedLock scoped (lock);
    plugins.clear();
}

void LayoutComponentFactory::registerPlugin (std::unique_ptr<ComponentPlugin> plugin)
{
    if (plugin != nullptr)
        plugins.push_back (std::move (plugin));
}

void LayoutComponentFactory::registerWidgetType (const juce::String& typeName, WidgetMaker maker)
{
    registerPlugin (std::make_unique<MadeComponentPlugin> (typeName, std::move (maker)));
}

// The first widget under an id stays: try_emplace ignores a second one with the same id, and the
// used flag is left as it was.
void LayoutComponentFactory::registerComponent (juce::Component* widget, const juce::String& id)
{
    preregistered.try_emplace (id, Preregistered{widget, false});
}

// To be called before the same ids are built again; otherwise createComponent finds them used and
// makes their nodes without a widget.
void LayoutComponentFactory::resetUsedFlags()
{
    for (auto& [id, entry] : preregistered)
        entry.used = false;
}

int LayoutComponentFactory::getNumComponentTypes() const
{
    const juce::ScopedLock scoped (lock);
    return static_cast<int> (plugins.size());
}

juce::String LayoutComponentFactory::getComponentTypeName (int index) const
{
    const juce::ScopedLock scoped (lock);

    if (index < 0 || static_cast<size_t> (index) >= plugins.size())
        return {};

    return plugins[static_cast<size_t> (index)]->getTypeName();
}

// The name must match exactly, case included. Null when no plug-in has it.
std::unique_ptr<juce::Component> LayoutComponentFactory::createWidget (const juce::String& type) const
{
    const juce::ScopedLock scoped (lock);

    for (const auto& plugin : plugins)
        if (plugin->getTypeName() == type)
            return std::unique_ptr<juce::Component> (plugin->create());

    return {};
}

// The type is changed in place, so the caller sees the name finally used: "button" comes back as
// "debug-button" with a debug style, and "body" as "block" when no type of its own is registered.
// Returns null when nothing can be made for the type.
std::unique_ptr<LayoutComponent>
LayoutComponentFactory::createComponent (juce::String& type, const juce::String& id, const juce::String& text,
                                         const LayoutComponentStyle& style, SkinSource* source,
                                         GuiActionManager* manager, const juce::XmlElement* element)
{
    if (style.debug.getValue())
        type = "debug-" + type;

    std::unique_ptr<juce::Component> owned;
    juce::Component* borrowed = nullptr;
    bool alreadyUsed = false;

    // A known id settles the matter: the type is not looked up, even when the widget is already in
    // use. In that case the node is still made, but empty, unless the type is a body.
    if (auto found = preregistered.find (id); found != preregistered.end())
    {
        if (found->second.used)
            alreadyUsed = true;
        else
        {
            borrowed = found->second.widget;
            found->second.used = true;
        }
    }
    else if (type.isNotEmpty())
        owned = createWidget (type);

    bool isBody = false;

    // A body without a widget becomes a plain block in a node that is also the drag and drop
    // container; "debug-body" ends as "block" too, not as "debug-block". Otherwise an unknown or
    // empty type ends here, while an id already used goes on without a widget.
    if (owned == nullptr && borrowed == nullptr)
    {
        if (type == "body" || type == "debug-body")
        {
            type = "block";
            owned = createWidget (type);
            isBody = true;
        }
        else if (!alreadyUsed)
            return {};
    }

    // A ready-made timeline (the pad editor's) knows nothing of skins: an adapter holds it in the node.
    if (auto* timeline = dynamic_cast<StylableAudioTimelineComponent*> (borrowed))
    {
        // The node owns the adapter, not the timeline. Clearing borrowed makes the steps below
        // name and initialise the adapter and keeps the timeline from being set as the node's
        // borrowed component.
        owned = std::make_unique<StylableAudioTimelineAdapter> (*timeline);
        borrowed = nullptr;
    }

    auto* widget = owned != nullptr ? owned.get() : borrowed;
    // Stands for a node without a widget and for a plain component without the behaviour
    // interface.
    bool takesClicks = true;

    if (widget != nullptr)
    {
        widget->setName (id);

        if (auto* behaviour = dynamic_cast<ComponentAdditionalBehaviour*> (widget))
        {
            // Must come before the question about clicks, since the answer may depend on settings
            // the widget reads from its element.
            behaviour->initialise (style, text, source, manager, element);
            takesClicks = behaviour->interceptsMouseClicks();
        }
    }

    // A style that sets this overrides the widget's answer in both directions.
    if (style.forceHandleMouseEvents.isSet())
        takesClicks = style.forceHandleMouseEvents.getValue();

    // Only the chosen branch runs, so owned is moved once. It is empty afterwards, which is why
    // the widget was set up before this point.
    auto node = isBody
                    ? std::make_unique<LayoutComponentThatIsDragAndDropContainer> (std::move (owned), style)
                    : std::make_unique<LayoutComponent> (std::move (owned), style);

    if (borrowed != nullptr)
        node->setBorrowedComponent (borrowed);

    node->setSkinSource (source);
    node->setName (id);
    node->setOwnText (text);
    node->setHandlesMouseEvents (takesClicks);

    // Without an element these fields keep their defaults; an attribute that is absent gives an
    // empty text.
    if (element != nullptr)
    {
        node->switchId = element->getStringAttribute ("switchId");
        node->switchCaseId = element->getStringAttribute ("switchCaseId");
        node->onClickScript = element->getStringAttribute ("onClick");
        node->onDblClickScript = element->getStringAttribute ("onDblClick");
    }

    return node;
}

} // namespace maquillage
