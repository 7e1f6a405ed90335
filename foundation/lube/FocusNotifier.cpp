/*
 * Turns each focus change into a listener callback that carries this notifier, so one listener can
 * tell several notifiers apart.
 */
#include "foundation/lube/FocusNotifier.h"

#include "foundation/core/NullaryNotification.h"

namespace lube
{

void FocusNotifier::notifyFocusGained()
{
    listeners.notify (this,
                      core::NullaryNotification<FocusNotifier, FocusListener, &FocusListener::focusGained>());
}

void FocusNotifier::notifyFocusLost()
{
    listeners.notify (this,
                      core::NullaryNotification<FocusNotifier, FocusListener, &FocusListener::focusLost>());
}

} // namespace lube
