/*
 * Turns four editable text rows into the bounds of one inspected component. setComponent() copies
 * the component's bounds into four Value objects shared with the rows, and a change of a row comes
 * back through valueChanged(), which writes all four to the component and has the inspector frame
 * it again. The component is held weakly, so it may be deleted while it is being edited.
 */
#include "skin/tools/ComponentBoundsEditor.h"

#include "skin/tools/DeveloperComponents.h"

namespace maquillage
{

ComponentBoundsEditor::ComponentBoundsEditor (DeveloperComponents& inspector) : owner (inspector)
{
    juce::Array<juce::PropertyComponent*> rows;

    for (auto [value, name] :
         {std::pair{&x, "x"}, std::pair{&y, "y"}, std::pair{&width, "w"}, std::pair{&height, "h"}})
    {
        // The panel takes ownership of the rows; each accepts at most 10 characters.
        rows.add (new juce::TextPropertyComponent (*value, name, 10, false));
        value->addListener (this);
    }

    panel.addProperties (rows);
    addAndMakeVisible (panel);
}

ComponentBoundsEditor::~ComponentBoundsEditor()
{
    for (auto* value : {&x, &y, &width, &height})
        value->removeListener (this);
}

void ComponentBoundsEditor::setComponent (juce::Component* component)
{
    target = component;

    if (component == nullptr)
        return;

    // Value tells its listeners asynchronously, so valueChanged() runs after all four are set and
    // never mixes these numbers with the previous component's.
    x = component->getX();
    y = component->getY();
    width = component->getWidth();
    height = component->getHeight();
}

juce::String ComponentBoundsEditor::getBoundsText() const
{
    return x.toString() + ", " + y.toString() + ", " + width.toString() + ", " + height.toString();
}

void ComponentBoundsEditor::valueChanged (juce::Value&)
{
    auto* edited = target.get();

    if (edited == nullptr)
        return;

    // An edited row holds text: "12px" reads as 12, and text without a leading number as 0.
    auto read = [] (const juce::Value& value) { return value.toString().getIntValue(); };
    edited->setBounds (read (x), read (y), read (width), read (height));
    owner.highlight (edited);
}

void ComponentBoundsEditor::resized()
{
    panel.setBounds (getLocalBounds());
}

} // namespace maquillage
