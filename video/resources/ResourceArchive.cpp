/*
 * Serves the tables of BuiltInResources to Ogre, rewriting scripts as they are opened. open reads
 * the stored bytes through readResource, then picks a step by the lower-cased ending: glsl and
 * hlsl sources go through expandIncludes, program scripts through unrollRouting, and other files
 * pass unchanged. The listing methods walk the table names and report stored sizes, so nothing is
 * expanded until a file is opened. The archive itself keeps no resource data, and each lookup sees
 * the tables installed at that time.
 */
#include "video/resources/ResourceArchive.h"

#include "video/resources/BuiltInResources.h"

#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreStringConverter.h>

#include <juce_core/juce_core.h>

#include <ctime>
#include <set>

namespace video
{

namespace
{

    constexpr const char* kIncludeStart = "#pragma include(";
    // The end mark includes CR LF, so a directive on a line that ends in a bare LF is not closed
    // there.
    constexpr const char* kIncludeEnd = ");\r\n";
    constexpr const char* kUnroll = "#pragma unrollRouting";
    constexpr int kMaxIncludeDepth = 16;

    std::string unquoted (std::string name)
    {
        auto text = juce::String::fromUTF8 (name.c_str()).trim();
        // Single quotes are taken off before double ones, one pair of each at most; the length
        // check keeps a lone quote from counting as both ends.
        for (const auto* quote : {"'", "\""})
            if (text.length() >= 2 && text.startsWith (quote) && text.endsWith (quote))
                text = text.substring (1, text.length() - 1);
        return text.toStdString();
    }

    void replaceAll (std::string& text, const std::string& what, const std::string& with)
    {
        // The search resumes behind the inserted text, so a replacement that contains the pattern
        // is not replaced again.
        for (auto at = text.find (what); at != std::string::npos; at = text.find (what, at + with.size()))
            text.replace (at, what.size(), with);
    }

    // Expands the includes of text; names already being expanded, or a depth over the limit, give nothing, so
    // a source that includes itself cannot grow for ever.
    std::string expand (const std::string& text, std::set<std::string>& open, int depth)
    {
        std::string result;
        size_t from = 0;
        for (;;)
        {
            const auto start = text.find (kIncludeStart, from);
            if (start == std::string::npos)
                break;
            const auto nameStart = start + std::char_traits<char>::length (kIncludeStart);
            const auto end = text.find (kIncludeEnd, nameStart);
            if (end == std::string::npos)
            {
                juce::Logger::writeToLog (
                    "Shader include without its \");\" line end: the rest is served as is");
                break;
            }
            result.append (text, from, start - from);
            const auto name = unquoted (text.substr (nameStart, end - nameStart));
            if (depth >= kMaxIncludeDepth || open.count (name) != 0)
                juce::Logger::writeToLog ("Shader include \"" + juce::String (name) +
                                          "\" repeats inside itself or nests too deep: left out");
            else
            {
                // The name is open only while its own text is expanded: the same file may be
                // included twice side by side, but not inside itself.
                open.insert (name);
                // The name must match the table exactly, as "/" is not turned into "\" here.
                result += expand (BuiltInResources::getText (name), open, depth + 1);
                open.erase (name);
            }
            from = end + std::char_traits<char>::length (kIncludeEnd);
        }
        result.append (text, from, std::string::npos);
        return result;
    }

    char letter (int value)
    {
        return value < 0 ? 'L' : (value == 0 ? 'T' : 'R');
    }

    std::string endingOf (const std::string& name)
    {
        return juce::String (name).toLowerCase().toStdString();
    }

