#pragma once

#include "skin/layout/LayoutManager.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

namespace skin_testing
{

/** The "typed" and "button" widgets of the tests: a component with a type name (a skin's "block" is the
    real one). */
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
    for (auto type : {"typed", "button"})
        manager.getComponentFactory().registerWidgetType (type, [type]
                                                          { return std::make_unique<TypedWidget> (type); });
}

} // namespace skin_testing
