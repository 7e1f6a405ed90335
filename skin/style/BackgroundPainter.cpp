/*
 * Paints a component's background in layers: a colour or gradient, a bitmap, a vector drawing,
 * then an overlay colour. Applying a style copies the colours, loads pictures into four slots
 * (normal, active, over and active-over) and settles slicing and placement. The active and
 * mouse-over flags then pick a slot through a fallback chain that ends at the normal one.
 * Gradients are built ahead of painting from the colours and the size, and keyed copies of the
 * bitmaps are kept beside the originals. The button painter takes the same picture path with its
 * own style entries.
 */
#include "skin/style/BackgroundPainter.h"

#include "skin/layout/SkinSource.h"
#include "skin/style/LayoutComponentStyle.h"

#include <cmath>

namespace maquillage
{
namespace
{
    bool namesVectorPicture (const juce::String& name)
    {
        // "arrow.svg" and "icon?red" both count as vector names, "arrow.png" does not. The
        // comparison minds case, so "ARROW.SVG" is taken for a bitmap.
        return name.isNotEmpty() && (name.endsWith ("svg") || name.containsChar ('?'));
    }

    juce::Image loadNamed (SkinSource& source, const juce::String& name)
    {
        return name.isNotEmpty() ? source.loadImage (name, -1) : juce::Image();
    }

    std::unique_ptr<juce::Drawable> loadNamedDrawable (SkinSource& source, const juce::String& name)
    {
        return name.isNotEmpty() ? source.loadDrawable (name) : nullptr;
    }

    juce::Colour faded (const LayoutColor& colour, float opacity)
    {
        return colour.getColour().withMultipliedAlpha (opacity);
    }

    // Full-range JFIF chroma of a colour, on a 0..255 scale.
    std::pair<int, int> chromaOf (juce::Colour c)
    {
        // Brightness drops out, so light and dark shades of grey land close together near the
        // middle: black gives (128, 128). Pure green gives cb = 255 * (0.5 - 0.3313), rounded to
        // 43, and cr = 255 * (0.5 - 0.4187), rounded to 21.
        const auto r = c.getFloatRed(), g = c.getFloatGreen(), b = c.getFloatBlue();
        const auto cb = (int) std::lround (255.0 * (-0.1687 * r - 0.3313 * g + 0.5 * b + 0.5));
        const auto cr = (int) std::lround (255.0 * (0.5 * r - 0.4187 * g - 0.0813 * b + 0.5));
        return {cb, cr};
    }

