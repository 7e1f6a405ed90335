#pragma once

#include "foundation/core/Clonable.h"
#include "foundation/lube/Properties.h"
#include "foundation/lube/Value.h"
#include "foundation/lube/Values.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>
#include <vector>

namespace program
{

/** Checks a process's arguments against what the program declares and fills two containers: the named
    options (boolean properties) and the positional arguments (text or input-stream values). Options are
    recognised only at the front; "--" ends them; everything after them is positional. Argument 0, the
    executable, is never parsed. The thread that owns the parser. */
class CommandLineParser
{
public:
    /** The common base of the declared elements. */
    class ElementParser
    {
    protected:
        ElementParser() = default;
        ~ElementParser() = default;
    };

    /** An element of the option phase. */
    class OptionParser : public ElementParser, public core::Clonable<OptionParser>
    {
    public:
        /** Appends the element's usage fragment. */
        virtual void appendUsage (juce::String& text) const = 0;

        /** Examines the argument at the position; may advance it and set stop. False: a bad command line. */
        virtual bool parse (const juce::StringArray& arguments, int& position, bool& stop,
                            lube::Properties& options) const = 0;

    private:
        JUCE_LEAK_DETECTOR (OptionParser)
    };

    /** A flag: "--" and the long name, or "-" and the short letter, exactly; stored as the boolean property
        true under its property name. A terminal flag ends the whole parse with success. */
    class FlagParser : public OptionParser
    {
    public:
        /** The flag's declaration. */
        FlagParser (bool terminal, char shortLetter, const juce::String& longName,
                    const juce::String& propertyName);

        /** "[ -" letter " | " long name " ]". */
        void appendUsage (juce::String& text) const override;
        /** Sets the property and advances past a matching argument; fails only when it cannot be stored. */
        bool parse (const juce::StringArray& arguments, int& position, bool& stop,
                    lube::Properties& options) const override;
        [[nodiscard]] FlagParser* clone() const override { return new FlagParser (*this); }

    private:
        bool terminal;
        char shortLetter;
        juce::String longName;
        juce::String propertyName;

        JUCE_LEAK_DETECTOR (FlagParser)
    };

    /** An element of the argument phase, given its share of the remaining arguments. */
    class ArgumentParser : public ElementParser, public core::Clonable<ArgumentParser>
    {
    public:
        /** Appends the element's usage fragment. */
        virtual void appendUsage (juce::String& text) const = 0;
        /** How many arguments must remain for the element to run. */
        virtual int minimumCount() const = 0;
        /** Takes arguments from the position on, advancing it. False: a bad command line. */
        virtual bool parse (const juce::StringArray& arguments, int& position,
                            lube::Values& values) const = 0;

    private:
        JUCE_LEAK_DETECTOR (ArgumentParser)
    };

    /** Exactly one argument, as a text value. */
    class SingleArgumentParser : public ArgumentParser
    {
    public:
        explicit SingleArgumentParser (const juce::String& name);
        /** "<" name ">". */
        void appendUsage (juce::String& text) const override;
        int minimumCount() const override { return 1; }
        bool parse (const juce::StringArray& arguments, int& position, lube::Values& values) const override;
        [[nodiscard]] SingleArgumentParser* clone() const override
        {
            return new SingleArgumentParser (*this);
        }

    private:
        juce::String name;

        JUCE_LEAK_DETECTOR (SingleArgumentParser)
    };

    /** From minimum to maximum (0: any number) arguments, as text values. */
    class ArgumentListParser : public ArgumentParser
    {
    public:
        ArgumentListParser (int minimum, int maximum, const juce::String& name);
        /** "< name > " per required item, then "[ ... ] " without a maximum or "[ name ] " per optional one.
         */
        void appendUsage (juce::String& text) const override;
        int minimumCount() const override { return minimum; }
        bool parse (const juce::StringArray& arguments, int& position, lube::Values& values) const override;
        [[nodiscard]] ArgumentListParser* clone() const override { return new ArgumentListParser (*this); }

    private:
        int minimum;
        int maximum;
        juce::String name;

        JUCE_LEAK_DETECTOR (ArgumentListParser)
    };

