/*
 * Rasterises a title with JUCE into an Ogre texture and shows it on an overlay panel. A new text,
 * font, outline, colour or output size goes through render, which builds a fresh material and
 * texture and ends in layout; an opacity change needs layout alone. Per frame, update compares the
 * output size and then moves the overlay's scroll. The values live in the shared TitlerSettings
 * record rather than in the layer, so the setters write there first, and render, layout and scroll
 * read them back.
 */
#include "video/titler/TitlerTextLayer.h"

#include "video/titler/TitlerSettings.h"
#include "video/sources/VideoDriver.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayManager.h>
#include <OGRE/Overlay/OgrePanelOverlayElement.h>

#include <dlfcn.h>

namespace video
{

namespace
{

    constexpr const char* kTextGroup = "General";
    constexpr unsigned int kGlMaxTextureSize = 0x0D33;

    int horizontalFlags (int flags) noexcept
    {
        // Drops the vertical bits: the default 36 (4 + 32) gives 4, horizontally centred.
        return flags & (juce::Justification::left | juce::Justification::right |
                        juce::Justification::horizontallyCentred);
    }

    // One axis of the scroll: the text leaving one bound comes back at the other.
    float scrolled (float speed, float seconds, float current, float low, float high)
    {
        // A speed of 0.75 gives a step of 0.5 per second, so a frame of 0.02 s moves the axis by
        // 0.01.
        const auto step = speed * 2.0f - 1.0f;
        // A still axis gives 0 rather than its current place, which brings a stopped text back to
        // where layout put it.
        if (step == 0.0f)
            return 0.0f;
        auto x = step * seconds + current;
        // The overshoot is dropped: the text restarts exactly on the opposite bound.
        if (x < low)
            x = high;
        else if (x > high)
            x = low;
        return x;
    }

} // namespace

TitlerTextLayer::TitlerTextLayer (Ogre::OverlayManager* manager)
    : overlay (manager, TitlerOverlay::Kind::text)
{
}

TitlerTextLayer::~TitlerTextLayer()
{
    // The panel names the material, so the overlay is released before the material is removed.
    overlay.release();
    removeMaterial();
}

int TitlerTextLayer::getMaxTextureSize()
{
    // The GL library is the render system's, already loaded; asking it needs no link of our own.
    using GetIntegers = void (*) (unsigned int, int*);
    // The symbol is looked up once, on the first call. Without it, or when the query leaves the
    // size at 0, the fallback of 8192 applies.
    static const auto query = reinterpret_cast<GetIntegers> (::dlsym (RTLD_DEFAULT, "glGetIntegerv"));
    int size = 0;
    if (query != nullptr)
        query (kGlMaxTextureSize, &size);
    return size > 0 ? size : 8192;
}

void TitlerTextLayer::removeMaterial()
{
    // textureUnit points into the material without owning it, so it is cleared along with it;
    // layout tests it for null. The layer's own references go before the resources are removed by
    // name.
    textureUnit = nullptr;
    material.reset();
    texture.reset();
    TitlerOverlay::removeTextureAndMaterial (materialName);
}

void TitlerTextLayer::setText (const juce::String& newText)
{
    panelWidth = panelHeight = 1.0f;
    // The overlay must be held before render runs, which gives up when there is no panel.
    overlay.acquire (panelWidth, panelHeight, visible);
    text = newText;
    render();
}

void TitlerTextLayer::render()
{
    removeMaterial();
    content = false;
    if (overlay.getManager() == nullptr || overlay.getPanel() == nullptr)
        return;
    materialName = makeUniqueTextureName ("titlerText_" + text.substring (0, 128));
    const auto name = materialName.toStdString();
    material = Ogre::MaterialManager::getSingleton().create (name, kTextGroup);

    const auto& settings = TitlerSettings::get();
    // Heights up to 500 count whole, larger ones by half: 480 stays 480 and 1080 gives 540, so a
    // text scale of 0.5 makes the font 270 high on a 1080 output.
    const auto reference =
        static_cast<float> (referenceHeight <= 500 ? referenceHeight : referenceHeight / 2);
    fontHeight = settings.textScale * reference;
    const juce::Font font (settings.fontName, fontHeight, settings.fontStyle);
    // Thickness 1 at a font height of 540 gives a stroke 54 pixels wide; the image then grows by
    // 59.4, the stroke and a tenth of it.
    const auto outline = settings.outlineThickness / 10.0f * fontHeight;

    // A first pass with a wide line limit finds the text's size; the second pass needs that width
    // to align the lines within the image.
    juce::GlyphArrangement measure;
    measure.addJustifiedText (font, text, 0.0f, font.getAscent(), 10000.0f, juce::Justification::left);
    const auto bounds = measure.getBoundingBox (0, -1, true);
    const auto imageWidth = bounds.getWidth() + outline + outline / 10.0f;
    const auto imageHeight = bounds.getHeight() + outline + outline / 10.0f;
    const auto width = juce::roundToInt (imageWidth), height = juce::roundToInt (imageHeight);
    const auto largest = getMaxTextureSize();
    imageSize = {width, height};
    // A failed test leaves content false; a text scale of 0 fails it through the font height.
    if (width >= 1 && height >= 1 && width <= largest && height <= largest && fontHeight > 0.0f)
    {
        const auto flags = horizontalFlags (settings.textJustification);
        // Reduces the flags to a single bit: left wins over centred, centred over right, and no
        // bit at all means left.
        const auto lineFlags = (flags & juce::Justification::left) ? juce::Justification::left
                               : (flags & juce::Justification::horizontallyCentred)
                                   ? juce::Justification::horizontallyCentred
                               : (flags & juce::Justification::right) ? juce::Justification::right
                                                                      : juce::Justification::left;
        // Half the stroke lies outside the glyph's edge, so left and right lines move inwards by
        // that half to keep it from being cut at the image's side. Centred lines have the spare
        // width shared between both sides.
        const auto offset = lineFlags == juce::Justification::left    ? outline / 2.0f
                            : lineFlags == juce::Justification::right ? -outline / 2.0f
                                                                      : 0.0f;
        juce::GlyphArrangement glyphs;
        glyphs.addJustifiedText (font, text, offset, font.getAscent(), imageWidth,
                                 juce::Justification (lineFlags));
        juce::Path path;
        glyphs.createPath (path);

        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        {
            // The drawing context ends with this block, before the pixels are read.
            juce::Graphics g (image);
            if (outline > 0.0f)
            {
                // The stroke goes first so that the fill covers its inner half and the letters
                // keep their full shape.
                g.setColour (settings.outlineColour);
                g.strokePath (path, juce::PathStrokeType (outline));
            }
            g.setColour (settings.textColour);
            g.fillPath (path);
        }
        try
        {
            texture = Ogre::TextureManager::getSingleton().createManual (
                name, kTextGroup, Ogre::TEX_TYPE_2D, static_cast<Ogre::uint> (width),
                static_cast<Ogre::uint> (height), 1, 0, Ogre::PF_A8R8G8B8, Ogre::TU_STATIC_WRITE_ONLY);
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
            Ogre::PixelBox box (static_cast<Ogre::uint32> (width), static_cast<Ogre::uint32> (height), 1,
                                Ogre::PF_BYTE_BGRA, pixels.data);
            // Ogre counts the row pitch in pixels and JUCE its stride in bytes: 4800 bytes at 4
            // per pixel give 1200.
            box.rowPitch = static_cast<size_t> (pixels.lineStride / pixels.pixelStride);
            texture->getBuffer (0, 0)->blitFromMemory (box);
            // Set last, so an Ogre exception from the creation or the copy leaves the layer
            // without content.
            content = true;
        }
        catch (const Ogre::Exception& e)
        {
            juce::Logger::writeToLog ("video::TitlerTextLayer: the text cannot be shown: " +
                                      e.getDescription());
            texture.reset();
        }
    }
    // The floor under the font height prevents a division by zero at scale 0.
    const auto lines =
        static_cast<float> (juce::roundToInt (bounds.getHeight() / juce::jmax (1.0e-6f, fontHeight)));
    // An image of 1200 by 300 holding two lines becomes 8 wide and 2 high, in line heights, so its
    // proportions survive.
    relativeWidth = height > 0 ? static_cast<float> (width) / static_cast<float> (height) * lines : 1.0f;
    relativeHeight = lines;
    if (content)
    {
        textureUnit = TitlerOverlay::prepareMaterial (*material, materialName);
        // A visible layer whose text failed before shows again once it has pixels.
        overlay.show (visible);
    }
    else
    {
        overlay.show (false);
    }
    // removeMaterial took away the material the panel named before, so the panel gets the new name
    // even when there are no pixels.
    overlay.getPanel()->setMaterialName (name, kTextGroup);
    layout();
}

bool TitlerTextLayer::setVisible (bool flag)
{
    visible = flag;
    overlay.show (flag && content);
    changed = true;
    return isShown();
}

bool TitlerTextLayer::isShown() const
{
    return content && overlay.isShown();
}

// The scale counts twice: render takes the font height from it and layout the panel's size, so a
// larger title also gets more pixels.
void TitlerTextLayer::setTextScale (float value)
{
    TitlerSettings::get().textScale = value;
    render();
}

void TitlerTextLayer::setOutlineThickness (float value)
{
    TitlerSettings::get().outlineThickness = value;
    render();
}

void TitlerTextLayer::setJustification (int flags)
{
    TitlerSettings::get().textJustification = flags;
    render();
}

void TitlerTextLayer::setTextColour (const juce::String& hex)
{
    TitlerSettings::get().textColour = juce::Colour::fromString (hex);
    render();
}

void TitlerTextLayer::setOutlineColour (const juce::String& hex)
{
    TitlerSettings::get().outlineColour = juce::Colour::fromString (hex);
    render();
}

void TitlerTextLayer::setFontName (const juce::String& name)
{
    TitlerSettings::get().fontName = name;
    render();
}

void TitlerTextLayer::setFontStyle (int flags)
{
    TitlerSettings::get().fontStyle = flags;
    render();
}

// The texture unit applies the opacity, so the rasterised pixels can stay.
void TitlerTextLayer::setOpacity (float value)
{
    TitlerSettings::get().textOpacity = value;
    layout();
}

// No change flag is set here, since needsRedraw reads the speeds itself.
void TitlerTextLayer::setScrollSpeedX (float value)
{
    TitlerSettings::get().scrollSpeedX = value;
}

void TitlerTextLayer::setScrollSpeedY (float value)
{
    TitlerSettings::get().scrollSpeedY = value;
}

void TitlerTextLayer::layout()
{
    auto* manager = overlay.getManager();
    auto* panel = overlay.getPanel();
    if (manager == nullptr || panel == nullptr)
        return;
    const auto viewportWidth = manager->getViewportWidth(), viewportHeight = manager->getViewportHeight();
    // Also guards the division by the viewport's height below.
    if (viewportWidth == 0 || viewportHeight == 0)
        return;
    const auto& settings = TitlerSettings::get();
    // Multiplies the texture's alpha by the opacity. The unit is null when the last render gave no
    // pixels.
    if (textureUnit != nullptr)
        textureUnit->setAlphaOperation (Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL, 1.0f,
                                        settings.textOpacity);
    // A text 8 by 2 lines at scale 0.25 on a 1920 by 1080 viewport gets width 1.0 and height 0.25
    // * 1920 / 1080 = 0.444. As shares of the viewport that is 1920 by 480 pixels, still four to
    // one.
    panelWidth = relativeWidth * settings.textScale / 2.0f;
    panelHeight = relativeHeight * settings.textScale / 2.0f * static_cast<float> (viewportWidth) /
                  static_cast<float> (viewportHeight);
    panel->setDimensions (panelWidth, panelHeight);
    const auto flags = settings.textJustification;
    const auto place = TitlerOverlay::placeFor (flags, panelWidth, panelHeight);
    panel->setPosition (place.x, place.y);
    changed = true;
}

void TitlerTextLayer::update (int width, int height, float seconds)
{
    // The reference size starts at 100 by 100, so a text set before the first update is rasterised
    // small and then again here.
    if (width != referenceWidth || height != referenceHeight)
    {
        referenceWidth = width;
        referenceHeight = height;
        render();
    }
    auto& settings = TitlerSettings::get();
    const bool scrolling = settings.scrollSpeedX != 0.5f || settings.scrollSpeedY != 0.5f;
    // wasScrolling grants one more call after both speeds return to 0.5, in which scrolled sets
    // the axes to 0.
    if (scrolling || settings.wasScrolling)
        scroll (seconds);
    settings.wasScrolling = scrolling;
}

void TitlerTextLayer::scroll (float seconds)
{
    auto* shared = overlay.getOverlay();
    if (shared == nullptr)
        return;
    const auto& settings = TitlerSettings::get();
    const auto flags = settings.textJustification;
    // The bounds count the whole viewport as 2: a left panel 0.5 wide runs from -1, its own width,
    // to 2. Flags without a bit for an axis leave its range at 0 to 0, which holds that axis at 0
    // whatever its speed.
    float lowX = 0.0f, highX = 0.0f, lowY = 0.0f, highY = 0.0f;
    if (flags & 1)
        lowX = -2.0f * panelWidth, highX = 2.0f;
    else if (flags & 4)
        lowX = -1.0f - panelWidth, highX = 1.0f + panelWidth;
    else if (flags & 2)
        lowX = -2.0f, highX = 2.0f * panelWidth;
    // The signs turn on this axis: the top panel has its own height at the positive end, the
    // bottom panel at the negative one.
    if (flags & 8)
        lowY = -2.0f, highY = 2.0f * panelHeight;
    else if (flags & 32)
        lowY = -1.0f - panelHeight, highY = 1.0f + panelHeight;
    else if (flags & 16)
        lowY = -2.0f * panelHeight, highY = 2.0f;
    shared->setScroll (scrolled (settings.scrollSpeedX, seconds, shared->getScrollX(), lowX, highX),
                       scrolled (settings.scrollSpeedY, seconds, shared->getScrollY(), lowY, highY));
}

bool TitlerTextLayer::needsRedraw()
{
    // Reading the flag clears it, so a second call in the same frame no longer sees the change.
    if (std::exchange (changed, false))
        return true;
    const auto& settings = TitlerSettings::get();
    return visible && (settings.scrollSpeedX != 0.5f || settings.scrollSpeedY != 0.5f);
}

} // namespace video
