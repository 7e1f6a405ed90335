#pragma once

#include "foundation/lube/Int64Type.h"

namespace lube
{

class BytesEditor;

/** A byte count, shown as "1 Byte", "12 Bytes", "1.5 KB", .... The text form is the plain number. */
class BytesType : public Int64Type
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const BytesType& getInstance();

    /** The display text (see the class). */
    bool isPrettyPrintable (const ValueData& data) const override;
    juce::String prettyPrint (const ValueData& data) const override;

    /** Editable with a BytesEditor, recognised by its class. Message thread. */
    bool isEditable (const ValueData& data) const override;
    [[nodiscard]] ValueEditor* createEditor (const ValueData& data) const override;
    bool acceptsEditor (const ValueData& data, const ValueEditor* editor) const override;

protected:
    BytesType() = default;
};

} // namespace lube
