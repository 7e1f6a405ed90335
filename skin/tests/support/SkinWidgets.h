#pragma once

#include "skin/layout/LayoutManager.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

namespace skin_testing
{

/** The "typed" widget of the tests: a component with a type name (a skin's "block" and "button" are the
    real ones). */
class TypedWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    explicit TypedWidget (juce::String type) : typeName (std::move (type)) {}
    juce::String getTypeName() const override { return typeName; }

private:
    juce::String typeName;
};

inline void registerTestWidgets (maquillage::LayoutManager& manager)
{
    manager.getComponentFactory().registerWidgetType ("typed",
                                                      [] { return std::make_unique<TypedWidget> ("typed"); });
}

} // namespace skin_testing
