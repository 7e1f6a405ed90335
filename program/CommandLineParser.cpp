/*
 * Parses a command line in two phases that share one running position: first the declared options,
 * then the declared arguments in order of declaration. Each element receives the position, takes
 * what it recognises and moves the position past it, and a false result from an element ends the
 * whole parse. The parser owns its elements through list entries, so copying a parser clones them.
 * The usage text is built by walking the same two lists.
 */
#include "program/CommandLineParser.h"

#include "foundation/lube/InputStreamType.h"

#include <algorithm>

namespace program
{

CommandLineParser::FlagParser::FlagParser (bool isTerminal, char letter, const juce::String& flagLongName,
                                           const juce::String& flagPropertyName)
    : terminal (isTerminal), shortLetter (letter), longName (flagLongName), propertyName (flagPropertyName)
{
}

void CommandLineParser::FlagParser::appendUsage (juce::String& text) const
{
    // The cast through unsigned char keeps a letter above 127 from turning negative where char is
    // signed.
    text << "[ -"
         << juce::String::charToString (
                static_cast<juce::juce_wchar> (static_cast<unsigned char> (shortLetter)))
         << " | " << longName << " ]";
}

bool CommandLineParser::FlagParser::parse (const juce::StringArray& args, int& position, bool& stop,
                                           lube::Properties& options) const
{
    // No match is not an error: true with an unmoved position tells the caller to try the next
    // option.
    if (position >= args.size())
        return true;

    const auto& argument = args[position];
    const auto shortForm =
        juce::String ("-") +
        juce::String::charToString (static_cast<juce::juce_wchar> (static_cast<unsigned char> (shortLetter)));

    // The whole argument must match, so "-ab" is not read as the flags a and b.
    if (argument != "--" + longName && argument != shortForm)
        return true;

    // Stored before stop is set, so after a terminal flag the caller can still see from the
    // properties which one ended the parse.
    if (!options.putProperty (propertyName.toRawUTF8(), lube::Value (true)))
        return false;

    stop = terminal;
    ++position;
    return true;
}

//==============================================================================
CommandLineParser::SingleArgumentParser::SingleArgumentParser (const juce::String& argumentName)
    : name (argumentName)
{
}

void CommandLineParser::SingleArgumentParser::appendUsage (juce::String& text) const
{
    text << "<" << name << ">";
}

bool CommandLineParser::SingleArgumentParser::parse (const juce::StringArray& args, int& position,
                                                     lube::Values& values) const
{
    // CommandLineParser::parse has already checked the minimum of 1; this covers a direct call.
    if (position >= args.size())
        return false;

    return values.add (lube::Value (args[position++]));
}

//==============================================================================
CommandLineParser::ArgumentListParser::ArgumentListParser (int minimumItems, int maximumItems,
                                                           const juce::String& listName)
    : minimum (minimumItems), maximum (maximumItems), name (listName)
{
}

void CommandLineParser::ArgumentListParser::appendUsage (juce::String& text) const
{
    // With the name "x", minimum 1 and maximum 3 this gives "< x > [ x ] [ x ] "; with maximum 0
    // it gives "< x > [ ... ] ".
    for (int i = 0; i < minimum; ++i)
        text << "< " << name << " > ";

    if (maximum <= 0)
        text << "[ ... ] ";
    else
        for (int i = minimum; i < maximum; ++i)
            text << "[ " << name << " ] ";
}

// Takes as much as it may and leaves nothing back for later elements. If an optional argument is
// declared before a required one and the command line holds only "a", the optional one takes "a"
// and the required one then fails its minimum check.
bool CommandLineParser::ArgumentListParser::parse (const juce::StringArray& args, int& position,
                                                   lube::Values& values) const
{
    // The minimum was checked before this runs.
    for (int taken = 0; position < args.size();)
    {
        values.add (lube::Value (args[position++]));

        if (maximum > 0 && ++taken >= maximum)
            break;
    }

    return true;
}

//==============================================================================
CommandLineParser::InputListParser::InputListParser (int minimumItems, int maximumItems,
                                                     const juce::String& listName)
    : minimum (minimumItems), maximum (maximumItems), name (listName)
{
}

void CommandLineParser::InputListParser::appendUsage (juce::String& text) const
{
    text << (minimum > 0 ? "[" : "<") << "file." << name << (maximum <= 0 ? " ... " : "")
         << (minimum > 0 ? "]" : ">");
}

bool CommandLineParser::InputListParser::parse (const juce::StringArray& args, int& position,
                                                lube::Values& values) const
{
    if (position >= args.size())
        return minimum <= 0;

    int items = 0;

    while (position < args.size())
    {
        // Counted before the "-" test, so "-" counts towards both limits. The arguments "a - b"
        // are three items but add only two values.
        ++items;
        const auto& argument = args[position];

        if (argument != "-")
        {
            // juce::File expects an absolute path, so a relative one is resolved against the
            // current folder at the time of parsing.
            const auto file = juce::File::isAbsolutePath (argument)
                                  ? juce::File (argument)
                                  : juce::File::getCurrentWorkingDirectory().getChildFile (argument);

            // This also turns down a folder, which exists but not as a file.
            if (!file.existsAsFile())
                return false;

            std::unique_ptr<juce::InputStream> stream (file.createInputStream());

            if (stream == nullptr)
                return false;

            // The value takes the stream over and leaves the local pointer empty, so the pointer's
            // destructor does not close a stream that is now in the list.
            lube::Value value;
            setInputStream (value, stream);
            values.add (value);
        }

        ++position;

        // At the maximum the remaining arguments are left to the next element.
        if (maximum > 0 && items == maximum)
            return items >= minimum;
    }

    return items >= minimum;
}

//==============================================================================
CommandLineParser::CommandLineParser (const CommandLineParser& other)
{
    *this = other;
}

CommandLineParser& CommandLineParser::operator= (const CommandLineParser& other)
{
    if (this == &other)
        return *this;

    // Copying the vectors copies each ListEntry, which clones its element, so two parsers never
    // share one.
    options = other.options;
    arguments = other.arguments;
    return *this;
}

CommandLineParser::~CommandLineParser()
{
    // Last declared first, arguments before options; std::vector's own destruction runs first to last.
    while (!arguments.empty())
        arguments.pop_back();
    while (!options.empty())
        options.pop_back();
}

// A null option makes an empty entry, which parse and appendUsage skip. When two flags share a
// name, the one declared first wins, because the search begins at the front of the list.
void CommandLineParser::addOption (OptionParser* option)
{
    options.emplace_back (option);
}

void CommandLineParser::addArgumentElement (ArgumentParser* argument)
{
    arguments.emplace_back (argument);
}

void CommandLineParser::addFlag (const juce::String& propertyName, const juce::String& longName,
                                 char shortLetter)
{
    // FlagParser takes the long name before the property name, the reverse of this method. Both
    // are strings, so the compiler would not notice a swap.
    addOption (new FlagParser (false, shortLetter, longName, propertyName));
}

void CommandLineParser::addTerminalFlag (const juce::String& propertyName, const juce::String& longName,
                                         char shortLetter)
{
    addOption (new FlagParser (true, shortLetter, longName, propertyName));
}

void CommandLineParser::addArgument (const juce::String& name)
{
    addArgumentElement (new SingleArgumentParser (name));
}

void CommandLineParser::addOptionalArgument (const juce::String& name)
{
    // A missing argument adds no value at all, so the number of values shows whether it was given.
    addArgumentElement (new ArgumentListParser (0, 1, name));
}

void CommandLineParser::addArgumentList (const juce::String& name, int minimum, int maximum)
{
    addArgumentElement (new ArgumentListParser (minimum, maximum, name));
}

void CommandLineParser::addInputList (const juce::String& name, int minimum, int maximum)
{
    addArgumentElement (new InputListParser (minimum, maximum, name));
}

bool CommandLineParser::parse (const juce::StringArray& args, lube::Properties& optionsOut,
                               lube::Values& values) const
{
    const int count = args.size();
    int position = 1;

    // Without declared options "--" is an ordinary argument.
    if (!options.empty())
    {
        // The index moves at the end of the body. With flags h and v declared in that order and
        // "-v -h x" given, h fails on "-v", v matches, the search restarts, h matches "-h", and
        // neither matches "x", which ends the phase. It terminates because each restart requires
        // the position to have advanced.
        for (std::size_t i = 0; i < options.size();)
        {
            auto* option = options[i].get();
            if (option == nullptr)
            {
                ++i;
                continue;
            }

            int next = position;
            bool stop = false;

            if (!option->parse (args, next, stop, optionsOut))
                return false;

            // Returns before the argument phase, so a terminal help flag succeeds even when
            // required arguments are missing.
            if (stop)
                return true;

            const bool advanced = next > position;
            position = std::max (position, next);

            // Checked after each option tried, matched or not, so a leading "--" is found as well.
            // With "-- -v" the position moves past "--" and "-v" becomes a positional argument.
            if (position < count && args[position] == "--")
            {
                ++position;
                break;
            }

            // A matched option starts the examination of the declared options over, so that flags may
            // come in any order.
            i = advanced ? 0 : i + 1;
        }
    }

    // An argument that matched no option ends up here as ordinary text, even if it begins with a
    // dash.
    for (const auto& entry : arguments)
    {
        auto* argument = entry.get();
        if (argument == nullptr)
            continue;

        // Tests this element's own minimum only, not what later elements will need.
        if (count - position < argument->minimumCount())
            return false;

        int next = position;

        if (!argument->parse (args, next, values))
            return false;

        position = std::max (position, next);
    }

    // Arguments left over after the last element do not make the parse fail.
    return true;
}

void CommandLineParser::appendUsage (juce::String& text) const
{
    for (const auto& entry : options)
    {
        if (auto* option = entry.get())
        {
            option->appendUsage (text);
            text << " ";
        }
    }

    text << "[ -- ] ";

    for (const auto& entry : arguments)
    {
        if (auto* argument = entry.get())
        {
            argument->appendUsage (text);
            text << " ";
        }
    }
}

void CommandLineParser::setInputStream (lube::Value& value, std::unique_ptr<juce::InputStream>& stream)
{
    // With get instead of release, both the pointer and the value would delete the stream.
    value.setInputStream (stream.release());
}

} // namespace program
