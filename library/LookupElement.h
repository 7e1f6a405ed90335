#pragma once

#include "library/CollectionGenericElement.h"
#include "library/SqlStatement.h"

namespace samples
{

/** A row of a lookup table: its name, read from the row and never written back. The lookup tables'
    row classes derive from it and add their schema hooks. */
class LookupElement : public CollectionGenericElement
{
public:
    /** Follows the handle (may be null) and loads the name at once. */
    explicit LookupElement (Database::DatabaseItem::Ptr item);

    /** Flushes a pending save (which writes nothing). */
    ~LookupElement() override;

    /** name = the column "name"; empty when absent. */
    void loadFromRow() override;

    /** The row's name. */
    juce::String name;

    /** "CREATE TABLE " + table + " (" + the pieces + ");". */
    static juce::String makeCreateStatement (const juce::String& table, const juce::StringArray& pieces);

    /** The built-in row's insert: "insert into " + table + " (id,name) VALUES (?, ?)" with ";" or not,
        binding the id and the name. */
    static SqlStatement makeRowStatement (const juce::String& table, int id, const juce::String& name,
                                          bool withSemicolon);

    /** makeRowStatement for each name, the ids counting up from firstId. */
    static SqlStatements makeRowStatements (const juce::String& table, int firstId,
                                            const juce::StringArray& names, bool withSemicolon);

    /** The common creation pieces: the id and a unique name. */
    static juce::StringArray commonPieces();

    /** The one column the lookup rows are read by. */
    static constexpr auto columns()
    {
        return std::tuple{column ("name", &LookupElement::name, {.readOnly = true})};
    }
};

} // namespace samples
