#include "foundation/vice/Blinker.h"

namespace vice
{

Blinker::Blinker (int32_t periodMilliseconds) : Refreshable ("Blinker"), period (periodMilliseconds) {}

Blinker::~Blinker()
{
    stopTimer();

    const juce::ScopedLock sl (lock);

    for (int i = elements.size(); --i >= 0;)
        elements.getUnchecked (i)->blinker.store (nullptr);

    elements.clear();
}

void Blinker::addElement (BlinkingElement* element)
{
    if (element == nullptr)
    {
        jassertfalse; // only real elements blink
        return;
    }

    // One back pointer means one clock: leaving the other clock first keeps it from holding an element
    // that no longer knows it (and would leave it dangling when the element is destroyed). Done before
    // taking this clock's lock, so that two clocks' locks are never held together.
    if (auto* other = element->blinker.load(); other != nullptr && other != this)
        other->removeElement (element);

    const juce::ScopedLock sl (lock);

    elements.add (element);
    element->blinker.store (this);

    if (!isTimerRunning() && !elements.isEmpty())
    {
        phase.store (true);
        requestRefresh();
        startTimer (period.load());
    }
}

void Blinker::removeElement (BlinkingElement* element)
{
    const juce::ScopedLock sl (lock);

    elements.removeValue (element);

    // Only this clock's own back pointer is cleared: an element registered elsewhere stays registered there.
    if (element != nullptr)
    {
        auto* self = this;
        element->blinker.compare_exchange_strong (self, nullptr);
    }

    if (elements.isEmpty())
        stopTimer();
}

void Blinker::setPeriod (int32_t periodMilliseconds)
{
    period.store (periodMilliseconds);
}

bool Blinker::hasElement (BlinkingElement* element) const
{
    const juce::ScopedLock sl (lock);
    return elements.contains (element);
}

int Blinker::getNumElements() const
{
    const juce::ScopedLock sl (lock);
    return elements.size();
}

void Blinker::refresh (double)
{
    const juce::ScopedLock sl (lock);
    const auto on = phase.load();

    // The count is read again before each call: an element may leave from inside its own blink.
    for (int i = elements.size(); --i >= 0;)
        if (i < elements.size())
            elements.getUnchecked (i)->blink (on);
}

void Blinker::timerCallback()
{
    phase.store (!phase.load());
    requestRefresh();
}

} // namespace vice
