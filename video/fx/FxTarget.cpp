#include "video/fx/FxTarget.h"

#include <algorithm>

namespace video
{

void FxTarget::attachEffect (AttachedEffect* effect)
{
    if (effect != nullptr && std::find (attached.begin(), attached.end(), effect) == attached.end())
        attached.push_back (effect);
}

void FxTarget::detachEffect (AttachedEffect* effect)
{
    attached.erase (std::remove (attached.begin(), attached.end(), effect), attached.end());
}

void FxTarget::notifyAttachedEffects()
{
    // A copy: an effect may detach itself while it is told.
    const auto effects = attached;
    for (auto it = effects.rbegin(); it != effects.rend(); ++it)
        (*it)->fxTargetChanged (*this);
}

} // namespace video
