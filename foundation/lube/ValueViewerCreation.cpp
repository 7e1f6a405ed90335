/*
 * Picks a viewer by asking the value's type about its current data, so the answer can depend on
 * the data as well as the type.
 */
#include "foundation/lube/ValueViewerCreation.h"

#include "foundation/lube/PresentableValueViewer.h"
#include "foundation/lube/PrettyPrintableValueViewer.h"
#include "foundation/lube/SerializableValueViewer.h"

namespace lube
{

ValueViewer* createValueViewer (const Value& value)
{
    const auto* type = value.getType();
    const auto& data = value.getValueData();

    // The first match wins: data both presentable and serializable gets the presentable viewer.
    if (type->isPresentable (data))
        return new PresentableValueViewer();

    if (type->isPrettyPrintable (data))
        return new PrettyPrintableValueViewer();

    if (type->isSerializable (data))
        return new SerializableValueViewer();

    return nullptr;
}

} // namespace lube
