#pragma once

#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/ComponentPlugin.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace maquillage
{

class GuiActionManager;
class SkinSource;

/** The registry of widget types: turns a skin element's tag into a layout node wrapping a new widget of
    that type, or a ready-made widget entered for the element's id. Types are looked up front to back, the
    built-ins first, then the host's in registration order; the first of two with one name wins. Type
    lookup is guarded; registration and building run on the message thread. */
class LayoutComponentFactory
{
public:
    /** Makes the widgets of a type; they are owned by the caller. */
    using WidgetMaker = std::function<std::unique_ptr<juce::Component>()>;

    /** Registers the built-in widget types. */
    LayoutComponentFactory();
    ~LayoutComponentFactory();

    /** Appends the type of a widget class, named by a prototype of it. Before the skin is loaded. */
    template <typename Widget> void registerComponentType()
    {
        registerPlugin (std::make_unique<ComponentPluginImplementation<Widget>>());
    }

    /** Appends a plug-in. Before the skin is loaded. */
    void registerPlugin (std::unique_ptr<ComponentPlugin> plugin);

    /** Appends a type by name whose widgets a maker makes. Before the skin is loaded. */
    void registerWidgetType (const juce::String& typeName, WidgetMaker maker);

    /** Enters a ready-made widget, not owned, for the element with the id; the first registration of an id
        wins. The first element of each build with that id gets it, whatever its tag. */
    void registerComponent (juce::Component* widget, const juce::String& id);

    /** Makes every entered widget available again (a new build begins). */
    void resetUsedFlags();

    /** The number of registered types, and the name of one; "" out of range. */
    int getNumComponentTypes() const;
    juce::String getComponentTypeName (int index) const;

    /** The node of an element, or null when its type is unknown. With the style's debug flag the type
        becomes "debug-" + type; "body" (and "debug-body") becomes a "block" in a drag-and-drop container.
        The type comes back rewritten. A widget with the skin behaviour is initialised with the style, the
        text, the source, the manager and the element (may be null) and says whether it takes clicks; other
        widgets take them; a set "forceHandleMouseEvents" decides over both. */
    std::unique_ptr<LayoutComponent> createComponent (juce::String& type, const juce::String& id,
                                                      const juce::String& text,
                                                      const LayoutComponentStyle& style, SkinSource* source,
                                                      GuiActionManager* manager,
                                                      const juce::XmlElement* element);

private:
    std::unique_ptr<juce::Component> createWidget (const juce::String& type) const;

    struct Preregistered
    {
        juce::Component* widget = nullptr;
        bool used = false;
    };

    juce::CriticalSection lock;
    std::vector<std::unique_ptr<ComponentPlugin>> plugins;
    std::map<juce::String, Preregistered> preregistered;
};

} // namespace maquillage
