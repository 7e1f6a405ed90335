#pragma once

#include "foundation/core/RefCounted.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace control
{

/** The adapter through which a control reads or writes its owner's value: the base of the input, output
    and value controls, held by core::Ref in catalogue entries. It is a virtual base of its subclasses, so
    one reference counts the whole adapter. The kind is fixed at construction; any thread may read it. */
class Control : public core::RefCounted
{
public:
    /** An adapter for values of the kind (ControlValue::Kind). Any thread. */
    explicit Control (int32_t valueKind) noexcept : kind (valueKind) {}

    /** Destroys the adapter; its owner is not touched. Any thread. */
    ~Control() override = default;

    /** The value kind of the control. Any thread. */
    int32_t getKind() const noexcept { return kind; }

private:
    int32_t kind;

    JUCE_LEAK_DETECTOR (Control)
};

} // namespace control
