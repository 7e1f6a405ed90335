/*
 * Keeps an element tied to its clock: leaving goes through the clock's removeElement, which clears
 * the back pointer under the clock's lock.
 */
#include "foundation/vice/BlinkingElement.h"

#include "foundation/vice/Blinker.h"

namespace vice
{

BlinkingElement::~BlinkingElement()
{
    if (auto* current = blinker.load())
        current->removeElement (this);
}

void BlinkingElement::stopBlinking()
{
    if (auto* current = blinker.load())
        current->removeElement (this);
}

bool BlinkingElement::isOn() const noexcept
{
    auto* current = blinker.load();
    return current != nullptr && current->getPhase();
}

} // namespace vice