    /** From minimum to maximum (0: any number) files, each opened and kept as an input-stream value; "-"
        counts as an item and adds nothing. A file that does not exist or cannot be read fails the parse. */
    class InputListParser : public ArgumentParser
    {
    public:
        InputListParser (int minimum, int maximum, const juce::String& name);
        /** "[file." name " ... ]" ("<" and ">" when nothing is required; no " ... " with a maximum). */
        void appendUsage (juce::String& text) const override;
        int minimumCount() const override { return minimum; }
        bool parse (const juce::StringArray& arguments, int& position, lube::Values& values) const override;
        [[nodiscard]] InputListParser* clone() const override { return new InputListParser (*this); }

    private:
        int minimum;
        int maximum;
        juce::String name;

        JUCE_LEAK_DETECTOR (InputListParser)
    };

    /** An owning entry of one of the two lists: deletes its element through the element's virtual
        destructor, clones it when the entry is copied, and holds none once its element was handed on to
        another entry (or when it was given none). Options and arguments have an entry type each. */
    template <typename Element> class ListEntry
    {
    public:
        /** Takes the element over; null makes an entry that holds none. */
        explicit ListEntry (Element* element = nullptr) noexcept : held (element) {}
        /** Holds a clone of the other's element, or none. */
        ListEntry (const ListEntry& other) : held (other.held != nullptr ? other.held->clone() : nullptr) {}
        /** Takes the other's element; the other holds none. */
        ListEntry (ListEntry&& other) noexcept : held (std::exchange (other.held, nullptr)) {}
        ListEntry& operator= (ListEntry other) noexcept
        {
            std::swap (held, other.held);
            return *this;
        }
        /** Deletes the element, when it holds one. */
        ~ListEntry() { delete held; }

        /** The element, or null. */
        Element* get() const noexcept { return held; }

    private:
        Element* held;
    };

    using OptionEntry = ListEntry<OptionParser>;
    using ArgumentEntry = ListEntry<ArgumentParser>;

    /** Nothing declared, and no storage for declarations yet. */
    CommandLineParser() = default;
    /** Clones every element of the other parser. */
    CommandLineParser (const CommandLineParser& other);
    CommandLineParser& operator= (const CommandLineParser& other);
    /** Destroys the arguments, then the options, each list from its last entry to its first. */
    ~CommandLineParser();

    /** Declares an option element made by the caller, which the parser takes over. */
    void addOption (OptionParser* option);
    /** Declares an argument element made by the caller, which the parser takes over. */
    void addArgumentElement (ArgumentParser* argument);

    /** Declares a flag that does not end option parsing. */
    void addFlag (const juce::String& propertyName, const juce::String& longName, char shortLetter);
    /** Declares a flag whose match ends the parse with success (help, usage). */
    void addTerminalFlag (const juce::String& propertyName, const juce::String& longName, char shortLetter);
    /** Declares one required argument. */
    void addArgument (const juce::String& name);
    /** Declares an argument that may be missing. */
    void addOptionalArgument (const juce::String& name);
    /** Declares a list of minimum to maximum (0: any number) arguments. */
    void addArgumentList (const juce::String& name, int minimum, int maximum);
    /** Declares a list of minimum to maximum (0: any number) input files. */
    void addInputList (const juce::String& name, int minimum, int maximum);

    /** Fills the options and the values from the arguments; false for a bad command line (a flag that
        cannot be stored, too few arguments, an input file that cannot be opened). Values already added stay.
     */
    bool parse (const juce::StringArray& arguments, lube::Properties& options, lube::Values& values) const;

    /** Appends every option's fragment and a blank, "[ -- ] ", then every argument's fragment and a blank. */
    void appendUsage (juce::String& text) const;

    /** Makes the value hold the stream, which it takes over (the pointer is emptied); copies of the value
        share it and the last one deletes it. */
    static void setInputStream (lube::Value& value, std::unique_ptr<juce::InputStream>& stream);

private:
    std::vector<OptionEntry> options;
    std::vector<ArgumentEntry> arguments;

    JUCE_LEAK_DETECTOR (CommandLineParser)
};

} // namespace program
