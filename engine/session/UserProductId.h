#pragma once

#include <juce_core/juce_core.h>

namespace samples
{
class Database;
}

namespace torvane_engine
{

/** Product ids of packs the user makes or copies: prefix, the user's full name, the pack's name and a new
    random UUID, escaped as a URL path part and made unique in the pack table. Any thread. */
struct UserProductId
{
    /** The logged-in user's full name (the first field of the account's GECOS text), else the login name. */
    static juce::String userFullName();

    /** prefix + user + "." + name + "." + uuid, escaped: letters, digits and ",$_-.*!'()" stay, every other
        byte of the UTF-8 text becomes "%" and two hexadecimal digits. */
    static juce::String makeCandidate (const juce::String& name, const juce::String& prefix,
                                       const juce::String& user, const juce::Uuid& uuid);

    /** A candidate for the current user and a new UUID, made unique in "productId" of the pack table (" (n)"
        appended); without a database the candidate itself. */
    static juce::String makeUnique (const juce::String& name, const juce::String& prefix,
                                    samples::Database* database);
};

} // namespace torvane_engine
