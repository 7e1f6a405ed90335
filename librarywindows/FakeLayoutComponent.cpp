#include "librarywindows/FakeLayoutComponent.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinManager.h"
#include "skin/tree/GuiActionManager.h"

namespace maquillage
{

template <typename T> FakeLayoutComponent<T>::FakeLayoutComponent()
{
    ++instances;
    // The widget is a member: the node shows it without owning it.
    setBorrowedComponent (&widget);
}

template <typename T> FakeLayoutComponent<T>::~FakeLayoutComponent()
{
    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
        manager->unregisterComponent (this, true);
    --instances;
}

template <typename T>
void FakeLayoutComponent<T>::bind (const juce::StringArray& aliases, const juce::String& styleClass)
{
    getControlAddresses().addArray (aliases);

    // The node drives what it shows: a click goes to its first control, a changed value to each of them.
    if (clickAddressOut.isEmpty() && !aliases.isEmpty())
        clickAddressOut = aliases[0];

    valueChangedAddressesOut.addArray (aliases);

    auto* manager = LayoutManager::getInstance();
    LayoutComponentStyle style;
    manager->applyStyleClasses (style, styleClass);
    widget.initialise (style, {}, SkinManager::getInstance()->getSkinSource(),
                       GuiActionManager::getInstance(), nullptr);
    manager->registerComponent (this, true);
}

template class FakeLayoutComponent<StylableImageLinearSliderComponentHorizontal>;
template class FakeLayoutComponent<StylableImageButtonComponent>;
template class FakeLayoutComponent<StylableGenericComponent>;

} // namespace maquillage
