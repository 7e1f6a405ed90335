#pragma once

#include <juce_core/juce_core.h>

/** The built-in skin's resource table, generated at build time from the files of application/skin
    (cmake/EmbedSkinResources.cmake). Read through getSkinResource; constant data, any thread. */
namespace torvane_program::skin_resource_table
{

/** One resource: its bytes, constant data of the program that is never copied, and their number. */
struct Resource
{
    const char* data;
    int size;
};

/** A name's hash and the name's position in the list. */
struct HashEntry
{
    juce::uint32 hash;
    int index;
};

/** The number of resources. */
extern const int count;

/** The resource names, relative paths with "\" separators, in list order. */
extern const char* const names[];

/** The resources, in the order of the names. */
extern const Resource resources[];

/** One entry per name, sorted by hash; no two names share a hash. */
extern const HashEntry byHash[];

} // namespace torvane_program::skin_resource_table
