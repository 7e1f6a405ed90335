#pragma once

#include "skin/layout/LayoutManager.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

namespace skin_testing
{

/** The plain stand-ins of the tests: a component with a type name. */
class TypedWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    explicit TypedWidget (juce::String type) : typeName (std::move (type)) {}
    juce::String getTypeName() const override { return typeName; }

private:
    juce::String typeName;
};

/** Registers the plain stand-ins "typed-block" and "typed-button" (the real "block" and "button" are built
    in). */
inline void registerTestWidgets (maquillage::LayoutManager& manager)
{
    for (auto type : {"typed-block", "typed-button"})
        manager.getComponentFactory().registerWidgetType (type, [type]
                                                          { return std::make_unique<TypedWidget> (type); });
}

} // namespace skin_testing
