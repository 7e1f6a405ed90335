/*
 * Turns moves of the puck into two slider values, and incoming control values back into puck
 * positions. A drag moves the puck through its constrainer; that move arrives in
 * componentMovedOrResized, which writes the hidden sliders and notifies their listeners while a
 * press is on. The other way, setControlValue places the puck with movingPuck raised, so the move
 * is not written back. Both directions share the pixel mapping of axisX and axisY. initialise
 * links puck, nodes and sliders, and without a pin the pad stays a plain block.
 */
#include "skin/widgets/StylablePadXY.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/widgets/WidgetParameters.h"

#include <cmath>

namespace maquillage
{

namespace
{
    // A list cut at every separator, double quotes keeping a part whole.
    juce::StringArray splitList (const juce::String& text, const char* separator)
    {
        // Quotes stay in the parts, so a caller that wants the bare text has to unquote it. Empty
        // text gives an empty array.
        juce::StringArray parts;
        parts.addTokens (text, separator, "\"");
        return parts;
    }

    // A style size: a percentage of the pad's side when relative, else pixels.
    int puckSide (const LayoutPosition& size, int padSide)
    {
        // The cast drops the fraction: 15 percent of a 50 pixel pad is 7.5 and gives 7.
        return size.isRelative() ? static_cast<int> (padSide * size.getValue() / 100.0) : size.getValue();
    }
} // namespace

StylablePadXY::PadButton::PadButton (double onScreenProportion)
    : minimumOnscreenProportion (onScreenProportion)
{
    setInterceptsMouseClicks (true, true);
}

void StylablePadXY::PadButton::mouseDown (const juce::MouseEvent& e)
{
    // Raised before the base class runs, so a move of the puck during its handling already counts
    // as pressed.
    pressed = true;
    StylableImageButtonComponent::mouseDown (e);
    startDragging (e);
}

void StylablePadXY::PadButton::mouseDrag (const juce::MouseEvent& e)
{
    StylableImageButtonComponent::mouseDrag (e);
    dragTo (e);
}

void StylablePadXY::PadButton::mouseUp (const juce::MouseEvent& e)
{
    StylableImageButtonComponent::mouseUp (e);
    pressed = false;
}

void StylablePadXY::PadButton::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The puck covers the pad where it lies, so its double-click is handed on for the same return
    // to the default position.
    if (owner != nullptr)
        owner->mouseDoubleClick (e.getEventRelativeTo (owner));
}

// Turns the proportion into pixels for the constrainer, in the order top, left, bottom, right. A
// 40 pixel wide puck with 0.5 keeps 20 pixels inside at the left and right. A changed proportion
// takes effect only at the next resize.
void StylablePadXY::PadButton::resized()
{
    const auto vertical = juce::roundToInt (getHeight() * minimumOnscreenProportion);
    const auto horizontal = juce::roundToInt (getWidth() * minimumOnscreenProportion);
    constrainer.setMinimumOnscreenAmounts (vertical, horizontal, vertical, horizontal);
    StylableImageButtonComponent::resized();
}

StylablePadXY::StylablePadXY()
{
    setPaintingIsUnclipped (true);
    setInterceptsMouseClicks (true, true);
    // The node spans the whole pad. It lets clicks through except on its children, so a press
    // beside the puck still reaches the pad.
    puckNode.setInterceptsMouseClicks (false, true);
}

StylablePadXY::~StylablePadXY()
{
    // The puck is a member and outlives this body; unhooked here, it cannot call back into a pad
    // that is being destroyed.
    puck.removeComponentListener (this);
}

