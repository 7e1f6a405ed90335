/*
 * Builds a pack's product id from a prefix, the account's user name, the pack's name and a fresh
 * random UUID, so repeated calls with the same name still differ. The text is escaped before the
 * database checks it against existing ids, so the comparison is made on the escaped form.
 */
#include "engine/session/UserProductId.h"

#include "library/Database.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace torvane_engine
{

juce::String UserProductId::userFullName()
{
    // getpwuid_r: the plain call's result is shared by every thread.
    std::vector<char> buffer (16384);
    passwd entry{};
    passwd* found = nullptr;
    // An account that is not found also returns 0, with found left null, so both are tested.
    if (getpwuid_r (getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    {
        // Text without a comma is kept whole; "Studio User,Room 4" gives "Studio User".
        const auto fullName = juce::String::fromUTF8 (found->pw_gecos != nullptr ? found->pw_gecos : "")
                                  .upToFirstOccurrenceOf (",", false, false)
                                  .trim();
        if (fullName.isNotEmpty())
            return fullName;
        if (found->pw_name != nullptr)
            return juce::String::fromUTF8 (found->pw_name);
    }

    return juce::SystemStats::getLogonName();
}

juce::String UserProductId::makeCandidate (const juce::String& name, const juce::String& prefix,
                                           const juce::String& user, const juce::Uuid& uuid)
{
    const auto dashed = uuid.toDashedString().toLowerCase();
    return juce::URL::addEscapeChars (prefix + user + "." + name + "." + dashed, false, true);
}

juce::String UserProductId::makeUnique (const juce::String& name, const juce::String& prefix,
                                        samples::Database* database)
{
    const auto candidate = makeCandidate (name, prefix, userFullName(), juce::Uuid());
    return database != nullptr ? database->makeUniqueValue ("samplePacks", "productId", candidate)
                               : candidate;
}

} // namespace torvane_engine
