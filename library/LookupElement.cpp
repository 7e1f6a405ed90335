/*
 * Loads a lookup row's name through the column list and builds the table and insert statements
 * that derived row classes share.
 */
#include "library/LookupElement.h"

namespace samples
{

LookupElement::LookupElement (Database::DatabaseItem::Ptr handle) : CollectionGenericElement (handle)
{
    // Called in this body because name exists by now and virtual calls reach this class's
    // loadFromRow; from the base constructor they would not.
    attachToItem (handle);
}

LookupElement::~LookupElement()
{
    flushPendingSave();
}

void LookupElement::loadFromRow()
{
    loadColumns<LookupElement> (rowValues());
}

juce::String LookupElement::makeCreateStatement (const juce::String& table, const juce::StringArray& pieces)
{
    return "CREATE TABLE " + table + " (" + pieces.joinIntoString ({}) + ");";
}

SqlStatement LookupElement::makeRowStatement (const juce::String& table, int id, const juce::String& name,
                                              bool withSemicolon)
{
    return {"insert into " + table + " (id,name) VALUES (?, ?)" + (withSemicolon ? ";" : ""), {id, name}};
}

SqlStatements LookupElement::makeRowStatements (const juce::String& table, int firstId,
                                                const juce::StringArray& names, bool withSemicolon)
{
    SqlStatements statements;
    for (int i = 0; i < names.size(); ++i)
        statements.push_back (makeRowStatement (table, firstId + i, names[i], withSemicolon));
    return statements;
}

juce::StringArray LookupElement::commonPieces()
{
    // makeCreateStatement joins the pieces with no separator, so the id piece carries the comma; a
    // piece added after name needs one before it.
    return {"id integer PRIMARY KEY AUTOINCREMENT NOT NULL,", "name text NOT NULL UNIQUE"};
}

} // namespace samples
