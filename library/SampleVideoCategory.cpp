/*
 * Supplies the SQL that creates, fills and upgrades the lookup table of video categories. The
 * built-in rows serve both a new library and an upgrade from a version that gets the whole table.
 */
#include "library/SampleVideoCategory.h"

namespace samples
{

SampleVideoCategory::SampleVideoCategory (Database::DatabaseItem::Ptr handle) : LookupElement (handle) {}

const juce::String& SampleVideoCategory::getTableName()
{
    static const juce::String name ("sampleVideoCategory");
    return name;
}

const juce::String& SampleVideoCategory::getCreateStatement()
{
    static const juce::String statement = makeCreateStatement (getTableName(), commonPieces());
    return statement;
}

SqlStatements SampleVideoCategory::getDefaultRowsStatement()
{
    // Ids count up from -1, so the order of the names fixes them: Video Input -1, None 0,
    // Background 1, and so on to Overlay 23. Add new names at the end.
    return makeRowStatements (getTableName(), -1,
                              {"Video Input", "None",      "Background", "Black&white", "Geometric",
                               "Tunnel",      "Particles", "Color",      "Fluid",       "Glow",
                               "Light",       "Dancer",    "Nature",     "Time",        "Travel",
                               "Music",       "Glam",      "Urban",      "Holidays",    "Technology",
                               "Tribal",      "Other",     "Mirror",     "Abstract",    "Overlay"},
                              true);
}

SqlStatements SampleVideoCategory::getUpgradeStatements (int oldVersion)
{
    // The full list already holds rows 21 to 23, so this case must return before the next one adds
    // them.
    if (oldVersion <= 3)
    {
        SqlStatements statements{{getCreateStatement(), {}}};
        for (auto& row : getDefaultRowsStatement())
            statements.push_back (row);
        return statements;
    }
    // Versions 4 to 10 get just Mirror 21, Abstract 22 and Overlay 23.
    if (oldVersion <= 10)
        return makeRowStatements (getTableName(), 21, {"Mirror", "Abstract", "Overlay"}, true);
    return {};
}

SqlStatements SampleVideoCategory::getLateUpgradeStatements (int oldVersion)
{
    juce::ignoreUnused (oldVersion);
    return {};
}

} // namespace samples
