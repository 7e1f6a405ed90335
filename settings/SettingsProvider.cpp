/*
 * Forwards a provider's reads to its manager: getValue requires one, while getValueCopy returns an
 * undefined value without it.
 */
#include "settings/SettingsProvider.h"

#include "settings/PropertyValue.h"
#include "settings/SettingsManager.h"

namespace settings
{

PropertyValue& SettingsProvider::getValue (int id) const
{
    jassert (manager != nullptr);
    return manager->getValue (id);
}

PropertyValue SettingsProvider::getValueCopy (int id) const
{
    if (manager == nullptr)
        return {};
    return manager->getValueCopy (id);
}

} // namespace settings
