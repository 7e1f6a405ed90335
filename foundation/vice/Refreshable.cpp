/*
 * Ties an object to the shared refresh manager for its whole life: construction registers it,
 * destruction removes it, and requests and intervals are handed on. What passes between the two
 * sides outside those calls is held in the atomic flags `dirty` and `continuous`.
 */
#include "foundation/vice/Refreshable.h"

#include "foundation/vice/RefreshManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

Refreshable::Refreshable (const juce::String& refreshableName) : name (refreshableName)
{
    if (auto* manager = RefreshManager::getInstance())
        manager->addRefreshable (this);
}

Refreshable::~Refreshable()
{
    // Never creates a manager: at shut-down the manager may already be gone.
    if (auto* manager = RefreshManager::getInstanceWithoutCreating())
        manager->removeRefreshable (this);
}

void Refreshable::refresh (double)
{
    if (auto* component = dynamic_cast<juce::Component*> (this))
        if (component->isVisible())
            component->repaint();
}

void Refreshable::requestRefresh()
{
    // With no manager to take it, the request is kept in the flag.
    if (auto* manager = RefreshManager::getInstance())
        manager->requestRefresh (this);
    else
        dirty.store (true);
}

void Refreshable::setContinuous (bool shouldBeContinuous)
{
    continuous.store (shouldBeContinuous);

    if (shouldBeContinuous)
    {
        // Marked before the wake, so that the frame it brings finds the flag already set.
        dirty.store (true);

        if (auto* manager = RefreshManager::getInstanceWithoutCreating())
            manager->wakeForFrame();
    }
}

void Refreshable::setRefreshInterval (int milliseconds)
{
    if (auto* manager = RefreshManager::getInstance())
        manager->setRefreshInterval (this, milliseconds);
}

} // namespace vice
