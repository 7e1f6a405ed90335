/*
 * Gives listeners an empty permission callback, so overriding it is optional.
 */
#include "settings/PropertyValueListener.h"

namespace settings
{

void PropertyValueListener::propertyEditionPermissionChanged (const PropertyValue*) {}

} // namespace settings