void StylablePadXY::initialise (const LayoutComponentStyle& style, const juce::String& text,
                                SkinSource* source, GuiActionManager* actions,
                                const juce::XmlElement* element)
{
    StylableGenericComponent::initialise (style, text, source, actions, element);
    puck.setOwner (this);

    forEachWidgetParameter (element,
                            [this] (const juce::String& name, const juce::XmlElement& param)
                            {
                                if (name == "onScreenMinimumProportion")
                                    onScreenMinimumProportion = param.getDoubleAttribute ("value");
                                else if (name == "defaultPosition")
                                {
                                    // "0.5,0.25" gives x 0.5 and y 0.25; a list without exactly
                                    // two parts leaves the defaults as they were.
                                    const auto tokens = splitList (param.getStringAttribute ("value"), ",");
                                    if (tokens.size() == 2)
                                    {
                                        defaultX = tokens[0].unquoted().getDoubleValue();
                                        defaultY = tokens[1].unquoted().getDoubleValue();
                                    }
                                }
                            });

    applyStyle (style, source, false);

    const auto* pin = element != nullptr ? element->getFirstChildElement() : nullptr;
    if (pin == nullptr || !pin->hasTagName ("pad-pin"))
        return;

    // Has to precede the resized call at the end, where the puck's new size makes it compute its
    // constrainer amounts.
    puck.setMinimumOnscreenProportion (onScreenMinimumProportion);
    const auto* first = pin->getFirstChildElement();
    const auto pinText = first != nullptr ? first->getText() : juce::String();
    auto* manager = LayoutManager::getInstanceWithoutCreating();
    if (manager != nullptr)
        manager->applyStyleClasses (puckStyle, pin->getStringAttribute ("class"));
    puck.setComponentID (pin->getStringAttribute ("id"));
    puck.initialise (puckStyle, pinText, source, nullptr, pin);
    addAndMakeVisible (puck);
    // Listening starts only now, so moves of the puck during its own set-up reach no slider.
    puck.addComponentListener (this);

    puckNode.setName ("fakeButtonParent");
    puckNode.getControlAddresses() = splitList (pin->getStringAttribute ("controlAddressIn"), ";");
    puckNode.leftUpAddressOut = pin->getStringAttribute ("onLeftMouseUpControlAddressOut");
    puckNode.leftDownAddressOut = pin->getStringAttribute ("onLeftMouseDownControlAddressOut");
    if (actions != nullptr)
        puck.addListener (static_cast<juce::Button::Listener*> (actions));
    puckNode.setBorrowedComponent (&puck);
    if (manager != nullptr)
        manager->registerComponent (&puckNode, true);
    addAndMakeVisible (puckNode);
    if (actions != nullptr)
        puckNode.addListener (actions);

    bindAxes (*element, actions);
    resized();
}

void StylablePadXY::bindAxes (const juce::XmlElement& element, GuiActionManager* actions)
{
    if (!element.hasAttribute ("onValueChangedControlAddressOut"))
        return;
    const auto outputs = splitList (element.getStringAttribute ("onValueChangedControlAddressOut"), ";");
    const auto inputs = splitList (element.getStringAttribute ("controlAddressIn"), ";");
    // Both lists need exactly two parts, the first for x and the second for y; otherwise neither
    // axis is bound.
    if (outputs.size() != 2 || inputs.size() != 2)
        return;

    xNode.setName ("fakeXSliderParent");
    yNode.setName ("fakeYSliderParent");
    xNode.valueChangedAddressesOut = juce::StringArray (outputs[0]);
    yNode.valueChangedAddressesOut = juce::StringArray (outputs[1]);
    xNode.getControlAddresses() = juce::StringArray (inputs[0]);
    yNode.getControlAddresses() = juce::StringArray (inputs[1]);
    for (auto* slider : {&xSlider, &ySlider})
    {
        if (actions != nullptr)
            slider->addListener (actions);
        slider->setVisible (false);
    }
    xNode.setBorrowedComponent (&xSlider);
    yNode.setBorrowedComponent (&ySlider);
    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
    {
        manager->registerComponent (&xNode, false);
        manager->registerComponent (&yNode, true);
    }
}

// Hands the puck's mouse commands to the parent node, so a press on the pad sends them too. They
// are copied as they stand at this moment, so initialise has to fill them before the pad joins its
// parent.
void StylablePadXY::parentHierarchyChanged()
{
    StylableGenericComponent::parentHierarchyChanged();
    auto* node = dynamic_cast<LayoutComponent*> (getParentComponent());
    if (node == nullptr)
        return;

    node->leftUpAddressOut = puckNode.leftUpAddressOut;
    node->leftDownAddressOut = puckNode.leftDownAddressOut;
    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
    {
        manager->registerComponent (node, false);
        manager->registerComponent (node, true);
    }
}

// Maps the left edge to 0 to 1 as (left + offset) / travel. With a 200 pixel pad and a 40 pixel
// puck, a proportion of 1 gives offset 0 and travel 160, so left runs from 0 to 160. A proportion
// of 0.5 gives offset 20 and travel 200, so left runs from -20 to 180.
StylablePadXY::Axis StylablePadXY::axisX() const
{
    const auto e = onScreenMinimumProportion;
    const auto offset = juce::roundToInt ((1.0 - e) * puck.getWidth());
    return {offset, offset - juce::roundToInt (e * puck.getWidth()) + getWidth()};
}

StylablePadXY::Axis StylablePadXY::axisY() const
{
    const auto e = onScreenMinimumProportion;
    const auto offset = juce::roundToInt ((1.0 - e) * puck.getHeight());
    return {offset, offset - juce::roundToInt (e * puck.getHeight()) + getHeight()};
}

