#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

/** One registered widget type of the layout component registry: its type name and a maker of new widgets.
    Message thread. */
class ComponentPlugin
{
public:
    virtual ~ComponentPlugin() = default;

    /** A new widget of the type, owned by the caller. */
    virtual juce::Component* create() const = 0;

    /** The type name skin elements use as their tag. */
    virtual juce::String getTypeName() const = 0;
};

/** The plug-in of a widget class: one prototype, made with the plug-in, answers the type name (its widget
    type name, or its component name when it is a plain component); new widgets are default-made. */
template <typename Widget> class ComponentPluginImplementation final : public ComponentPlugin
{
public:
    ComponentPluginImplementation() : prototype (std::make_unique<Widget>()) {}

    juce::Component* create() const override { return new Widget(); }

    juce::String getTypeName() const override
    {
        const juce::Component& shown = *prototype;

        if (auto* behaviour = dynamic_cast<const ComponentAdditionalBehaviour*> (&shown))
            return behaviour->getTypeName();

        return shown.getName();
    }

private:
    std::unique_ptr<Widget> prototype;
};

} // namespace maquillage
