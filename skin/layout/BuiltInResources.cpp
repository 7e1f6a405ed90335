/*
 * Compiles a manifest, a page layout and three icons into the program as text and hands them out
 * in two ways. getNamedResource looks a name up in a table and returns the text with its size,
 * while the constants in BuiltInResources give the icons without a search. Both point at the same
 * static arrays, so callers get borrowed memory that lasts for the whole run and must not be
 * freed. Nothing here changes after start-up, so no lock is needed.
 */
#include "skin/layout/BuiltInResources.h"

namespace maquillage
{
namespace
{
    // The texts are padded with blanks to the sizes the resource table has always announced.
    const char manifest[] =
        R"resource(<manifest><name>Maquillage</name><description>Maquillage</description><version>1.0</version>               </manifest>
)resource";

    // The XML declaration follows the opening parenthesis directly, since XML allows nothing
    // before it, not even a line break. The blanks before the closing tag count towards the size:
    // a character added to the markup needs one blank fewer for the size to stay the same.
    const char application[] = R"resource(<?xml version="1.0" encoding="UTF-8"?>
<application>
  <head>
    <style>
      <body width="850px" height="700px" background-color="ff000000"/>
      <toolbar yPositionning="top" width="100%" height="40px"/>
      <panelContainer yPositionning="top" width="100%" height="auto"/>
      <leftPanel xPositionning="left" height="100%" width="30%"/>
      <rightPanel xPositionning="left" height="100%" width="auto"/>
      <toolbarButton xPositionning="left" width="auto" height="100%"/>
    </style>
  </head>
  <body class="body">
    <block class="toolbar">
      <button id="reloadLayoutAndStyle" class="toolbarButton">Reload Layout and style</button>
      <button id="reloadLayout" class="toolbarButton">Reload Layout</button>
      <button id="reloadStyle" class="toolbarButton">Reload style</button>
    </block>
    <block class="panelContainer">
      <block id="leftPanel" class="leftPanel">ye</block>
      <block id="rightPanel" class="rightPanel">ye</block>
    </block>
  </body>
                                                                                                                                                                                                               </application>
)resource";

    // The group sets no fill and a light stroke for all its shapes; the ellipse and the circle
    // override the fill, and the last path overrides the stroke so that the dark line shows on the
    // light body. That path must stay last, because SVG paints in document order and the ellipse
    // would otherwise cover it.
    const char debuggerIcon[] = R"resource(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <g fill="none" stroke="#e0e0e0" stroke-width="6" stroke-linecap="round">
    <ellipse cx="50" cy="58" rx="20" ry="26" fill="#e0e0e0"/>
    <circle cx="50" cy="26" r="12" fill="#e0e0e0"/>
    <path d="M30 50 L12 42 M30 62 L10 62 M32 74 L14 84"/>
    <path d="M70 50 L88 42 M70 62 L90 62 M68 74 L86 84"/>
    <path d="M42 16 L34 6 M58 16 L66 6"/>
    <path d="M50 36 L50 82" stroke="#303030" stroke-width="3"/>
  </g>
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                         </svg>
)resource";

    // The ring's radius of 40 and half its stroke of 8 reach 44 from the centre, so it spans 6 to
    // 94 and fits the 100-unit view box. The cross ends about 32 from the centre, round caps
    // included, inside the ring's inner edge at 36.
    const char clearIcon[] = R"resource(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <circle cx="50" cy="50" r="40" fill="none" stroke="#e0e0e0" stroke-width="8"/>
  <path d="M30 30 L70 70 M70 30 L30 70" stroke="#e0e0e0" stroke-width="8" stroke-linecap="round"/>
                                                                                                                                                                                                                                                                         </svg>
)resource";

    // Unlike the other two icons, this one is drawn in a 72-unit box. The arc runs clockwise the
    // long way round a centre near 36, 36 and leaves a gap at the upper right, where the triangle
    // forms the arrow head.
    const char reloadIcon[] = R"resource(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 72 72">
  <path d="M58 36 A22 22 0 1 1 51 20" fill="none" stroke="#e0e0e0" stroke-width="6" stroke-linecap="round"/>
  <path d="M44 10 L58 18 L46 30 Z" fill="#e0e0e0"/>
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                         </svg>
)resource";

    // One row of the lookup table; it borrows both texts and owns nothing.
    struct Resource
    {
        const char* name;
        const char* data;
        // In bytes, without the terminating null.
        int size;
    };

    // The sizes come from sizeof on the arrays themselves, so they follow any edit of the texts:
    // ten characters make an array of eleven bytes and a size of 10. On a pointer, sizeof would
    // give the pointer's size instead.
    const Resource resources[] = {
        {"manifest.xml", manifest, (int)sizeof (manifest) - 1},
        {"application.xml", application, (int)sizeof (application) - 1},
        {"debugger_icon.svg", debuggerIcon, (int)sizeof (debuggerIcon) - 1},
        {"clear_icon.svg", clearIcon, (int)sizeof (clearIcon) - 1},
        {"reload_icon.svg", reloadIcon, (int)sizeof (reloadIcon) - 1},
    };

    // Two different names can share a hash, so an equal result does not prove an equal name.
    int hashOf (const char* name)
    {
        return juce::String (juce::CharPointer_UTF8 (name)).hashCode();
    }
} // namespace

const char* getNamedResource (const char* name, int& size)
{
    // Set before the first return, so that every failed lookup leaves 0 and not the caller's old
    // value.
    size = 0;

    if (name == nullptr)
        return nullptr;

    const auto hash = hashOf (name);

    // The hash only narrows the search: the name must match too.
    for (auto& resource : resources)
    {
        // strcmp runs only when the hashes agree.
        if (hashOf (resource.name) == hash && std::strcmp (resource.name, name) == 0)
        {
            size = resource.size;
            return resource.data;
        }
    }

    return nullptr;
}

namespace BuiltInResources
{
    // A const at namespace scope is private to its source file unless declared extern before; the
    // header's declarations, included above, are what make these six visible to others.
    const char* const debuggerIconSvg = debuggerIcon;
    // Taken from the array, not from the pointer above, whose sizeof has nothing to do with the
    // text's length.
    const int debuggerIconSvgSize = (int)sizeof (debuggerIcon) - 1;
    const char* const clearIconSvg = clearIcon;
    const int clearIconSvgSize = (int)sizeof (clearIcon) - 1;
    const char* const reloadIconSvg = reloadIcon;
    const int reloadIconSvgSize = (int)sizeof (reloadIcon) - 1;
} // namespace BuiltInResources

} // namespace maquillage