    // Without doNotResize a picture is scaled to fit the area with its proportions kept; the two
    // own-size placements leave it unscaled.
    constexpr int kCentred = juce::RectanglePlacement::centred;
    constexpr int kCentredAtOwnSize = juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize;
    constexpr int kTopLeftAtOwnSize = juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop
                                      | juce::RectanglePlacement::doNotResize;
} // namespace

// The order matters. setImages can reset both slicing and placement, so the map, repeat and
// alignment come after it, and the map also needs the loaded picture's size. Placement is then
// settled from weakest to strongest: repeat, then alignment or the centred fit of a drawing, then
// stretch. With repeat and alignment both set, the repeat mode stays and the alignment replaces
// the top-left placement.
void BackgroundPainter::applyStyle (const LayoutComponentStyle& style, SkinSource* source)
{
    colour = style.backgroundColor;
    activeColour = style.backgroundColorActive;
    overColour = style.backgroundColorOver;
    activeOverColour = style.backgroundColorActiveOver;
    gradientColour = style.backgroundColorGradient;
    activeGradientColour = style.backgroundColorGradientActive;
    gradientIsRadial = style.backgroundColorGradientIsRadial;
    overlayColour = style.backgroundOverlayColor;
    activeOverlayColour = style.backgroundOverlayColorActive;

    setImages (style.backgroundImage.getValue(), style.backgroundImageActive.getValue(), source,
               style.backgroundImageOver.getValue(), style.backgroundImageActiveOver.getValue());

    if (style.backgroundImageMap.isSet())
        setSliceMap (style.backgroundImageMap);

    if (style.backgroundRepeat.isSet())
    {
        repeat = style.backgroundRepeat;
        placement = kTopLeftAtOwnSize;
    }

    if (style.backgroundAlign.isSet())
        placement = style.backgroundAlign.toRectanglePlacement();
    else if (getCurrentDrawable() != nullptr)
        placement = kCentred;

    // Set at all, whatever its value, the stretch wins.
    if (style.backgroundStretchImage.isSet())
        placement = juce::RectanglePlacement::stretchToFit;

    rebuildGradient();
}

void BackgroundPainter::setImages (const juce::String& normal, const juce::String& activeName, SkinSource* source,
                                   const juce::String& over, const juce::String& activeOver)
{
    const std::array<juce::String, 4> names{normal, activeName, over, activeOver};

    // Without a source, or with four empty names, the pictures go and the remembered names are
    // cleared too, so the same names are loaded afresh once a source is given.
    if (source == nullptr || (normal.isEmpty() && activeName.isEmpty() && over.isEmpty() && activeOver.isEmpty()))
    {
        sliced = false;
        imageNames = {};
        clearPictures();
        return;
    }

    // Equal names skip the loading and leave the pictures, slicing and placement as they are.
    if (names == imageNames)
        return;

    sliced = false;
    imageNames = names;
    std::array<juce::Image, 4> loaded;
    std::array<std::unique_ptr<juce::Drawable>, 4> loadedDrawables;

    // The normal and active names decide for all four: with "a.svg" and "b.png" both go through
    // the drawable loader. A vector name in just an over slot does not switch the loader.
    if (namesVectorPicture (normal) || namesVectorPicture (activeName))
    {
        for (size_t i = 0; i < 4; ++i)
            loadedDrawables[i] = loadNamedDrawable (*source, names[i]);
    }
    else
    {
        loaded[normalSlot] = loadNamed (*source, normal);

        // An over picture is only used together with an active one.
        if (activeName.isNotEmpty())
            for (size_t i = activeSlot; i < 4; ++i)
                loaded[i] = loadNamed (*source, names[i]);
    }

    // Both kinds are set, one of them empty, so going from bitmaps to drawings or back leaves no
    // old picture behind. The released drawings pass into the ownership of the slots.
    setStateImages (loaded[0], loaded[1], loaded[2], loaded[3]);
    placement = kCentredAtOwnSize;
    setStateDrawables (loadedDrawables[0].release(), loadedDrawables[1].release(), loadedDrawables[2].release(),
                       loadedDrawables[3].release());
}

void BackgroundPainter::clearPictures()
{
    setStateImages ({}, {}, {}, {});
    placement = kCentredAtOwnSize;
    setStateDrawables (nullptr, nullptr, nullptr, nullptr);
}

void BackgroundPainter::setSize (int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height)
        return;

    // The gradients hold pixel coordinates, so a new size needs new ones.
    width = newWidth;
    height = newHeight;
    rebuildGradient();
}

void BackgroundPainter::setActive (bool isNowActive)
{
    if (active == isNowActive)
        return;

    active = isNowActive;
    rebuildGradient();
}

void BackgroundPainter::setSliceMap (const LayoutIntArray& map)
{
    // An empty map just turns slicing off; the old cuts stay in sliceMap, which paint does not
    // consult then.
    if (map.size() == 0)
    {
        sliced = false;
        return;
    }

    sliced = true;
    int pictureWidth = 0, pictureHeight = 0;
    int length = 0;
    const auto chain = currentChain (length);

    // The cuts are set against the size of the picture shown now, a drawing before a bitmap; with
    // no picture both sizes stay 0. A drawing's size is taken from the right and bottom edges of
    // its content area, measured from the origin: an area from (10, 5) to (110, 45) counts as 110
    // by 45.
    if (auto* drawable = getCurrentDrawable())
    {
        for (int i = 0; i < length; ++i)
        {
            if (drawables[(size_t) chain[(size_t) i]].get() == drawable)
            {
                pictureWidth = naturalSizes[(size_t) chain[(size_t) i]].getRight();
                pictureHeight = naturalSizes[(size_t) chain[(size_t) i]].getBottom();
                break;
            }
        }
    }
    else if (const auto image = getCurrentImage(); image.isValid())
    {
        pictureWidth = image.getWidth();
        pictureHeight = image.getHeight();
    }

    sliceMap.setMap (map, pictureWidth, pictureHeight);
}

