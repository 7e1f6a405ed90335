#pragma once

#include "foundation/lube/ObjectInterface.h"

#include <juce_core/juce_core.h>

namespace lube
{

class ValueEditor;

/** An object that makes editors for itself. */
class Editable : public ObjectInterface
{
public:
    /** A new editor for the object, owned by the caller. Message thread. */
    [[nodiscard]] virtual ValueEditor* createEditor() const = 0;

    /** True when the given editor can edit this object. Message thread. */
    virtual bool acceptsEditor (const ValueEditor* editor) const = 0;

private:
    JUCE_LEAK_DETECTOR (Editable)
};

} // namespace lube
