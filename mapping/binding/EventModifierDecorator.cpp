/*
 * Stamps events with a bit mask of modifier conditions that other threads may change meanwhile.
 * decorate takes the mask once, stores it with the key at a press and takes it back at the
 * matching release, so both carry the same stamp. The list of held presses is plain memory that
 * belongs to the delivering thread, while the mask, the excluded keys and the enabled flag are
 * atomics.
 */
#include "mapping/binding/EventModifierDecorator.h"

#include <algorithm>

namespace control
{

EventModifierDecorator::EventModifierDecorator() noexcept = default;

EventModifierDecorator::~EventModifierDecorator() = default;

bool EventModifierDecorator::isExcluded (int key) const noexcept
{
    // The acquire pairs with the release store in setExcludedEvents, so the keys below this count
    // are visible although they are read relaxed.
    const auto count = excludedCount.load (std::memory_order_acquire);

    for (int i = 0; i < count; ++i)
        if (excludedKeys[(size_t)i].load (std::memory_order_relaxed) == key)
            return true;

    return false;
}

bool EventModifierDecorator::decorate (Event& event) noexcept
{
    if (!enabled.load())
        return false;

    const auto key = event.getKey();

    if (isExcluded (key))
        return false;

    // One snapshot serves the whole call, so the stamp and the remembered press agree even if a
    // setter runs in between.
    const ModifierMask now (currentModifiers.load());

    if (isPressOrRelease (event))
    {
        if (isRelease (event))
        {
            // The oldest press of the same button decides, whatever holds now; a press made while no
            // modifier was on is released unstamped, so it reaches the mapping its press reached.
            const auto end = heldPresses.begin() + heldCount;
            const auto held =
                std::find_if (heldPresses.begin(), end, [key] (const HeldPress& p) { return p.key == key; });
            if (held != end)
            {
                const ModifierMask pressed (held->modifiers);
                // Closing the gap keeps the list in press order, on which both the search for the
                // oldest press and the eviction depend.
                std::move (held + 1, end, held);
                --heldCount;

                if (pressed.isEmpty())
                    return false;

                applyModifiers (event, pressed);
                return true;
            }
        }
        else if (isPress (event))
        {
            if (heldCount == kMaxHeldPresses)
            {
                // The release of the dropped press will find no entry and is then stamped with
                // whatever holds at that time.
                std::move (heldPresses.begin() + 1, heldPresses.end(), heldPresses.begin());
                --heldCount;
            }
            // An empty mask is stored too. If modifier 3 goes on after such a press, the release
            // finds bits 0 and stays unstamped instead of taking modifier 3.
            heldPresses[(size_t)heldCount++] = {key, now.bits()};
        }
    }

    if (now.isEmpty())
        return false;

    applyModifiers (event, now);
    return true;
}

void EventModifierDecorator::changeModifiers (int index, bool logic, int value) noexcept
{
    auto word = currentModifiers.load();

    for (;;)
    {
        ModifierMask changed (word);
        if (logic)
            changed.setLogic (index, value != 0);
        else
            changed.setState (index, value);

        // A failed exchange loads the current mask into word, so the change is made again on top
        // of it and two concurrent setters cannot undo each other.
        if (currentModifiers.compare_exchange_weak (word, changed.bits()))
            return;
    }
}

void EventModifierDecorator::setLogicModifier (int index, bool on) noexcept
{
    changeModifiers (index, true, on ? 1 : 0);
}

void EventModifierDecorator::setStateModifier (int index, int value) noexcept
{
    changeModifiers (index, false, value);
}

void EventModifierDecorator::setExcludedEvents (const std::vector<EventPtr>& events)
{
    // While the list changes a reader may miss keys of the old or the new list, never find a third one.
    excludedCount.store (0, std::memory_order_release);

    int count = 0;
    for (const auto& event : events)
    {
        if (event.isEmpty())
            continue;
        jassert (count < kMaxExcludedEvents);
        if (count == kMaxExcludedEvents)
            break;
        excludedKeys[(size_t)count++].store (event->getKey(), std::memory_order_relaxed);
    }

    excludedCount.store (count, std::memory_order_release);
}

} // namespace control