void BackgroundPainter::setStateImages (const juce::Image& normal, const juce::Image& activeImage,
                                        const juce::Image& over, const juce::Image& activeOver)
{
    images = {normal, activeImage, over, activeOver};
    rebuildKeyedImages();
}

// Each slot takes ownership of the drawing it is given, so one drawing must not be given to two
// slots. A pointer the slot already holds is left alone: passing it again neither deletes it nor
// counts as a change.
bool BackgroundPainter::setStateDrawables (juce::Drawable* normal, juce::Drawable* activeDrawable,
                                           juce::Drawable* over, juce::Drawable* activeOver)
{
    const std::array<juce::Drawable*, 4> given{normal, activeDrawable, over, activeOver};
    bool changed = false;

    for (size_t i = 0; i < 4; ++i)
    {
        if (given[i] == drawables[i].get())
            continue;

        changed = true;
        drawables[i].reset (given[i]);
        naturalSizes[i] = {};

        // Edges are cut to whole pixels, so a right edge of 24.7 becomes 24. A drawing that is not
        // a composite keeps an empty size, and paint then draws it once instead of tiling it.
        if (auto* composite = dynamic_cast<juce::DrawableComposite*> (given[i]))
        {
            const auto area = composite->getContentArea();
            naturalSizes[i] = juce::Rectangle<int>::leftTopRightBottom ((int) area.getX(), (int) area.getY(),
                                                                       (int) area.getRight(),
                                                                       (int) area.getBottom());
        }

        // This comes after the natural size is stored, because setSliceMap reads it. Only the
        // normal drawing's own map is looked at, and a map set in the style replaces it, as
        // applyStyle sets that one later.
        if (i == normalSlot && given[i] != nullptr)
        {
            const auto map = given[i]->getProperties()["slice-map"].toString();

            if (map.isNotEmpty())
            {
                LayoutIntArray cuts;
                cuts = map;
                setSliceMap (cuts);
            }
        }
    }

    return changed;
}

// False means either that loading failed, with the old picture kept, or that the loaded image is
// the one already in the slot. Without a source the normal slot is emptied and the result is true.
bool BackgroundPainter::loadImage (const juce::String& name, SkinSource* source)
{
    if (source == nullptr)
    {
        images[normalSlot] = {};
        return true;
    }

    const auto image = source->loadImage (name, -1);

    if (!image.isValid())
        return false;

    loadedImageName = name;
    const bool changed = image != images[normalSlot];
    images[normalSlot] = image;
    return changed;
}

bool BackgroundPainter::setImage (const juce::Image& image)
{
    // JUCE compares images by the pixel data they share, so a separate copy with equal pixels
    // counts as new. An invalid image never counts as the same: emptying an empty slot still
    // returns true.
    const bool same = image.isValid() && image == images[normalSlot];
    images[normalSlot] = image;
    return !same;
}

// Lists the slots to try, best first, and sets length to the number that count; entries past it
// are padding. Active with the mouse over gives active-over, over, normal, without the plain
// active slot. Active alone gives active, normal with length 2, and neither flag gives normal with
// length 1.
std::array<int, 3> BackgroundPainter::currentChain (int& length) const noexcept
{
    if (active && mouseOver)
    {
        length = 3;
        return {activeOverSlot, overSlot, normalSlot};
    }

    length = active || mouseOver ? 2 : 1;
    return {active ? activeSlot : (mouseOver ? overSlot : normalSlot), normalSlot, normalSlot};
}

