#include "foundation/lube/ValueViewer.h"

namespace lube
{

ValueViewer::~ValueViewer()
{
    if (viewed != nullptr)
        viewed->removeValueListener (this);
}

void ValueViewer::valueTypeChanged (const Value*)
{
    // view releases the held reference before it looks at the argument: keep the value alive meanwhile.
    const auto again = viewed;
    view (again);
}

bool ValueViewer::view (const core::Ref<Value>& value)
{
    if (viewed != nullptr)
    {
        viewed->removeValueListener (this);
        viewed = nullptr;
        valueHidden();
    }

    if (value == nullptr || !canView (value.get()))
        return false;

    viewed = value;
    viewed->addValueListener (this);
    valueShown();
    return true;
}

bool ValueViewer::canView (const Value*) const
{
    return false;
}

} // namespace lube
