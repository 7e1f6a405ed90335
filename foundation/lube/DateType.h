#pragma once

#include "foundation/lube/TimeType.h"

namespace lube
{

class DateEditor;

/** A point in time shown as the short date of the user locale. The text form is the plain number. */
class DateType : public TimeType
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const DateType& getInstance();

    /** The display text (see the class). */
    bool isPrettyPrintable (const ValueData& data) const override;
    juce::String prettyPrint (const ValueData& data) const override;

    /** Editable with a DateEditor, recognised by its class. Message thread. */
    bool isEditable (const ValueData& data) const override;
    [[nodiscard]] ValueEditor* createEditor (const ValueData& data) const override;
    bool acceptsEditor (const ValueData& data, const ValueEditor* editor) const override;

protected:
    DateType() = default;
};

} // namespace lube
