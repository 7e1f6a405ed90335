/*
 * Supplies the default skin from resources compiled into the program and makes sure the layout
 * factory can build the widgets it names. createBuiltInSkinSource hands the resource names, their
 * count and the lookup function to a new source, which the caller owns.
 * registerBuiltInSkinWidgetTypes has to run before the skin is loaded; it adds nothing for types
 * the factory already lists.
 */
#include "application/BuiltInSkin.h"

#include "application/SkinResources.h"

#include "skin/widgets/LayoutComponentFactory.h"
#include "skin/widgets/StylableDebugComponents.h"
#include "skin/widgets/StylableDebugSliderComponent.h"
#include "skin/widgets/StylableGenericComponent.h"
#include "skin/widgets/StylableImageButtonComponent.h"
#include "skin/widgets/StylableImageLinearSliderComponent.h"

namespace torvane_program
{
namespace
{
    bool isRegistered (const maquillage::LayoutComponentFactory& factory, const juce::String& type)
    {
        // Whole names are compared, case included, so a known "debug-button" does not count as
        // "button". The factory's list is scanned afresh for each type, so the answer reflects
        // what it lists at that moment.
        for (int i = 0; i < factory.getNumComponentTypes(); ++i)
            if (factory.getComponentTypeName (i) == type)
                return true;

        return false;
    }

    template <typename Widget>
    void registerUnlessKnown (maquillage::LayoutComponentFactory& factory, const juce::String& type)
    {
        // The maker captures nothing and builds a new Widget at each call; a type already known
        // keeps the maker it had.
        if (!isRegistered (factory, type))
            factory.registerWidgetType (type, [] { return std::make_unique<Widget>(); });
    }
} // namespace

std::unique_ptr<SkinBinaryData> createBuiltInSkinSource()
{
    return std::make_unique<SkinBinaryData> ("", getSkinResourceNames(), getNumSkinResources(),
                                             &getSkinResource, "application.xml");
}

juce::String getBuiltInSkinPath()
{
    return {};
}

void registerBuiltInSkinWidgetTypes (maquillage::LayoutComponentFactory& factory)
{
    using namespace maquillage;

    // In the registry's own order, so that the first match stays the one it will make itself.
    registerUnlessKnown<StylableDebugComponent> (factory, "debug-block");
    registerUnlessKnown<StylableGenericComponent> (factory, "block");
    registerUnlessKnown<StylableDebugEditComponent> (factory, "debug-edit");
    registerUnlessKnown<StylableDebugButtonComponent> (factory, "debug-button");
    registerUnlessKnown<StylableImageButtonComponent> (factory, "button");
    registerUnlessKnown<StylableImageLinearSliderComponentVertical> (factory, "slider-vertical");
    registerUnlessKnown<StylableImageLinearSliderComponentHorizontal> (factory, "slider-horizontal");
    registerUnlessKnown<StylableDebugSliderComponentVertical> (factory, "debug-slider-vertical");
    registerUnlessKnown<StylableDebugSliderComponentHorizontal> (factory, "debug-slider-horizontal");
    registerUnlessKnown<StylableDebugSliderComponentRotary> (factory, "debug-slider-rotary");
}

} // namespace torvane_program
