/*
 * Keeps the store's pictures as SVG text and turns them into drawables on request. getNamedImage
 * looks a name up in a fixed table and returns the raw text. createDrawable goes through a
 * singleton cache, which parses a picture at its first use, and gives the caller a copy of its
 * own.
 */
#include "librarywindows/StoreImages.h"

#include <map>

namespace torvane_engine
{

namespace
{
    // The background rectangle fills the whole view box and so fixes the proportions at 1136:176.
    // Scaled to a width of 600, the picture is about 93 high.
    const char kSoundPackHeader[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1136" height="176" viewBox="0 0 1136 176">
  <rect width="1136" height="176" fill="#FE3824"/>
  <g fill="none" stroke="#FFFFFF" stroke-opacity="0.18" stroke-width="3">
    <path d="M4 120 C 90 60 160 160 250 100 S 420 40 520 110 S 700 170 800 90 S 980 30 1132 100"/>
    <path d="M4 140 C 110 90 170 160 270 120 S 440 70 540 130 S 720 160 820 110 S 1000 60 1132 124"/>
  </g>
  <g fill="#FFFFFF" fill-opacity="0.12">
    <rect x="60" y="70" width="10" height="60"/><rect x="80" y="50" width="10" height="80"/>
    <rect x="100" y="84" width="10" height="46"/><rect x="1026" y="62" width="10" height="68"/>
    <rect x="1046" y="40" width="10" height="90"/><rect x="1066" y="76" width="10" height="54"/>
  </g>
</svg>)svg";

    // The two triangles have the background's orange, so they look cut out of the pale panels
    // beneath them.
    const char kVideoPackHeader[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1136" height="176" viewBox="0 0 1136 176">
  <rect width="1136" height="176" fill="#FF8D00"/>
  <g fill="#FFFFFF" fill-opacity="0.14">
    <rect x="48" y="48" width="120" height="80" rx="8"/>
    <rect x="968" y="48" width="120" height="80" rx="8"/>
  </g>
  <g fill="#FF8D00">
    <path d="M96 70 L126 88 L96 106 Z"/>
    <path d="M1016 70 L1046 88 L1016 106 Z"/>
  </g>
  <g fill="none" stroke="#FFFFFF" stroke-opacity="0.16" stroke-width="3">
    <path d="M200 30 H936 M200 146 H936"/>
  </g>
</svg>)svg";

    const char kPlay[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="32" viewBox="0 0 28 32">
  <path d="M2 1.5 L26.5 16 L2 30.5 Z" fill="#FFFFFF"/>
</svg>)svg";

    const char kStop[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="28" height="28" viewBox="0 0 28 28">
  <rect x="1" y="1" width="26" height="26" rx="2" fill="#0076FF"/>
</svg>)svg";

    // With the even-odd rule the inner outline becomes a hole, which leaves the body as a frame.
    // The default fill rule could paint it solid if the outlines ran the same way round.
    const char kTempo[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="34" viewBox="0 0 26 34">
  <path d="M8 1 H18 L25 33 H1 Z M9.6 3 L3.6 31 H22.4 L16.4 3 Z" fill="#8C8C8C" fill-rule="evenodd"/>
  <path d="M12 24 L19 7 L21 8 L14.2 24.6 Z" fill="#8C8C8C"/>
  <circle cx="13" cy="25" r="2.6" fill="#8C8C8C"/>
</svg>)svg";

    // Stroked without a fill: the curves are open, and a fill would close them into blobs.
    const char kTrebleKey[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="11" height="28" viewBox="0 0 11 28">
  <path d="M6 1 C9 3 9 8 5.4 11 C2.4 13.5 1 15.5 1.4 18.4 C1.9 21.6 5 23 7.4 22 C9.8 21 10 17.6 7.6 16.6
           C5.6 15.8 3.8 17.2 4.2 19 M6 1 C4.6 3.6 4.8 6 5.6 9 L7.4 24.4 C7.7 26.6 6.2 27.4 4.8 27
           C3.6 26.6 3.4 25 4.6 24.6" fill="none" stroke="#8C8C8C" stroke-width="1.4"
        stroke-linecap="round" stroke-linejoin="round"/>
</svg>)svg";

    struct NamedImage
    {
        const char* name;
        const char* data;
        // Length of the text in bytes, without the terminating zero.
        int size;
    };

    // sizeof counts the terminating zero, hence the - 1: a text of 5 characters occupies 6 bytes.
    // This works because the pictures are declared as arrays; for a `const char*` it would give
    // the size of a pointer.
    constexpr NamedImage kImages[] = {
        {"store_soundpack_header", kSoundPackHeader, static_cast<int> (sizeof (kSoundPackHeader) - 1)},
        {"store_videopack_header", kVideoPackHeader, static_cast<int> (sizeof (kVideoPackHeader) - 1)},
        {"store_play", kPlay, static_cast<int> (sizeof (kPlay) - 1)},
        {"store_stop", kStop, static_cast<int> (sizeof (kStop) - 1)},
        {"bpm_grey", kTempo, static_cast<int> (sizeof (kTempo) - 1)},
        {"samplename_treblekey_off", kTrebleKey, static_cast<int> (sizeof (kTrebleKey) - 1)},
    };
    /** Every row draws the same few pictures: each is parsed once and rows get copies. The drawings go
        with JUCE's shut-down, before the components' infrastructure does. */
    class ParsedStoreImages : public juce::DeletedAtShutdown
    {
    public:
        // Clears the singleton's pointer, which would otherwise still refer to the deleted object.
        ~ParsedStoreImages() override { clearSingletonInstance(); }

        // The result stays owned by the map, so callers copy it and must not delete it. Null means
        // an unknown name or a text that could not be parsed.
        juce::Drawable* find (const juce::String& name)
        {
            auto found = drawings.find (name);

            if (found == drawings.end())
            {
                int size = 0;
                const auto* data = StoreImages::getNamedImage (name, size);

                // Unknown names leave before anything is stored, so the map holds no more entries
                // than the table has names.
                if (data == nullptr)
                    return nullptr;

                const auto svg = juce::parseXML (juce::String::fromUTF8 (data, size));
                // A failed parse is stored as null too, so the text is not parsed again at every
                // request.
                found =
                    drawings.emplace (name, svg != nullptr ? juce::Drawable::createFromSVG (*svg) : nullptr)
                        .first;
            }

            return found->second.get();
        }

        // This variant creates the instance without a lock, so createDrawable must stay on one
        // thread.
        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ParsedStoreImages)

    private:
        std::map<juce::String, std::unique_ptr<juce::Drawable>> drawings;
    };

    JUCE_IMPLEMENT_SINGLETON (ParsedStoreImages)
} // namespace

namespace StoreImages
{
    // The match is exact, and `size` is written on both paths, so a caller never reads a stale
    // value.
    const char* getNamedImage (const juce::String& name, int& size)
    {
        for (const auto& image : kImages)
        {
            if (name == image.name)
            {
                size = image.size;
                return image.data;
            }
        }

        size = 0;
        return nullptr;
    }

    std::unique_ptr<juce::Drawable> createDrawable (const juce::String& name)
    {
        // A drawable is a component and can have only one parent, so handing out the cached one
        // would pull it from one row into another.
        auto* parsed = ParsedStoreImages::getInstance()->find (name);
        return parsed != nullptr ? parsed->createCopy() : nullptr;
    }
} // namespace StoreImages

} // namespace torvane_engine
