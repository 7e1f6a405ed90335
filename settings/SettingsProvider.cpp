#include "settings/SettingsProvider.h"

#include "settings/SettingsManager.h"

namespace settings
{

PropertyValue& SettingsProvider::getValue (int id) const
{
    jassert (manager != nullptr);
    return manager->getValue (id);
}

} // namespace settings
