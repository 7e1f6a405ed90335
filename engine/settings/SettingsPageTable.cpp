/*
 * Holds the names and icons of the preference pages as compile-time data and hands them out as one
 * span. Each icon is an SVG document in a character array, which page() pairs with a name and a
 * length, so nothing is allocated or measured at run time. SettingsPanel walks the entries in
 * order to make its buttons and asks for the first entry's page at start, so moving an entry
 * changes both.
 */
#include "engine/settings/SettingsPanel.h"

namespace torvane_engine
{

namespace
{
    // The pages' icons: 32 by 32 line drawings in the buttons' light grey.
    constexpr char kGeneralIcon[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<g fill="none" stroke="#d3d3d3" stroke-width="2" stroke-linecap="round">
<circle cx="16" cy="16" r="5"/>
<path d="M16 3v5M16 24v5M3 16h5M24 16h5M6.8 6.8l3.5 3.5M21.7 21.7l3.5 3.5M6.8 25.2l3.5-3.5M21.7 10.3l3.5-3.5"/>
</g></svg>)svg";

    constexpr char kAudioIcon[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<g fill="none" stroke="#d3d3d3" stroke-width="2" stroke-linejoin="round">
<path d="M5 12h5l7-6v20l-7-6H5z"/>
<path d="M21 11a6 6 0 0 1 0 10M24 7a11 11 0 0 1 0 18" stroke-linecap="round"/>
</g></svg>)svg";

    constexpr char kAutopilotIcon[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<g fill="#d3d3d3">
<rect x="4" y="4" width="10" height="10" rx="2"/><rect x="18" y="4" width="10" height="10" rx="2" opacity="0.4"/>
<rect x="4" y="18" width="10" height="10" rx="2" opacity="0.4"/><rect x="18" y="18" width="10" height="10" rx="2"/>
</g></svg>)svg";

    constexpr char kRecordingIcon[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<circle cx="16" cy="16" r="12" fill="none" stroke="#d3d3d3" stroke-width="2"/>
<circle cx="16" cy="16" r="7" fill="#d3d3d3"/>
</svg>)svg";

    constexpr char kKeyboardIcon[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="2" y="8" width="28" height="16" rx="2" fill="none" stroke="#d3d3d3" stroke-width="2"/>
<g fill="#d3d3d3">
<rect x="6" y="12" width="3" height="3"/><rect x="11" y="12" width="3" height="3"/><rect x="16" y="12" width="3" height="3"/>
<rect x="21" y="12" width="3" height="3"/><rect x="9" y="18" width="14" height="3"/>
</g></svg>)svg";

    constexpr char kMidiIcon[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<circle cx="16" cy="16" r="13" fill="none" stroke="#d3d3d3" stroke-width="2"/>
<g fill="#d3d3d3">
<circle cx="9" cy="16" r="2"/><circle cx="23" cy="16" r="2"/><circle cx="11" cy="10.5" r="2"/>
<circle cx="21" cy="10.5" r="2"/><circle cx="16" cy="8.5" r="2"/><rect x="13" y="24" width="6" height="3"/>
</g></svg>)svg";

    constexpr char kVideoIcon[] =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
<rect x="3" y="9" width="19" height="14" rx="2" fill="none" stroke="#d3d3d3" stroke-width="2"/>
<path d="M22 14l7-4v12l-7-4z" fill="#d3d3d3"/>
</svg>)svg";

    // Takes the icon as a reference to an array because only the array type carries the length; a
    // plain pointer would have lost it.
    template <size_t size>
    constexpr SettingsPanel::PageEntry page (const char* name, const char (&icon)[size])
    {
        // The array of a string literal ends with a null that is not part of the document: 200
        // characters make an array of 201 and an iconSize of 200.
        return {name, icon, static_cast<int> (size - 1)};
    }

    // The names are keys, not just captions: the panel uses them to find the settings groups, to
    // name the buttons and as the text to translate. A name changed here alone makes the panel
    // look for a group of the new name.
    constexpr SettingsPanel::PageEntry kPages[] = {
        page ("General", kGeneralIcon),     page ("Audio", kAudioIcon),
        page ("Autopilot", kAutopilotIcon), page ("Recording", kRecordingIcon),
        page ("Keyboard", kKeyboardIcon),   page ("Midi", kMidiIcon),
        page ("Video", kVideoIcon),
    };
} // namespace

std::span<const SettingsPanel::PageEntry> SettingsPanel::getPageTable()
{
    // The span points into an array with static storage, so a caller may keep it as long as the
    // program runs, as the panel does.
    return kPages;
}

} // namespace torvane_engine
