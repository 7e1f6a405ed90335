#pragma once

#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableGenericComponent.h"
#include "skin/widgets/StylableImageButtonComponent.h"
#include "skin/widgets/StylableImageLinearSliderComponent.h"

#include <atomic>

namespace maquillage
{

/** A node of the skin tree made by host code instead of a skin element, owning one skin widget of type T
    (a widget initialised with no element). The host binds it to controls and a style class; the node is then
    registered with the layout manager, so control states reach the widget, and its destructor unregisters
    it before the widget goes. Message thread. */
template <typename T> class FakeLayoutComponent : public LayoutComponent
{
public:
    /** A node with no style holding a default widget as its child. */
    FakeLayoutComponent();

    /** Unregisters the node (and its layout children) from the layout manager, then the widget goes. */
    ~FakeLayoutComponent() override;

    /** Appends the control aliases the widget shows and drives (a click goes to the first, a changed value
        to each), styles the widget with the style class of the current skin (through the current skin
        source and the process's GUI action manager, which hears the widget) and registers the node with
        the layout manager, resolving its aliases. */
    void bind (const juce::StringArray& aliases, const juce::String& styleClass);

    /** The widget. */
    T& getWidget() noexcept { return widget; }

    /** The number of nodes of this instantiation alive. Any thread. */
    static int getInstanceCount() noexcept { return instances.load(); }

private:
    T widget;
    static inline std::atomic<int> instances{0};

    JUCE_DECLARE_NON_COPYABLE (FakeLayoutComponent)
};

extern template class FakeLayoutComponent<StylableImageLinearSliderComponentHorizontal>;
extern template class FakeLayoutComponent<StylableImageButtonComponent>;
extern template class FakeLayoutComponent<StylableGenericComponent>;

} // namespace maquillage
