#include "settings/PlaneTransformEditorComponent.h"

#include "settings/PropertyValue.h"

#include <charconv>
#include <cmath>

namespace settings
{

namespace
{
    const juce::Colour kQuadColour{0xff4169e1};
    const juce::Colour kDraggerOutline{0xff006400};
    constexpr double kFurthestCorner = 1000.0; // in picture widths and heights

    /** A number as the stored text writes it: up to ten significant digits, plain from 1e-4 to 1e9, trailing
        zeros dropped, and a point for the decimals whatever the process's locale (a comma would split the
        pair). */
    juce::String formatNumber (double number)
    {
        char text[32];
        const auto end = std::to_chars (text, text + sizeof (text), number + 0.0, // + 0.0: no "-0"
                                        std::chars_format::general, 10)
                             .ptr;
        return juce::String (text, (size_t)(end - text));
    }
} // namespace

PlaneTransformEditorComponent::CornerDragger::CornerDragger (const juce::String& name)
{
    setName (name);
    setSize (30, 30);
    setRepaintsOnMouseActivity (true);
}

void PlaneTransformEditorComponent::CornerDragger::paint (juce::Graphics& g)
{
    const auto disc = getLocalBounds().toFloat().reduced (3.0f);

    if (!disc.isEmpty())
    {
        g.setColour (juce::Colours::white.withAlpha (isMouseOver() ? 0.9f : 0.5f));
        g.fillEllipse (disc);
        g.setColour (kDraggerOutline);
        g.drawEllipse (disc, 2.0f);
    }

    g.setColour (textColour);
    g.drawText (getName(), getLocalBounds(), juce::Justification::centred, false);
}

void PlaneTransformEditorComponent::CornerDragger::resized()
{
    // The whole handle stays inside the editor: its centre never comes nearer an edge than half its size.
    constrainer.setMinimumOnscreenAmounts (getHeight(), getWidth(), getHeight(), getWidth());
}

void PlaneTransformEditorComponent::CornerDragger::moved()
{
    // Only the user's drags move the corner: the editor's own layout places the handle where the corner is.
    auto* editor = getParentComponent();

    if (!dragging || editor == nullptr || editor->getWidth() <= 0 || editor->getHeight() <= 0)
        return;

    position = {(float)(getX() + getWidth() / 2) / (float)editor->getWidth(),
                (float)(getY() + getHeight() / 2) / (float)editor->getHeight()};
}

void PlaneTransformEditorComponent::CornerDragger::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void PlaneTransformEditorComponent::CornerDragger::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void PlaneTransformEditorComponent::CornerDragger::mouseDown (const juce::MouseEvent& e)
{
    dragging = true;
    dragger.startDraggingComponent (this, e);
}

void PlaneTransformEditorComponent::CornerDragger::mouseDrag (const juce::MouseEvent& e)
{
    dragger.dragComponent (this, e, &constrainer);
}

void PlaneTransformEditorComponent::CornerDragger::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

PlaneTransformEditorComponent::PlaneTransformEditorComponent (PropertyValue& value)
    : PropertyComponent (value)
{
    setSize (540, 300);

    const auto& area = referenceArea;
    const std::array<juce::Point<float>, 4> homes{area.getTopLeft(), area.getTopRight(),
                                                  area.getBottomRight(), area.getBottomLeft()};
    const std::array<const char*, 4> names{"TL", "TR", "BR", "BL"};

    for (size_t i = 0; i < draggers.size(); ++i)
    {
        draggers[i] = std::make_unique<CornerDragger> (names[i]);
        draggers[i]->homePosition = homes[i];
        addAndMakeVisible (draggers[i].get());
    }

    readTransform (value.getString());
    resized();
}

PlaneTransformEditorComponent::~PlaneTransformEditorComponent()
{
    for (auto& corner : draggers)
        corner.reset();
}

void PlaneTransformEditorComponent::readTransform (const juce::String& text)
{
    // What is not a corner (no text, a text of another count of pairs, a pair of another count of parts, a
    // number that is not finite or out of reach) leaves its handle at home: the editor writes its handles
    // back as soon as it is shown, and a handle anywhere else would bend the picture the value never bent.
    putCornersHome();

    const auto pairs = juce::StringArray::fromTokens (text, ";", "\"");

    if (pairs.size() != (int)draggers.size())
        return;

    const auto& area = referenceArea;

    for (size_t i = 0; i < draggers.size(); ++i)
    {
        const auto parts = juce::StringArray::fromTokens (pairs[(int)i], ",", "\"");

        if (parts.size() != 2)
            continue;

        // Read as the video output reads them: a part that is no number counts as 0.
        const auto u = parts[0].getDoubleValue(), v = parts[1].getDoubleValue();

        // A corner further out than any output reaches is none either: its handle would lie outside what
        // a component's coordinates can hold.
        const auto reachable = [] (double x) { return std::isfinite (x) && std::abs (x) <= kFurthestCorner; };

        if (!reachable (u) || !reachable (v))
            continue;

        // The stored corner is where the picture's corner goes; the handle shows its reflection through
        // the corner's home, so the quadrilateral drawn is the inverse mapping.
        auto& corner = *draggers[i];
        const juce::Point<float> stored{area.getX() + (float)u * area.getWidth(),
                                        area.getY() + (float)v * area.getHeight()};
        corner.position = corner.homePosition * 2.0f - stored;
    }
}

juce::String PlaneTransformEditorComponent::getTransformText() const
{
    const auto& area = referenceArea;
    const auto inArea = [&area] (juce::Point<float> p)
    {
        return juce::Point<float> ((p.x - area.getX()) / area.getWidth(),
                                   (p.y - area.getY()) / area.getHeight());
    };
    juce::StringArray pairs;

    for (const auto& corner : draggers)
    {
        const auto home = inArea (corner->homePosition), at = inArea (corner->position);
        const auto u = 2.0f * home.x - at.x, v = 2.0f * home.y - at.y;
        pairs.add (formatNumber ((double)u) + "," + formatNumber ((double)v));
    }

    return pairs.joinIntoString (";");
}

void PlaneTransformEditorComponent::propertyValueChangedAsync (const PropertyValue*, int) {}

juce::Point<int> PlaneTransformEditorComponent::centreOf (const CornerDragger& corner) const
{
    return corner.getBounds().getCentre();
}

void PlaneTransformEditorComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    // The picture's outline: the reference area at the editor's size, its corners rounded.
    const auto outline =
        referenceArea.transformedBy (juce::AffineTransform::scale ((float)getWidth(), (float)getHeight()));
    g.setColour (juce::Colours::white);
    g.drawRect (juce::Rectangle<int>::leftTopRightBottom (
                    juce::roundToInt (outline.getX()), juce::roundToInt (outline.getY()),
                    juce::roundToInt (outline.getRight()), juce::roundToInt (outline.getBottom())),
                1);

