/*
 * Supplies the schema and first rows of the effect table and translates effect names to and from
 * archive names through one ordered list of pairs. Both translations scan the list from the top
 * and stop at the first match, so its order decides the answer and a round trip can lose the name:
 * "Crush" becomes "Delay", which reads back as "Delay".
 */
#include "library/Effect.h"

#include "library/LibraryEnvironment.h"

#include <utility>

namespace samples
{

namespace
{
    struct NamePair
    {
        const char* legacy;
        const char* current;
    };

    // The rows from "Filter" down matter only to fromLegacyName, since each current name in them
    // already appears higher up. A pair placed above another with the same name takes over its
    // answer.
    constexpr NamePair namePairs[] = {
        {"Delay", "Delay"},
        {"Delay", "Low Phaser"},
        {"Flanger", "Flangus"},
        {"Delay", "Jet-Up"},
        {"Delay", "Metalizer"},
        {"Delay", "Basic Slicer"},
        {"Delay", "Fast Gate"},
        {"Delay", "Crush"},
        {"Whoosh", "Bliss"},
        {"Delay", "Low-Pass"},
        {"Delay", "Hi-Pass"},
        {"Delay", "Infinite Delay"},
        {"Delay", "Big Bright Hall"},
        {"Delay", "Freezer"},
        {"Delay", "Reactor"},
        {"Filter", "Infinite Delay"},
        {"Reverb", "Infinite Delay"},
        {"Ping Pong Delay", "Infinite Delay"},
        {"Infinite Delay", "Infinite Delay"},
        {"Low Phaser", "Low Phaser"},
        {"Flangus", "Flangus"},
        {"Jet-Up", "Jet-Up"},
        {"Metalizer", "Metalizer"},
        {"Basic Slicer", "Basic Slicer"},
        {"Fast Gate", "Fast Gate"},
        {"Crush", "Crush"},
        {"Bliss", "Bliss"},
        {"Low-Pass", "Low-Pass"},
        {"Hi-Pass", "Hi-Pass"},
        {"Infinite Delay", "Infinite Delay"},
        {"Big Bright Hall", "Big Bright Hall"},
        {"Freezer", "Freezer"},
        {"Reactor", "Reactor"},
    };
} // namespace

Effect::Effect (Database::DatabaseItem::Ptr handle) : LookupElement (handle) {}

juce::String Effect::toLegacyName (const juce::String& currentName)
{
    for (const auto& pair : namePairs)
        if (currentName.isNotEmpty() && currentName.equalsIgnoreCase (pair.current))
            return pair.legacy;
    return "Delay";
}

juce::String Effect::fromLegacyName (const juce::String& legacyName)
{
    if (legacyName.isEmpty())
        return "Delay";
    // Case counts here: "Flanger" gives "Flangus", while "flanger" matches no pair and ends in the
    // empty result.
    for (const auto& pair : namePairs)
        if (legacyName == pair.legacy)
            return pair.current;
    return {};
}

const juce::String& Effect::getTableName()
{
    static const juce::String name ("effects");
    return name;
}

const juce::String& Effect::getCreateStatement()
{
    static const juce::String statement = makeCreateStatement (getTableName(), commonPieces());
    return statement;
}

SqlStatements Effect::getDefaultRowsStatement()
{
    SqlStatements statements{
        {"insert into " + getTableName() + " (id,name) VALUES (0, ?)", {juce::var (juce::String())}}};
    const auto names = LibraryEnvironment::getEffectNames();
    // Ids are the list position plus one, leaving 0 to the row above; a repeated name would break
    // the column's UNIQUE rule.
    for (int i = 0; i < names.size(); ++i)
        statements.push_back (
            {"insert into " + getTableName() + " (id,name) VALUES (?, ?)", {i + 1, names[i]}});
    return statements;
}

} // namespace samples
