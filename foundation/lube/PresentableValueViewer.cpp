/*
 * Lets a value's type paint the value into the viewer, and repaints whenever the value is shown,
 * hidden or changed.
 */
#include "foundation/lube/PresentableValueViewer.h"

namespace lube
{

PresentableValueViewer::PresentableValueViewer() : CustomValueViewer ("PresentableValueViewer")
{
    setInterceptsMouseClicks (false, false);
}

// value must not be null; it is dereferenced unchecked.
bool PresentableValueViewer::canView (const Value* value) const
{
    return value->getType()->isPresentable (value->getValueData());
}

void PresentableValueViewer::valueShown()
{
    repaint();
}

void PresentableValueViewer::valueHidden()
{
    repaint();
}

void PresentableValueViewer::valueDataChanged (const Value*)
{
    repaint();
}

void PresentableValueViewer::paintSurface (juce::Graphics& g, const Style& style)
{
    const auto& value = getViewedValue();

    // Asked again on each paint, because the answer depends on the data, which may have changed
    // since canView.
    if (value != nullptr && value->getType()->isPresentable (value->getValueData()))
        value->getType()->paint (value->getValueData(), g, getLocalArea(), style);
    else
        drawNameWithStyle (g, style);
}

} // namespace lube
