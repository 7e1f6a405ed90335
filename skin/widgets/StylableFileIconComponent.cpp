/*
 * Shows the desktop icon of a file as the background image of a generic component. The path comes
 * from the "filePath" parameter or a String control value and may hold placeholders that template
 * arguments fill later. Each change of path, style, size or arguments ends in loadIcon(), whose
 * flag tells a newly given path, which is stored, from a reload of the stored one.
 */
#include "skin/widgets/StylableFileIconComponent.h"

#include "skin/widgets/DesktopFileIcons.h"
#include "skin/widgets/TimedRepainter.h"
#include "skin/widgets/WidgetParameters.h"

namespace maquillage
{

namespace
{
    // Stands in for a width or height that is still 0, as when the path is read before the first
    // layout.
    constexpr int kSizeWithoutBounds = 32;

    /** The scale of the display showing the component's window; 1 without a window. */
    float displayScaleOf (const juce::Component& component)
    {
        auto* peer = component.getPeer();
        if (peer == nullptr)
            return 1.0f;
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (
            peer->getComponent().getScreenBounds());
        return display != nullptr ? static_cast<float> (display->scale) : 1.0f;
    }
} // namespace

StylableFileIconComponent::StylableFileIconComponent()
{
    setPaintingIsUnclipped (true);
}

void StylableFileIconComponent::initialise (const LayoutComponentStyle& style, const juce::String& text,
                                            SkinSource* source, GuiActionManager* manager,
                                            const juce::XmlElement* element)
{
    // The base class goes first, so that the icon has the last word on the background painter's
    // image.
    StylableGenericComponent::initialise (style, text, source, manager, element);
    forEachWidgetParameter (element,
                            [this] (const juce::String& name, const juce::XmlElement& param)
                            {
                                if (name == "filePath")
                                    loadIcon (param.getStringAttribute ("value"), true);
                            });
}

void StylableFileIconComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* source,
                                            bool repaintNow)
{
    StylableGenericComponent::applyStyle (style, source, repaintNow);
    // The raw text stays: later arguments still fill its placeholders.
    if (filePath.isNotEmpty())
        loadIcon (filePath.toString(), false);
}

void StylableFileIconComponent::setControlValue (const control::ControlAddress& address,
                                                 const control::ControlValue& value)
{
    if (!value.isString())
    {
        StylableGenericComponent::setControlValue (address, value);
        return;
    }
    loadIcon (value.getString() != nullptr ? *value.getString() : juce::String(), true);
}

control::ControlValue StylableFileIconComponent::getControlValue (const control::ControlAddress&) const
{
    return control::ControlValue (control::ControlValue::stringTag, filePath.toString());
}

bool StylableFileIconComponent::setTemplateArguments (const juce::StringPairArray& arguments)
{
    auto changed = StylableGenericComponent::setTemplateArguments (arguments);
    const auto before = filePath.toString();
    // setArguments() stands on the left of the || so that it runs even when the base class has
    // already reported a change.
    changed = filePath.setArguments (arguments) || changed;
    // The icon is looked up again only if the filled-in path differs, not for arguments that leave
    // it the same.
    if (filePath.toString() != before)
        loadIcon (filePath.toString(), false);
    return changed;
}

bool StylableFileIconComponent::hasTemplateKeys() const
{
    return StylableGenericComponent::hasTemplateKeys() || filePath.hasTemplateKeys();
}

void StylableFileIconComponent::getTemplateKeys (juce::StringArray& keys)
{
    StylableGenericComponent::getTemplateKeys (keys);
    keys.addArray (filePath.getTemplateKeys());
}

void StylableFileIconComponent::resized()
{
    StylableGenericComponent::resized();
    // The icon's pixel size follows from the bounds, so a new size needs a new lookup.
    if (filePath.isNotEmpty())
        loadIcon (filePath.toString(), false);
}

void StylableFileIconComponent::loadIcon (const juce::String& path, bool given)
{
    // A path with an unfilled placeholder, or a relative one, has no icon yet; the old icon is
    // cleared instead of staying on.
    if (path.isEmpty() || path.contains ("{{") || !juce::File::isAbsolutePath (path))
        icon = {};
    else
    {
        const auto width = getWidth() > 0 ? getWidth() : kSizeWithoutBounds;
        const auto height = getHeight() > 0 ? getHeight() : kSizeWithoutBounds;
        // The shorter side in physical pixels, rounded down: 48 by 21 at a scale of 1.5 gives 31.
        const auto size =
            static_cast<int> (displayScaleOf (*this) * static_cast<float> (juce::jmin (width, height)));
        icon = DesktopFileIcons::iconFor (juce::File (path), size);
    }

    // Stored even when no icon came of it, since the arguments may complete it later. Reloads pass
    // the filled-in text, and storing that would lose the placeholders.
    if (given)
        filePath.setText (path, false);

    auto& painter = getBackgroundPainter();
    if (painter.getCurrentImage() != icon)
        painter.setImage (icon);
    painter.setPlacement (juce::RectanglePlacement::centred);
    TimedRepainter::repaint (this, false);
}

} // namespace maquillage
