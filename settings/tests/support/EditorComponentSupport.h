#pragma once

#include "settings/PropertyEditor.h"

#include <memory>

namespace editor_test_support
{

/** The component the prototype makes for the value, as its concrete class (null when it is another). */
template <typename Component>
std::unique_ptr<Component> create (const settings::PropertyEditor& prototype, settings::PropertyValue& value)
{
    auto component = prototype.createComponent (value);
    return std::unique_ptr<Component> (dynamic_cast<Component*> (component.release()));
}

} // namespace editor_test_support
