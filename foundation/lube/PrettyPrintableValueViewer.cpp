/*
 * Keeps a copy of the viewed value's display text and paints from that copy. Showing and data
 * changes refresh it, hiding empties it, and each of them asks for a repaint.
 */
#include "foundation/lube/PrettyPrintableValueViewer.h"

namespace lube
{

PrettyPrintableValueViewer::PrettyPrintableValueViewer() : CustomValueViewer ("PrettyPrintableValueViewer")
{
    setInterceptsMouseClicks (false, false);
}

bool PrettyPrintableValueViewer::canView (const Value* value) const
{
    return value->getType()->isPrettyPrintable (value->getValueData());
}

void PrettyPrintableValueViewer::valueShown()
{
    text = getViewedValue()->prettyPrint();
    repaint();
}

void PrettyPrintableValueViewer::valueDataChanged (const Value*)
{
    // With no viewed value there is nothing to read, so the text stays as it was.
    if (getViewedValue() != nullptr)
        text = getViewedValue()->prettyPrint();

    repaint();
}

void PrettyPrintableValueViewer::valueHidden()
{
    text = {};
    repaint();
}

void PrettyPrintableValueViewer::paintSurface (juce::Graphics& g, const Style& style)
{
    style.drawWithLookAndFeel (g, {3, 1, getWidth() - 6, getHeight() - 2}, text);
}

} // namespace lube
