/*
 * Owns a single child component and stretches it over the holder's area.
 */
#include "foundation/vice/ComponentHolder.h"

namespace vice
{

ComponentHolder::~ComponentHolder()
{
    content.reset();
}

void ComponentHolder::setContent (juce::Component* newContent)
{
    // Resetting the pointer to the component it already holds would delete that component.
    if (newContent == content.get())
        return;

    content.reset (newContent);
    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        resized();
    }
}

void ComponentHolder::resized()
{
    if (content != nullptr)
        content->setBounds (getLocalBounds());
}

} // namespace vice
