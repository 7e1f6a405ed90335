#include "settings/PropertyComponent.h"

#include "settings/PropertyValue.h"

namespace settings
{

PropertyComponent::PropertyComponent (PropertyValue& value) : editedValue (&value)
{
    editedValue->addListener (this, false);
}

PropertyComponent::~PropertyComponent()
{
    if (editedValue != nullptr)
        editedValue->removeListener (this);
}

} // namespace settings