    std::array<juce::Point<float>, 4> c;

    for (size_t i = 0; i < c.size(); ++i)
        c[i] = centreOf (*draggers[i]).toFloat();

    juce::Path quad;
    quad.startNewSubPath (c[0]);

    for (size_t i = 1; i < c.size(); ++i)
        quad.lineTo (c[i]);

    quad.closeSubPath();
    g.setColour (kQuadColour.withAlpha (0.8f));
    g.fillPath (quad);

    g.setColour (kQuadColour);

    for (size_t i = 0; i < c.size(); ++i)
        g.drawLine ({c[i], c[(i + 1) % c.size()]}, 1.0f);

    g.drawLine ({c[0], c[2]}, 1.0f);
    g.drawLine ({c[1], c[3]}, 1.0f);
}

void PlaneTransformEditorComponent::resized()
{
    for (auto& corner : draggers)
        if (corner != nullptr)
            corner->setCentrePosition (juce::roundToInt (corner->position.x * (float)getWidth()),
                                       juce::roundToInt (corner->position.y * (float)getHeight()));
}

void PlaneTransformEditorComponent::childBoundsChanged (juce::Component* child)
{
    for (const auto& corner : draggers)
    {
        if (corner == nullptr)
            return; // still being made

        if (corner.get() == child)
            repaint();
    }

    getPropertyValue().setString (getTransformText());
}

void PlaneTransformEditorComponent::putCornersHome()
{
    for (auto& corner : draggers)
        corner->position = corner->homePosition;
}

void PlaneTransformEditorComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    putCornersHome();
    resized();
}

} // namespace settings