void StylablePadXY::resized()
{
    puckNode.setBounds (getLocalBounds());
    StylableGenericComponent::resized();
    // The size comes first, because centring works out the top left corner from the current size.
    puck.setSize (puckSide (puckStyle.width, getWidth()), puckSide (puckStyle.height, getHeight()));
    puck.setCentrePosition (juce::roundToInt (getWidth() * positionX),
                            juce::roundToInt (getHeight() * positionY));
}

void StylablePadXY::mouseDown (const juce::MouseEvent& e)
{
    // The flag is set before the puck jumps to the mouse, so that the jump is sent as a user's
    // change. The jump precedes the puck's own mouseDown, so the drag is anchored at its centre.
    pressed = true;
    puck.setCentrePosition (e.getPosition());
    puck.mouseDown (e.getEventRelativeTo (&puck));
    puck.startDragging (e);
}

void StylablePadXY::mouseDrag (const juce::MouseEvent& e)
{
    puck.mouseDrag (e.getEventRelativeTo (&puck));
    puck.dragTo (e);
}

void StylablePadXY::mouseUp (const juce::MouseEvent& e)
{
    puck.mouseUp (e.getEventRelativeTo (&puck));
    pressed = false;
}

void StylablePadXY::mouseDoubleClick (const juce::MouseEvent&)
{
    // -1 marks an axis without a default. Only the slider is set here; the puck itself is not
    // moved.
    if (defaultX != -1.0)
        xSlider.setValue (defaultX, juce::sendNotification);
    if (defaultY != -1.0)
        ySlider.setValue (defaultY, juce::sendNotification);
}

void StylablePadXY::componentMovedOrResized (juce::Component& component, bool wasMoved, bool)
{
    if (&component != &puck)
        return;
    // The events the tests and the node hand over count as a press as much as the real mouse button.
    const auto down = pressed || puck.isPressed() || isMouseButtonDown() || puck.isMouseButtonDown();
    // Moves without a press, such as those from a layout, update the sliders silently.
    const auto notification = down ? juce::sendNotification : juce::dontSendNotification;
    if (movingPuck || !wasMoved)
        return;

    // A puck or pad without travel has no position to report.
    if (const auto x = axisX(); x.travel != 0)
        xSlider.setValue (static_cast<double> (puck.getX() + x.offset) / x.travel, notification);
    // Screen y grows downwards while the value grows upwards, hence the 1 minus: top 40 with
    // offset 0 and travel 160 gives 0.75.
    if (const auto y = axisY(); y.travel != 0)
        ySlider.setValue (1.0 - static_cast<double> (puck.getY() + y.offset) / y.travel, notification);
}

void StylablePadXY::setControlValue (const control::ControlAddress& address,
                                     const control::ControlValue& value)
{
    // A value that is no number would round into the puck's position: it changes nothing.
    if (!std::isfinite (value.getNormal()))
        return;

    const auto text = address.toString();
    if (text == xNode.getControlAddresses()[0])
    {
        const auto v = value.getNormal();
        // The move calls componentMovedOrResized before it returns. Without the flag, the position
        // rounded to pixels would overwrite the slider's value and, during a press, be sent out
        // again.
        movingPuck = true;
        puck.setTopLeftPosition (juce::roundToInt (axisX().travel * v - axisX().offset), puck.getY());
        movingPuck = false;
        positionX = v;
    }
    else if (text == yNode.getControlAddresses()[0])
    {
        // Positions count from the top: 0.75 becomes 0.25, and with travel 160 and offset 0 the
        // puck's top lands at 40. positionY keeps this flipped value for resized.
        const auto c = 1.0 - value.getNormal();
        movingPuck = true;
        puck.setTopLeftPosition (puck.getX(), juce::roundToInt (axisY().travel * c - axisY().offset));
        movingPuck = false;
        positionY = c;
    }
}

control::ControlValue StylablePadXY::getControlValue (const control::ControlAddress& address) const
{
    const auto text = address.toString();
    // An unbound axis has no out-address and index 0 then yields an empty string, which an empty
    // address would match without the first test.
    if (text.isNotEmpty() && text == xNode.valueChangedAddressesOut[0])
        return control::ControlValue (control::ControlValue::normalTag, xSlider.getValue());
    if (text.isNotEmpty() && text == yNode.valueChangedAddressesOut[0])
        return control::ControlValue (control::ControlValue::normalTag, ySlider.getValue());
    return {};
}

} // namespace maquillage