juce::Colour BackgroundPainter::getCurrentColour() const noexcept
{
    // Colours have a fallback order of their own: active with the mouse over tries active-over,
    // active, over, then the plain colour. Entries not filled in stay null and are skipped, and
    // with no colour set the result is transparent black.
    const LayoutColor* chain[4] = {};

    if (active && mouseOver)
        chain[0] = &activeOverColour, chain[1] = &activeColour, chain[2] = &overColour, chain[3] = &colour;
    else if (active)
        chain[0] = &activeColour, chain[1] = &colour;
    else if (mouseOver)
        chain[0] = &overColour, chain[1] = &colour;
    else
        chain[0] = &colour;

    for (auto* entry : chain)
        if (entry != nullptr && entry->isSet())
            return entry->getColour();

    return juce::Colours::transparentBlack;
}

juce::Image BackgroundPainter::getCurrentImage() const
{
    int length = 0;
    const auto chain = currentChain (length);

    for (int i = 0; i < length; ++i)
    {
        const auto slot = (size_t) chain[(size_t) i];
        const auto& image = keyEnabled ? keyedImages[slot] : images[slot];

        if (image.isValid())
            return image;
    }

    return {};
}

// The slot keeps ownership, so the pointer holds only until that slot is given another drawing.
juce::Drawable* BackgroundPainter::getCurrentDrawable() const noexcept
{
    int length = 0;
    const auto chain = currentChain (length);

    for (int i = 0; i < length; ++i)
        if (auto* drawable = drawables[(size_t) chain[(size_t) i]].get())
            return drawable;

    return nullptr;
}

float BackgroundPainter::getImageAspectRatio (int* pictureHeight) const
{
    int w = 0, h = 0;

    // Only a composite drawing has its size read here; with another kind the current bitmap is
    // measured instead. A picture of 200 by 50 gives 4.0. With no picture the height is 0 and so
    // is the ratio, which avoids a division by zero.
    if (auto* composite = dynamic_cast<juce::DrawableComposite*> (getCurrentDrawable()))
    {
        w = composite->getWidth();
        h = composite->getHeight();
    }
    else if (const auto image = getCurrentImage(); image.isValid())
    {
        w = image.getWidth();
        h = image.getHeight();
    }

    if (pictureHeight != nullptr)
        *pictureHeight = h;

    return h > 0 ? (float) w / (float) h : 0.0f;
}

void BackgroundPainter::setClipPath (const juce::Path& path)
{
    // Paths add up over the calls: a new one joins those given before and does not replace them.
    clipPath.addPath (path);
    hasClipPath = !clipPath.isEmpty();
}

void BackgroundPainter::setTransform (const juce::AffineTransform& newTransform)
{
    // Identity is kept as no transform at all, so paint skips that step.
    if (newTransform.isIdentity())
        transform.reset();
    else
        transform = newTransform;
}

bool BackgroundPainter::setKeyEnabled (bool shouldBeEnabled) noexcept
{
    const bool changed = keyEnabled != shouldBeEnabled;
    keyEnabled = shouldBeEnabled;
    return changed;
}

void BackgroundPainter::setKeyThreshold (int index, float threshold)
{
    // Index 0 is the inner threshold and 1 the outer; other indices are ignored. An unchanged
    // value returns early, since a rebuild with keying on can walk the pixels of four images.
    if (!juce::isPositiveAndBelow (index, 2) || keyThresholds[(size_t) index] == threshold)
        return;

    keyThresholds[(size_t) index] = threshold;
    rebuildKeyedImages();
}

bool BackgroundPainter::setKeyColour (juce::Colour newColour)
{
    if (newColour == keyColour)
        return false;

    keyColour = newColour;
    rebuildKeyedImages();
    return true;
}

