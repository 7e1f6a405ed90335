/*
 * Backs a controller with a document on the given file and draws that document's icon centred,
 * shrunk when it is too large and left out when invalid.
 */
#include "mapping/controllers/CustomController.h"

namespace control
{

CustomController::CustomController (const juce::File& file, int kind, bool kindOnly)
    : document (file, kind, kindOnly)
{
}

void CustomController::paintIcon (juce::Graphics& g, const juce::Rectangle<int>& area)
{
    const auto icon = document.getInfo().getIcon();

    if (icon.isValid())
        g.drawImageWithin (icon, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

} // namespace control
