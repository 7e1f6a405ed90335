#include "settings/PropertyComponent.h"

#include "settings/PropertyValue.h"

namespace settings
{

PropertyComponent::PropertyComponent (PropertyValue& editedValue) : value (&editedValue)
{
    value->addListener (this, false);
}

PropertyComponent::~PropertyComponent()
{
    if (value != nullptr)
        value->removeListener (this);
}

} // namespace settings