void BackgroundPainter::rebuildGradient()
{
    auto make = [this] (const LayoutColor& first, const LayoutColor& second) -> std::optional<juce::ColourGradient>
    {
        if (!first.isSet() || !second.isSet())
            return std::nullopt;

        const auto w = (float) width, h = (float) height;

        // The radial form starts at the centre and reaches the second colour at the bottom right
        // corner: at 80 by 60 it runs from (40, 30) over a radius of 50. The linear form below
        // runs from the top edge to the bottom edge.
        if (gradientIsRadial.getValue())
            return juce::ColourGradient (first.getColour(), w * 0.5f, h * 0.5f, second.getColour(), w, h, true);

        return juce::ColourGradient (first.getColour(), 0.0f, 0.0f, second.getColour(), 0.0f, h, false);
    };

    gradient = make (colour, gradientColour);
    activeGradient = make (activeColour, activeGradientColour);
}

void BackgroundPainter::rebuildKeyedImages()
{
    for (size_t i = 0; i < 4; ++i)
    {
        if (!keyEnabled || !images[i].isValid())
        {
            keyedImages[i] = images[i];
            continue;
        }

        // juce::Image shares its pixels between copies, and converting to the format it already
        // has makes no new ones. Without createCopy the alpha written below would also change the
        // original, and the next rebuild would start from keyed pixels.
        auto keyed = images[i].convertedToFormat (juce::Image::ARGB).createCopy();

        if (keyColour.getARGB() != 0)
        {
            const auto [keyCb, keyCr] = chromaOf (keyColour);
            const auto [inner, outer] = std::pair (keyThresholds[0], keyThresholds[1]);

            for (int x = 0; x < keyed.getWidth(); ++x)
            {
                for (int y = 0; y < keyed.getHeight(); ++y)
                {
                    const auto pixel = keyed.getPixelAt (x, y);
                    const auto [cb, cr] = chromaOf (pixel);
                    // With thresholds 0.1 and 0.3, a distance of 0.2 gives alpha (0.2 - 0.1) /
                    // (0.3 - 0.1) = 0.5, a smaller distance than 0.1 gives 0, and 0.3 or more
                    // gives 1. When the thresholds are equal the middle case cannot be reached, so
                    // nothing is divided by zero.
                    const auto distance = (float) (std::hypot (cb - keyCb, cr - keyCr) / 255.0);
                    float alpha = 1.0f;

                    if (distance < inner)
                        alpha = 0.0f;
                    else if (distance < outer)
                        alpha = (distance - inner) / (outer - inner);

                    keyed.setPixelAt (x, y, pixel.withAlpha (alpha));
                }
            }
        }

        keyedImages[i] = keyed;
    }
}

