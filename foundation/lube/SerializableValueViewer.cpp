#include "foundation/lube/SerializableValueViewer.h"

namespace lube
{

SerializableValueViewer::SerializableValueViewer() : CustomValueViewer ("SerializableValueViewer")
{
    setInterceptsMouseClicks (false, false);
}

bool SerializableValueViewer::canView (const Value* value) const
{
    return value->getType()->isSerializable (value->getValueData());
}

void SerializableValueViewer::valueShown()
{
    const auto& value = getViewedValue();
    text = value->getType()->toString (value->getValueData());
    repaint();
}

void SerializableValueViewer::valueDataChanged (const Value*)
{
    if (const auto& value = getViewedValue(); value != nullptr)
        text = value->getType()->toString (value->getValueData());

    repaint();
}

void SerializableValueViewer::valueHidden()
{
    text = {};
    repaint();
}

void SerializableValueViewer::paintSurface (juce::Graphics& g, const Style& style)
{
    style.drawText (g, getLocalArea(), text);
}

} // namespace lube
