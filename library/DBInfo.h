#pragma once

#include "library/CollectionGenericElement.h"
#include "library/SqlStatement.h"

namespace samples
{

/** The single row 1 of the table "DBInfo", describing the library file: the version of the program that
    made it, its schema version, its creation time and the pack loaded last. */
class DBInfo : public CollectionGenericElement
{
public:
    /** Follows the handle and loads it at once. */
    explicit DBInfo (Database::DatabaseItem::Ptr item);

    /** Writes a pending save first. */
    ~DBInfo() override;

    /** Reads the members; a value the row does not carry loads as 0 or empty. */
    void loadFromRow() override;

    /** Writes every member to the row. */
    bool saveToRow() override;

    /** The program version text that created the library. */
    const juce::String& getAppVersion() const noexcept { return appVersion; }
    /** Sets it; with save the deferred save restarts. */
    void setAppVersion (const juce::String& value, bool save)
    {
        setColumn<&DBInfo::appVersion> (value, save);
    }
    /** The schema version. */
    int getSchemaVersion() const noexcept { return schemaVersion; }
    /** Sets it; with save the deferred save restarts. */
    void setSchemaVersion (int value, bool save) { setColumn<&DBInfo::schemaVersion> (value, save); }
    /** The creation time in milliseconds since 1970. */
    juce::int64 getCreationTime() const noexcept { return creationTime; }
    /** Sets it; with save the deferred save restarts. */
    void setCreationTime (juce::int64 value, bool save) { setColumn<&DBInfo::creationTime> (value, save); }
    /** The pack loaded last, -1 for none. */
    juce::int64 getLastLoadedPackId() const noexcept { return lastLoadedPackId; }
    /** Sets it; with save the deferred save restarts. */
    void setLastLoadedPackId (juce::int64 value, bool save)
    {
        setColumn<&DBInfo::lastLoadedPackId> (value, save);
    }

    /** The table's name. */
    static const juce::String& getTableName();
    /** The table's CREATE TABLE statement. */
    static const juce::String& getCreateStatement();
    /** The row 1 of a new library: this program's version, the current schema version and time. */
    static SqlStatements getDefaultRowsStatement();
    /** The schema version's update unless the old version is the current one. */
    static SqlStatements getUpgradeStatements (int oldVersion);
    /** None. */
    static SqlStatements getLateUpgradeStatements (int) { return {}; }

private:
    juce::String appVersion;
    int schemaVersion = 0;
    juce::int64 creationTime = 0;
    juce::int64 lastLoadedPackId = 0;

public:
    /** The columns of "DBInfo" in their written order (never id). */
    static constexpr auto columns()
    {
        return std::tuple{column ("appVersion", &DBInfo::appVersion),
                          column ("schemaVersion", &DBInfo::schemaVersion),
                          column ("creationTime", &DBInfo::creationTime),
                          column ("lastLoadedPackId", &DBInfo::lastLoadedPackId)};
    }
};

} // namespace samples