void BackgroundPainter::paint (juce::Graphics& g) const
{
    // Puts back the clip, transform and opacity on return, so what the caller draws next is not
    // affected.
    const juce::Graphics::ScopedSaveState state (g);

    // The clip is set before the transform is added, so the path stays in untransformed
    // coordinates while the layers move under it.
    if (hasClipPath)
        g.reduceClipRegion (clipPath);

    if (transform.has_value())
        g.addTransform (*transform);

    const juce::Rectangle<int> area (0, 0, width, height);

    // Drawn below the other layers, the board shows through where keying took pixels away, unless
    // a fill covers it.
    if (keyEnabled)
        g.fillCheckerBoard (area.toFloat(), 16.0f, 16.0f, juce::Colours::white, juce::Colour (0xffd6d6d6));

    auto fillWith = [&] (const std::optional<juce::ColourGradient>& fill, const LayoutColor& plain)
    {
        if (fill.has_value())
        {
            // The stored gradient stays at full strength; the opacity goes into a copy at each
            // paint.
            auto copy = *fill;
            copy.multiplyOpacity (opacity);
            g.setGradientFill (copy);
        }
        else
        {
            g.setColour (faded (plain, opacity));
        }

        g.fillRect (area);
    };

    // The first case that matches paints, and at most one does. Active goes before mouse-over:
    // with both flags on and no active-over colour, a set active colour wins over the over colour.
    // The over colours are painted plain even when the normal state has a gradient.
    if (active && mouseOver && activeOverColour.isSet())
        fillWith (std::nullopt, activeOverColour);
    else if (active && activeColour.isSet())
        fillWith (activeGradientColour.isSet() ? activeGradient : std::nullopt, activeColour);
    else if (mouseOver && overColour.isSet())
        fillWith (std::nullopt, overColour);
    else if (colour.isSet() && gradientColour.isSet())
        fillWith (gradient, colour);
    else if (colour.isSet())
        fillWith (std::nullopt, colour);

    // A disabled component shows its pictures at half strength, for example 0.4 at an opacity of
    // 0.8; the fill above does not change with the flag.
    const auto pictureOpacity = enabled ? opacity : opacity * 0.5f;
    g.setOpacity (pictureOpacity);

    if (const auto image = getCurrentImage(); image.isValid())
    {
        const auto iw = image.getWidth(), ih = image.getHeight();

        // Slicing goes before the repeat mode. An image of 10 by 4 in an area of 100 by 50 becomes
        // 100 by 4 in mode 2, 10 by 50 in mode 3 and 100 by 50 in mode 1. Other values leave it to
        // the placement.
        if (sliced)
            sliceMap.drawImage (g, image, width, height);
        else if (repeat.getValue() == 2)
            g.drawImage (image, 0, 0, width, ih, 0, 0, iw, ih);
        else if (repeat.getValue() == 3)
            g.drawImage (image, 0, 0, iw, height, 0, 0, iw, ih);
        else if (repeat.getValue() == 1)
            g.drawImage (image, 0, 0, width, height, 0, 0, iw, ih);
        else
            g.drawImageWithin (image, 0, 0, width, height, placement);
    }

    // This is no alternative to the bitmap above: when both are present, the drawing lies on top.
    if (auto* drawable = getCurrentDrawable())
    {
        int length = 0;
        const auto chain = currentChain (length);
        juce::Rectangle<int> natural;

        for (int i = 0; i < length; ++i)
            if (drawables[(size_t) chain[(size_t) i]].get() == drawable)
                natural = naturalSizes[(size_t) chain[(size_t) i]];

        const auto stepX = natural.getRight(), stepY = natural.getBottom();

        if (sliced)
        {
            sliceMap.drawDrawable (g, *drawable, width, height);
        }
        else if (repeat.getValue() == 1 && stepX > 0 && stepY > 0)
        {
            // In an area of 100 by 50, steps of 40 by 30 start tiles at x 0, 40 and 80 and at y 0
            // and 30, six in all. Those that cross the right or bottom edge are not shortened
            // here.
            for (int x = 0; x < width; x += stepX)
                for (int y = 0; y < height; y += stepY)
                    drawable->drawWithin (g, juce::Rectangle<int> (x, y, stepX, stepY).toFloat(), placement,
                                          pictureOpacity);
        }
        else
        {
            // A tile without a size would never advance: it is drawn once within the area.
            drawable->drawWithin (g, area.toFloat(), placement, pictureOpacity);
        }
    }

    g.setOpacity (1.0f);

    // Overlays lie over the pictures with their colour's own alpha, without the painter's opacity.
    // The active overlay replaces the normal one, which still serves an active component that has
    // no active overlay set.
    if (active && activeOverlayColour.isSet())
    {
        g.setColour (activeOverlayColour.getColour());
        g.fillRect (area);
    }
    else if (overlayColour.isSet())
    {
        g.setColour (overlayColour.getColour());
        g.fillRect (area);
    }
}

// The down pictures go into the active slots, so they show while the painter is active. Colours
// and gradients are not touched here. The map and the alignment follow setImages, which can reset
// slicing and placement when the names change.
void ButtonPainter::applyStyle (const LayoutComponentStyle& style, SkinSource* source)
{
    setImages (style.buttonNormal.getValue(), style.buttonDown.getValue(), source, style.buttonOver.getValue(),
               style.buttonDownOver.getValue());

    if (style.buttonMap.isSet())
        setSliceMap (style.buttonMap);

    if (style.buttonAlign.isSet())
        placement = style.buttonAlign.toRectanglePlacement();

    // A vector face is always centred and fitted; a bitmap face follows the alignment.
    if (getCurrentDrawable() != nullptr)
        placement = juce::RectanglePlacement::centred;
}

} // namespace maquillage