    bool endsWith (const std::string& text, const char* ending)
    {
        const auto n = std::char_traits<char>::length (ending);
        return text.size() >= n && text.compare (text.size() - n, n, ending) == 0;
    }

} // namespace

ResourceArchive::ResourceArchive (const Ogre::String& name) : Ogre::Archive (name, kType)
{
    mReadOnly = true;
}

std::string ResourceArchive::readResource (const std::string& filename)
{
    auto name = filename;
    // The tables separate folders with a backslash, so "a/b.glsl" is looked up as "a\b.glsl".
    std::replace (name.begin(), name.end(), '/', '\\');
    auto bytes = BuiltInResources::getText (name);
    // An empty text resource counts as absent and falls through to the images.
    return bytes.empty() ? BuiltInResources::getImage (name) : bytes;
}

std::string ResourceArchive::expandIncludes (const std::string& text, const std::string& ownName)
{
    std::set<std::string> open;
    if (!ownName.empty())
        open.insert (ownName);
    return expand (text, open, 0);
}

std::string ResourceArchive::unrollRouting (const std::string& text)
{
    const auto at = text.find (kUnroll);
    if (at == std::string::npos)
        return text;
    // Text ahead of the mark is dropped; what follows it is repeated.
    const auto routingTemplate = text.substr (at + std::char_traits<char>::length (kUnroll));
    std::string result;
    // Two choices for each of four routes give 16 blocks. The first has a = -1, b = 1, c = -1, d =
    // 1, which makes the name "_AL_CL_BR_DR" and the description
    // "routeA=0,routeC=0,routeB=2,routeD=2", where 1 is added to each value.
    for (const int a : {-1, 0})
        for (const int b : {1, 0})
            for (const int c : {-1, 0})
                for (const int d : {1, 0})
                {
                    const auto name = std::string ("_A") + letter (a) + "_C" + letter (c) + "_B" +
                                      letter (b) + "_D" + letter (d);
                    const auto description =
                        "routeA=" + std::to_string (a + 1) + ",routeC=" + std::to_string (c + 1) +
                        ",routeB=" + std::to_string (b + 1) + ",routeD=" + std::to_string (d + 1);
                    auto block = routingTemplate;
                    replaceAll (block, "%ROUTINGNAME%", name);
                    replaceAll (block, "%ROUTINGDESCRIPTION%", description);
                    // The block follows the description directly, so the line break that comes
                    // after the mark in the script is what ends this comment line.
                    result += "\n//*****************************************************\n//" + name +
                              "\n//" + description + block;
                }
    return result;
}

Ogre::DataStreamPtr ResourceArchive::open (const Ogre::String& filename, bool) const
{
    auto bytes = readResource (filename);
    const auto ending = endingOf (filename);
    if (endsWith (ending, "glsl") || endsWith (ending, "hlsl"))
    {
        // Brought to the tables' separators so that a source including itself by its table name is
        // caught at the first level.
        auto ownName = filename;
        std::replace (ownName.begin(), ownName.end(), '/', '\\');
        bytes = expandIncludes (bytes, ownName);
    }
    else if (endsWith (ending, "program"))
        bytes = unrollRouting (bytes);
    // The stream owns its buffer and frees it on closing; an absent file gives an empty stream,
    // not null.
    auto stream = std::make_shared<Ogre::MemoryDataStream> (filename, bytes.size(), true);
    if (!bytes.empty())
        std::memcpy (stream->getPtr(), bytes.data(), bytes.size());
    return stream;
}

Ogre::StringVectorPtr ResourceArchive::list (bool, bool) const
{
    auto names = std::make_shared<Ogre::StringVector>();
    for (auto& name : BuiltInResources::getTextNames())
        names->push_back (name);
    for (auto& name : BuiltInResources::getImageNames())
        names->push_back (name);
    return names;
}

Ogre::FileInfoListPtr ResourceArchive::listFileInfo (bool, bool) const
{
    return std::make_shared<Ogre::FileInfoList>();
}

Ogre::StringVectorPtr ResourceArchive::find (const Ogre::String&, bool, bool) const
{
    return list();
}

bool ResourceArchive::exists (const Ogre::String& filename) const
{
    return !readResource (filename).empty();
}

time_t ResourceArchive::getModifiedTime (const Ogre::String&) const
{
    // The tables hold no dates, so the answer moves on with the clock.
    return std::time (nullptr);
}

Ogre::FileInfoListPtr ResourceArchive::findFileInfo (const Ogre::String& pattern, bool, bool) const
{
    auto infos = std::make_shared<Ogre::FileInfoList>();
    const auto names = list();
    for (const auto& name : *names)
    {
        if (!juce::String (name).matchesWildcard (juce::String (pattern), true))
            continue;
        const auto size = readResource (name).size();
        // Both sizes are those of the stored bytes; a source with includes can come out of open
        // longer.
        infos->push_back ({this, name, "", "", size, size});
    }
    return infos;
}

} // namespace video
