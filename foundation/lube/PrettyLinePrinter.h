#pragma once

#include "foundation/lube/LineWriter.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** Indents every line by its nesting level before passing it to another writer, which must outlive the
    printer. One thread at a time. */
class PrettyLinePrinter : public LineWriter
{
public:
    /** A printer that repeats the indentation text unitsPerLevel times per level, starting at the given
        level. Printer's thread. */
    PrettyLinePrinter (LineWriter& target, const juce::String& indentation, int unitsPerLevel, int level);

    /** Passes the line on behind (units per level x level) indentation texts; none when that is 0 or
        less. Printer's thread. */
    void writeLine (const juce::String& line) override;

    /** The same as writeLine. Printer's thread. */
    virtual void printLine (const juce::String& line);

    /** Adds 1 to the level. Printer's thread. */
    void indent() noexcept { ++level; }

    /** Subtracts 1 from the level. Printer's thread. */
    void unindent() noexcept { --level; }

    /** The current nesting level. Printer's thread. */
    int getLevel() const noexcept { return level; }

    /** Indents the printer by one level for the scope's lifetime. Printer's thread. */
    class Indentation
    {
    public:
        /** Adds 1 to the printer's level. */
        explicit Indentation (PrettyLinePrinter& printerToIndent) noexcept : printer (printerToIndent)
        {
            printer.indent();
        }

        /** Subtracts the 1 again. */
        ~Indentation() { printer.unindent(); }

        Indentation (const Indentation&) = delete;
        Indentation& operator= (const Indentation&) = delete;

    private:
        PrettyLinePrinter& printer;

        JUCE_LEAK_DETECTOR (Indentation)
    };

private:
    juce::String indentationText;
    int unitsPerLevel;
    int level;
    LineWriter& target;

    JUCE_LEAK_DETECTOR (PrettyLinePrinter)
};

} // namespace lube
