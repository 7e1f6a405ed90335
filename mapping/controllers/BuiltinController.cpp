/*
 * Wraps an embedded text as a controller document and draws it for lists: the document's own icon,
 * fitted to a square, and a padlock picture that is parsed once, when the controller is made, and
 * redrawn from memory after that.
 */
#include "mapping/controllers/BuiltinController.h"

#include "mapping/controllers/BuiltinDocuments.h"

#include <cmath>

namespace control
{

namespace
{
    std::unique_ptr<juce::Drawable> makePadlock()
    {
        // A picture that is not found and one that does not parse both end in null, and paintBadge
        // then draws nothing.
        const auto* svg = findBuiltinDocument ("Padlock.svg");

        if (svg == nullptr)
            return nullptr;

        if (const auto xml = juce::parseXML (juce::String::fromUTF8 (svg->data, svg->size)))
            return juce::Drawable::createFromSVG (*xml);

        return nullptr;
    }
} // namespace

BuiltinController::BuiltinController (const char* data, int size)
    : document (data, size, true), badge (makePadlock())
{
}

void BuiltinController::paintIcon (juce::Graphics& g, const juce::Rectangle<int>& area)
{
    const auto icon = document.getInfo().getIcon();

    if (!icon.isValid())
        return;

    // The area's width sizes both sides: a square icon is drawn within the square (x, y, W, W).
    const auto w = double (icon.getWidth()), h = double (icon.getHeight()), side = double (area.getWidth());
    // The longer side fills the square: a 200 x 100 icon in a width of 50 gives s = 0.25 and a 50
    // x 25 destination, 13 pixels down (12.5 rounded).
    const auto s = side / std::max (w, h);
    const juce::Rectangle<int> destination (area.getX() + int (std::lround ((side - w * s) / 2)),
                                            area.getY() + int (std::lround ((side - h * s) / 2)),
                                            int (std::lround (w * s)), int (std::lround (h * s)));

    // A 20 x 10 icon gets that same 50 x 25 destination but keeps its own size, centred in it.
    g.drawImageWithin (icon, destination.getX(), destination.getY(), destination.getWidth(),
                       destination.getHeight(),
                       juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void BuiltinController::paintBadge (juce::Graphics& g, const juce::Rectangle<int>& area)
{
    if (badge != nullptr)
        badge->drawWithin (g, area.toFloat(),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::fillDestination,
                           1.0f);
}

} // namespace control
