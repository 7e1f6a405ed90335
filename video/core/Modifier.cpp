/*
 * Drives one Ogre material pass as the drawing surface of a plane and keeps its own copy of the
 * unit transforms, unit alphas and main uniform values. A new fragment program starts with fresh
 * parameters, so setFragmentProgram sends the kept values again after a switch. Uniform writes go
 * through programParameters, which yields nothing while the pass has no program. Effects arrive
 * through applyEffectModel, which turns a URL into a program, uniforms, addressing and perhaps a
 * blinking behaviour. tickBehaviour and stepSmoothedUniform advance by one step per call, so a
 * caller has to run them repeatedly. The value -1 marks progress, intensity, parameter or an alpha
 * as not set, and such a value is not sent.
 */
#include "video/core/Modifier.h"

#include "video/fx/FxModel.h"
#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreControllerManager.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgreViewport.h>

#include <cmath>

namespace video
{

namespace
{

    // Ogre's default resource group. Materials and render textures are looked up, created and
    // removed under the same group, so a changed name has to apply to all of these calls.
    constexpr const char* kResourceGroup = "General";

    // Unit 0 gives "A" and unit 9 gives "J". There is no range check here; callers pass units
    // already known to be within 0 to 9.
    juce::String letterOf (int unit)
    {
        return juce::String::charToString ((juce::juce_wchar) ('A' + unit));
    }

    bool validUnit (int unit)
    {
        return unit >= 0 && unit < Modifier::kUnits;
    }

    // Options outside 1 to 3 fall back to no filtering.
    Ogre::TextureFilterOptions filterOf (int option)
    {
        switch (option)
        {
        case 1:
            return Ogre::TFO_BILINEAR;
        case 2:
            return Ogre::TFO_TRILINEAR;
        case 3:
            return Ogre::TFO_ANISOTROPIC;
        default:
            return Ogre::TFO_NONE;
        }
    }

    std::int64_t wallClockNow()
    {
        return juce::Time::currentTimeMillis();
    }

    // The last path component of an effect URL ("halvorn_fx_stripes/?clock=true" names halvorn_fx_stripes).
    juce::String programNameOf (const juce::URL& url)
    {
        // Query and trailing slashes are cut first, because with a slash left at the end the text
        // after the last slash would be empty.
        auto path = url.toString (false).upToFirstOccurrenceOf ("?", false, false);
        while (path.endsWithChar ('/'))
            path = path.dropLastCharacters (1);
        return path.fromLastOccurrenceOf ("/", false, false);
    }

} // namespace

// Turns progress into blink times in whole milliseconds, cutting off fractions. With the period of
// 500, strobe is slowest near progress 0 and 1 and fastest at 0.5, while strobeInverse is the
// reverse. Subliminal keeps the full period and shifts the share between on and off.
std::pair<std::int64_t, std::int64_t> Modifier::Behaviour::getPhases() const
{
    // In single precision, as the fields are: p = 0.2 gives exactly 100 and 400 ms.
    const auto t = (float)period;
    const auto turn = juce::MathConstants<float>::pi * progress;
    switch (mode)
    {
    case strobe:
    {
        // At progress 0.25 the sine is about 0.707, so both phases last 500 * 0.293, cut to 146
        // ms. At 0.5 the sine is 1 and both phases are 0, so the state flips on each tick.
        const auto both = (std::int64_t) (t * (1.0f - std::sin (turn)));
        return {both, both};
    }
    case strobeInverse:
    {
        // At progress 0.25 this gives 500 * 0.707, cut to 353 ms for each phase.
        const auto both = (std::int64_t) (t * std::sin (turn));
        return {both, both};
    }
    case subliminal:
    {
        // The on time is taken as the remainder, so the two phases add up to exactly one period
        // even after the cut to whole milliseconds.
        const auto off = (std::int64_t) (t * (1.0f - progress));
        return {period - off, off};
    }
    default:
        return {0, 0};
    }
}

Modifier::Modifier (const juce::String& materialName) : name (materialName), wallClock (wallClockNow)
{
    // These arrays have no initialisers in the class, so they hold no defined values until they
    // are filled here.
    unitScale.fill ({1.0f, 1.0f});
    unitZoom.fill (1.0f);
    alphaEnabled.fill (true);
    alphaMuted.fill (false);
    alpha.fill (1.0f);
    // The first phase of a behaviour counts from construction, not from clock zero.
    behaviour.lastToggle = wallClock();
    // The material comes first because setFragmentProgram works on the pass that createMaterial
    // finds. Virtual calls in a constructor do not reach derived overrides, and the qualified
    // names make that visible.
    Modifier::createMaterial();
    Modifier::setFragmentProgram (kIdentity);
}

Modifier::~Modifier()
{
    for (int unit = 0; unit < kUnits; ++unit)
        if (auto& texture = unitTexture[(size_t)unit])
        {
            // The name is read from the texture, so the reference can be dropped only after this
            // call. The render target pointer is cleared along with it, since the target belongs
            // to the texture.
            VideoTextureManager::getInstance().removeTexture (texture->getName());
            texture.reset();
            renderTarget[(size_t)unit] = nullptr;
        }
    if (pass != nullptr)
        pass->removeAllTextureUnitStates();
    // The manager is asked for by pointer because it may already be gone when Ogre shuts down
    // first. The pass belongs to the material, so the units above are removed before the material
    // is released.
    if (auto* materials = Ogre::MaterialManager::getSingletonPtr())
        materials->remove (name.toStdString(), kResourceGroup);
    material.reset();
}

void Modifier::createMaterial()
{
    auto& materials = Ogre::MaterialManager::getSingleton();
    // A material that already has this name is taken over instead of created twice, since Ogre
    // refuses a duplicate name. Its old texture units are cleared below.
    material = materials.getByName (name.toStdString(), kResourceGroup);
    if (!material)
        material = materials.create (name.toStdString(), kResourceGroup);
    // Ogre gives a new material one technique with one pass, so index 0 exists in both cases.
    technique = material->getTechnique (0);
    pass = technique->getPass (0);
    // Without depth check and depth writes, what is drawn depends on render order and not on
    // distance.
    pass->setDepthCheckEnabled (false);
    pass->setDepthWriteEnabled (false);
    pass->setLightingEnabled (false);
    pass->removeAllTextureUnitStates();
    // With -1 here, a later program switch leaves the program's own defaults for progress,
    // intensity and parameter. The alphas start at 1 instead and are therefore sent.
    progress = -1.0f;
    alphaEnabled.fill (true);
    alphaMuted.fill (false);
    alpha.fill (1.0f);
    intensity = -1.0f;
    parameter = -1.0f;
}

void Modifier::setClock (std::function<std::int64_t()> clock)
{
    // An empty function brings back the system clock.
    wallClock = clock ? std::move (clock) : std::function<std::int64_t()> (wallClockNow);
    // Two clocks may count from different origins, so the last toggle has to be restated in the
    // new clock's time or the elapsed time would be meaningless.
    behaviour.lastToggle = wallClock();
}

bool Modifier::tickBehaviour()
{
    if (behaviour.mode == Behaviour::none)
        return false;
    const auto before = behaviour.state;
    // The two end values are steady states, off at 0 and on at 1, and bypass the timer. Everything
    // between them alternates by the phases.
    if (behaviour.progress == 0.0f)
        behaviour.state = 0;
    else if (behaviour.progress == 1.0f)
        behaviour.state = 1;
    else
    {
        const auto [on, off] = behaviour.getPhases();
        const auto now = wallClock();
        // A call makes at most one toggle, and the next phase counts from the moment of this call.
        // A late tick therefore lengthens the current phase and is not caught up.
        const auto elapsed = now - behaviour.lastToggle;
        if (behaviour.state == 1 && elapsed >= on)
        {
            behaviour.state = 0;
            behaviour.lastToggle = now;
        }
        else if (behaviour.state == 0 && elapsed >= off)
        {
            behaviour.state = 1;
            behaviour.lastToggle = now;
        }
    }
    if (behaviour.state == before)
        return false;
    // Forced, because setUniform holds other writes back while a behaviour is set. Not stored,
    // because the stored progress sets the blink timing and must not be replaced by the 0 or 1
    // shown now.
    setUniform ("progress", false, true, behaviour.state == 1 ? 1.0f : 0.0f);
    return true;
}

void Modifier::setUnitLevel (int value, int unit)
{
    // Any other unit outside 0 to 9 is ignored.
    if (unit == -1)
        unitLevel.fill (value);
    else if (validUnit (unit))
        unitLevel[(size_t)unit] = value;
}

int Modifier::getUnitLevel (int unit) const
{
    return validUnit (unit) ? unitLevel[(size_t)unit] : 0;
}

void Modifier::setFlaggedValue (std::uint8_t flag, float value)
{
    flaggedValueFlag = flag;
    flaggedValue = value;
}

bool Modifier::hasUnit (int unit) const
{
    // The limit is the number of units in the pass, not kUnits, and an extra unit can lie beyond
    // the per-unit arrays. Code that also indexes those arrays needs validUnit as well.
    return unit >= 0 && pass != nullptr && unit < (int)pass->getNumTextureUnitStates();
}

void Modifier::setAllAddressing (int ogreAddressingMode)
{
    for (unsigned short i = 0; i < pass->getNumTextureUnitStates(); ++i)
        pass->getTextureUnitState (i)->setTextureAddressingMode (
            (Ogre::TextureAddressingMode)ogreAddressingMode);
}

void Modifier::setTexture (const juce::String& textureName, int unit, int filterOption)
{
    if (!validUnit (unit))
        return;
    // Units can only be appended, so binding unit 3 on an empty pass also creates units 0 to 2.
    // Those stay without a texture name, and writeTextureRatios skips them.
    while ((int)pass->getNumTextureUnitStates() < unit + 1)
        pass->createTextureUnitState()->setTextureAddressingMode (Ogre::TAM_BORDER);
    auto* state = pass->getTextureUnitState ((unsigned short)unit);
    state->setTextureName (textureName.toStdString(), Ogre::TEX_TYPE_2D);
    state->setTextureAddressingMode (Ogre::TAM_BORDER);
    state->setTextureFiltering (filterOf (filterOption));
    // A new texture starts at scale 1 by 1, while zoom, rotation and scroll are kept and applied
    // to the unit again.
    unitScale[(size_t)unit] = {1.0f, 1.0f};
    applyScale (unit);
    state->setTextureRotate (Ogre::Radian (unitRotation[(size_t)unit]));
    applyScroll (unit);
    notifyAttachedEffects();
}

void Modifier::setRenderTexture (Ogre::Camera* camera, int unit, int width, int height, bool force)
{
    if (!validUnit (unit) || camera == nullptr)
        return;
    // Without a viewport a size of -1 stays as it is and is rejected by the check below.
    if (auto* viewport = camera->getViewport())
    {
        if (width == -1)
            width = viewport->getActualWidth();
        if (height == -1)
            height = viewport->getActualHeight();
    }
    if (width < 1 || height < 1)
        return;
    auto& current = unitTexture[(size_t)unit];
    // Keeping a texture of the same size avoids rebuilding it, and its viewport stays tied to the
    // camera given earlier. Force is needed to attach another camera at the same size.
    if (current && (int)current->getWidth() == width && (int)current->getHeight() == height && !force)
        return;

    // The name is fixed by material and unit, so the old texture has to leave the manager before
    // createManual can use the name again.
    const auto textureName = (name + juce::String (unit)).toStdString();
    auto& textures = Ogre::TextureManager::getSingleton();
    if (textures.resourceExists (textureName, kResourceGroup))
        VideoTextureManager::getInstance().removeTexture (textureName);
    if (current)
    {
        if (current->getName() != textureName)
            VideoTextureManager::getInstance().removeTexture (current->getName());
        current.reset();
    }
    current = textures.createManual (textureName, kResourceGroup, Ogre::TEX_TYPE_2D, (Ogre::uint)width,
                                     (Ogre::uint)height, 0, Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
    auto* target = current->getBuffer()->getRenderTarget();
    renderTarget[(size_t)unit] = target;
    auto* viewport = target->addViewport (camera);
    viewport->setClearEveryFrame (true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    viewport->setBackgroundColour (Ogre::ColourValue::Black);
    // Clears at once, so the texture shows black instead of undefined memory before the camera
    // first renders into it.
    viewport->clear (Ogre::FBT_COLOUR | Ogre::FBT_DEPTH, Ogre::ColourValue::Black, 1.0f);
    viewport->setOverlaysEnabled (false);
    // Binds the new texture with bilinear filtering. As the call is virtual, a derived plane's own
    // setTexture runs too.
    setTexture (textureName, unit, 1);
}

Ogre::TexturePtr Modifier::getUnitRenderTexture (int unit) const
{
    return validUnit (unit) ? unitTexture[(size_t)unit] : Ogre::TexturePtr();
}

Ogre::GpuProgramParametersSharedPtr Modifier::programParameters() const
{
    // Callers treat an empty result as "nothing to write to" and return.
    if (pass == nullptr || !pass->hasFragmentProgram())
        return {};
    auto parameters = pass->getFragmentProgramParameters();
    // Without this, Ogre throws when a named uniform is not declared by the program. Stored values
    // are sent to whichever program runs, so missing names are expected.
    parameters->setIgnoreMissingParams (true);
    return parameters;
}

void Modifier::writeFloat (const juce::String& uniformName, float value)
{
    const auto parameters = programParameters();
    if (!parameters)
        return;
    parameters->setNamedConstant (uniformName.toStdString(), value);
}

// Sends an alpha unless the unit is disabled or muted, in which case just a 0 gets through. A
// value of -1 means the stored alpha, which is how the unit comes back after being silenced.
void Modifier::writeAlpha (int unit, float value, bool store)
{
    const auto i = (size_t)unit;
    const auto effective = value == -1.0f ? alpha[i] : value;
    if (effective != -1.0f && pass->hasFragmentProgram())
    {
        const bool silenced = !alphaEnabled[i] || alphaMuted[i];
        if (!silenced || effective == 0.0f)
            writeFloat ("alpha" + letterOf (unit), effective);
    }
    // Stored even while silenced. If unit 2 is muted and gets 0.6, nothing is written, but
    // unmuting it then sends 0.6 as alphaC.
    if (store)
        alpha[i] = value;
}

void Modifier::setAlpha (int unit, float value)
{
    if (validUnit (unit))
        writeAlpha (unit, value, true);
}

// Disabling and muting are independent switches, and the stored alpha returns only when the unit
// is both enabled and unmuted. The stored value is not changed by either.
void Modifier::setAlphaEnabled (int unit, bool on)
{
    if (!validUnit (unit) || alphaEnabled[(size_t)unit] == on)
        return;
    alphaEnabled[(size_t)unit] = on;
    if (!on)
        writeFloat ("alpha" + letterOf (unit), 0.0f);
    else if (!alphaMuted[(size_t)unit])
        writeAlpha (unit, -1.0f, false);
}

void Modifier::setAlphaMuted (int unit, bool on)
{
    if (!validUnit (unit) || alphaMuted[(size_t)unit] == on)
        return;
    alphaMuted[(size_t)unit] = on;
    if (on)
        writeFloat ("alpha" + letterOf (unit), 0.0f);
    else if (alphaEnabled[(size_t)unit])
        writeAlpha (unit, -1.0f, false);
}

float Modifier::getStoredAlpha (int unit) const
{
    return validUnit (unit) ? alpha[(size_t)unit] : -1.0f;
}

juce::String Modifier::getUnitTextureName (int unit) const
{
    return hasUnit (unit) ? juce::String (pass->getTextureUnitState ((unsigned short)unit)->getTextureName())
                          : juce::String();
}

// The base has one ratio for all units and ignores the argument. writeTextureRatios calls this per
// unit, so an override can give each unit its own.
float Modifier::getTextureRatioX (int) const
{
    return textureRatioX;
}

float Modifier::getTextureRatioY (int) const
{
    return textureRatioY;
}

// Scale and zoom are kept apart and multiplied here, so changing one does not lose the other. A
// scale of 1 by 0.5 with zoom 2 is applied as 2 by 1.
void Modifier::applyScale (int unit)
{
    if (!hasUnit (unit))
        return;
    const auto i = (size_t)unit;
    pass->getTextureUnitState ((unsigned short)unit)
        ->setTextureScale (unitScale[i].first * unitZoom[i], unitZoom[i] * unitScale[i].second);
}

void Modifier::applyScroll (int unit)
{
    if (hasUnit (unit))
        pass->getTextureUnitState ((unsigned short)unit)
            ->setTextureScroll (unitScrollU[(size_t)unit], unitScrollV[(size_t)unit]);
}

// The values are stored even if the pass does not have the unit yet; setTexture applies them once
// it creates the unit.
void Modifier::setUnitTransform (int unit, float zoom, float scrollU, float scrollV)
{
    if (!validUnit (unit))
        return;
    unitZoom[(size_t)unit] = zoom;
    unitScrollU[(size_t)unit] = scrollU;
    unitScrollV[(size_t)unit] = scrollV;
    applyScale (unit);
    applyScroll (unit);
}

float Modifier::getUnitZoom (int unit) const
{
    return validUnit (unit) ? unitZoom[(size_t)unit] : 1.0f;
}

void Modifier::setUnitZoom (int unit, float zoom)
{
    if (!validUnit (unit))
        return;
    unitZoom[(size_t)unit] = zoom;
    applyScale (unit);
}

std::pair<float, float> Modifier::getUnitScale (int unit) const
{
    return validUnit (unit) ? unitScale[(size_t)unit] : std::pair<float, float> (1.0f, 1.0f);
}

void Modifier::setUnitScale (int unit, float x, float y)
{
    if (!validUnit (unit))
        return;
    unitScale[(size_t)unit] = {x, y};
    applyScale (unit);
}

float Modifier::getUnitRotation (int unit) const
{
    return validUnit (unit) ? unitRotation[(size_t)unit] : 0.0f;
}

void Modifier::setUnitRotation (int unit, float angle)
{
    if (!validUnit (unit))
        return;
    unitRotation[(size_t)unit] = angle;
    if (hasUnit (unit))
        pass->getTextureUnitState ((unsigned short)unit)->setTextureRotate (Ogre::Radian (angle));
}

float Modifier::getUnitScrollU (int unit) const
{
    return validUnit (unit) ? unitScrollU[(size_t)unit] : 0.0f;
}

void Modifier::setUnitScrollU (int unit, float value)
{
    if (!validUnit (unit))
        return;
    unitScrollU[(size_t)unit] = value;
    applyScroll (unit);
}

float Modifier::getUnitScrollV (int unit) const
{
    return validUnit (unit) ? unitScrollV[(size_t)unit] : 0.0f;
}

void Modifier::setUnitScrollV (int unit, float value)
{
    if (!validUnit (unit))
        return;
    unitScrollV[(size_t)unit] = value;
    applyScroll (unit);
}

// The speeds are not stored here, and a unit that does not exist yet is skipped.
void Modifier::setUnitScrollAnimation (int unit, float speedU, float speedV)
{
    if (hasUnit (unit))
        pass->getTextureUnitState ((unsigned short)unit)->setScrollAnimation (speedU, speedV);
}

void Modifier::writeTextureRatios()
{
    const auto parameters = programParameters();
    if (!parameters)
        return;
    // Stops at the first unit the pass lacks, but steps over units that exist without a texture.
    for (int unit = 0; unit < kUnits && hasUnit (unit); ++unit)
        if (!pass->getTextureUnitState ((unsigned short)unit)->getTextureName().empty())
            parameters->setNamedConstant (
                ("textureRatio" + letterOf (unit)).toStdString(),
                Ogre::Vector3 (getTextureRatioX (unit), getTextureRatioY (unit), 1.0f));
}

bool Modifier::switchProgram (const juce::String& programName)
{
    try
    {
        // The second argument resets the program's parameters, so uniforms written earlier are
        // lost and have to be sent again by the caller.
        pass->setFragmentProgram (programName.toStdString(), true);
        return true;
    }
    catch (const Ogre::Exception& e)
    {
        juce::Logger::writeToLog ("video::Modifier: " + name + " cannot run the program \"" + programName +
                                  "\": " + juce::String (e.getDescription()));
    }
    // The identity program is not retried when it was itself the one that failed.
    if (programName != kIdentity)
        pass->setFragmentProgram (kIdentity, true);
    return false;
}

// Compares by name with what the pass runs. After a failed switch the pass runs the identity
// program, so the result is still true and the stored values go to that program. Asking for the
// missing name again makes another attempt.
bool Modifier::setFragmentProgram (const juce::String& programName)
{
    if (pass->hasFragmentProgram() && juce::String (pass->getFragmentProgramName()) == programName)
        return false;
    // When a failed switch leaves the pass under the requested name, nothing has changed and
    // nothing is sent again.
    if (!switchProgram (programName) && pass->hasFragmentProgram() &&
        juce::String (pass->getFragmentProgramName()) == programName)
        return false;
    // Takes back any wrap, mirror or clamp mode that the previous effect had chosen.
    setAllAddressing (Ogre::TAM_BORDER);
    if (!pass->hasFragmentProgram())
        return true;
    // Ogre's elapsed time at the switch, from which a program can work out how long it has been
    // running.
    writeFloat ("fxStartTime", Ogre::ControllerManager::getSingleton().getElapsedTime());
    // While a behaviour is set, the stored progress is a timing value and not something to show,
    // so it is not sent.
    if (progress != -1.0f && !hasBehaviour())
        writeFloat ("progress", progress);
    if (intensity != -1.0f)
        writeFloat ("intensity", intensity);
    if (parameter != -1.0f)
        writeFloat ("parameter", parameter);
    for (int unit = 0; unit < kUnits; ++unit)
    {
        const auto i = (size_t)unit;
        const bool silenced = !alphaEnabled[i] || alphaMuted[i];
        // The 0 has to be written explicitly, because the new program would otherwise use its own
        // default for a silenced unit.
        if (silenced)
            writeFloat ("alpha" + letterOf (unit), 0.0f);
        else if (alpha[i] != -1.0f)
            writeFloat ("alpha" + letterOf (unit), alpha[i]);
    }
    writeTextureRatios();
    return true;
}

// The index is -1 when there is no extra unit, which hasUnit rejects, so calling this repeatedly
// does nothing further.
void Modifier::removeExtraUnit()
{
    if (hasUnit (extraUnitIndex))
        pass->removeTextureUnitState ((unsigned short)extraUnitIndex);
    extraUnitIndex = -1;
}

void Modifier::applyDescription (const juce::URL& effectUrl)
{
    // The previous effect's texture unit goes first; otherwise each new description would add one
    // more unit to the pass.
    removeExtraUnit();
    // The program comes before the parameters, since they are written into the program that is
    // running.
    setFragmentProgram (programNameOf (effectUrl));
    // Repeated here because setFragmentProgram returns early when the program is already running
    // and then leaves the addressing alone.
    setAllAddressing (Ogre::TAM_BORDER);
    behaviour.mode = Behaviour::none;
    const auto& keys = effectUrl.getParameterNames();
    const auto& values = effectUrl.getParameterValues();
    // Order matters, as each key acts on the state left by those before it. A key not known below
    // becomes a stored float uniform, and text that is not a number counts as 0.
    for (int i = 0; i < keys.size(); ++i)
    {
        const auto& key = keys[i];
        const auto& value = values[i];
        if (key == "texture")
        {
            // Units 0 to 3 are filled up first, so the extra texture lands on index 4 or higher.
            // With two units present, two empty ones are added and the extra becomes unit 4; with
            // six present it becomes unit 6.
            while (pass->getNumTextureUnitStates() < 4)
                pass->createTextureUnitState()->setTextureAddressingMode (Ogre::TAM_BORDER);
            auto* extra = pass->createTextureUnitState();
            extra->setTextureAddressingMode (Ogre::TAM_BORDER);
            extraUnitIndex = (int)pass->getNumTextureUnitStates() - 1;
            extra->setTextureName (value.toStdString(), Ogre::TEX_TYPE_2D);
        }
        else if (key == "time")
        {
            // Binds the uniform to Ogre's running time, which the engine then updates itself. The
            // value in the URL is not read.
            if (const auto parameters = programParameters())
                parameters->setNamedAutoConstantReal ("time", Ogre::GpuProgramParameters::ACT_TIME, 1.0f);
        }
        else if (key == "textureAddressingMode")
        {
            // Affects the units that exist at this point. An extra texture named later in the URL
            // gets border addressing, and an unknown mode changes nothing.
            if (value == "Wrap")
                setAllAddressing (Ogre::TAM_WRAP);
            else if (value == "Mirror")
                setAllAddressing (Ogre::TAM_MIRROR);
            else if (value == "Clamp")
                setAllAddressing (Ogre::TAM_CLAMP);
            else if (value == "Border")
                setAllAddressing (Ogre::TAM_BORDER);
        }
        else if (key == "behaviour")
        {
            if (value == "strobe")
                behaviour.mode = Behaviour::strobe;
            else if (value == "strobe-inverse")
                behaviour.mode = Behaviour::strobeInverse;
            else if (value == "subliminal")
                behaviour.mode = Behaviour::subliminal;
            // Picks up a progress that came earlier. One that comes later in the URL reaches the
            // behaviour through setUniform, so with progress=0.25 and strobe either order gives
            // phases of 146 ms.
            if (hasBehaviour())
                behaviour.progress = progress;
        }
        else
            setUniform (key, true, false, value.getFloatValue());
    }
}

void Modifier::applyEffectModel (FxModel& model, bool effectChanged, bool valuesChanged, bool clocksChanged,
                                 bool audioChanged)
{
    // Set even when the model is off.
    described = true;
    if (model.isEnabled())
    {
        // The description goes before the values below, because a program switch resets the
        // uniforms.
        if (effectChanged)
            applyDescription (juce::URL (model.getShaderUri (true)));
        if (valuesChanged)
        {
            setUniform ("intensity", true, false, (float)model.getIntensity (true));
            setUniform ("parameter", true, false, (float)model.getParameter (true));
        }
        if (clocksChanged)
        {
            setUniform ("barClock", true, false, (float)model.getBarClock (true));
            setUniform ("cycleClock", true, false, (float)model.getCycleClock (true));
        }
        if (audioChanged)
            setUniform ("audioEnergy", true, false, (float)model.getAudioEnergy (true));
        // Named parameters have no change flag and are sent on each call while the model is on.
        for (int i = 0; i < model.getNumNamedParameters(); ++i)
            setUniform (model.getNamedParameterName (i), true, false, model.getNamedParameterValue (i));
    }
    else if (effectChanged)
        setFragmentProgram (kIdentity);
    // Comes last, so the ratios reach the program and the units that the steps above left in
    // place.
    writeTextureRatios();
}

void Modifier::setUniform (const juce::String& uniformName, bool store, bool force, float value)
{
    // A behaviour holds back unforced writes of every uniform here, not just progress. Storing
    // still takes place below.
    if (!hasBehaviour() || force)
        writeFloat (uniformName, value);
    if (!store)
        return;
    if (uniformName == "progress")
    {
        progress = value;
        // With a behaviour set, a stored progress changes the blink timing instead of the picture
        // directly.
        if (hasBehaviour())
            behaviour.progress = value;
    }
    else if (uniformName == "intensity")
        intensity = value;
    else if (uniformName == "parameter")
        parameter = value;
    else if (uniformName.length() == 6 && uniformName.startsWith ("alpha"))
    {
        // "alphaC" gives 'C' - 'A' = 2 and is stored for unit 2. "alphaM" gives 12, outside the
        // units, and is not stored.
        const auto unit = (int)uniformName[5] - 'A';
        if (validUnit (unit))
            alpha[(size_t)unit] = value;
    }
}

// Unlike setUniform, this and the vector versions below write even while a behaviour is set. They
// store nothing, so the caller has to send such values again after a program switch.
void Modifier::setIntUniform (const juce::String& uniformName, int value)
{
    const auto parameters = programParameters();
    if (!parameters)
        return;
    parameters->setNamedConstant (uniformName.toStdString(), value);
}

void Modifier::setVector3Uniform (const juce::String& uniformName, float x, float y, float z)
{
    const auto parameters = programParameters();
    if (!parameters)
        return;
    parameters->setNamedConstant (uniformName.toStdString(), Ogre::Vector3 (x, y, z));
}

void Modifier::setVector2Uniform (const juce::String& uniformName, float x, float y)
{
    const auto parameters = programParameters();
    if (!parameters)
        return;
    parameters->setNamedConstant (uniformName.toStdString(), Ogre::Vector2 (x, y));
}

void Modifier::setSmoothedUniform (const juce::String& uniformName, float x)
{
    // The first call fixes the name and jumps straight to the value, so its step is 0. Names given
    // in later calls are not looked at; their values move the first uniform.
    if (smoothedName.isEmpty())
    {
        smoothedName = uniformName;
        smoothedCurrent = x;
        smoothing = true;
    }
    smoothedTarget = x;
    const auto difference = x - smoothedCurrent;
    const bool sameSign =
        (difference > 0.0f && smoothedStep > 0.0f) || (difference < 0.0f && smoothedStep < 0.0f);
    // A first move or a change of direction covers a third of the distance per step, and going on
    // the same way a tenth. From 0 toward 1 the step is 0.33; if 1 is given again at 0.33, the
    // remaining 0.67 gives a step of 0.067.
    smoothedStep = difference / (sameSign ? 10.0f : 3.0f);
}

void Modifier::stepSmoothedUniform()
{
    if (!smoothing || smoothedStep == 0.0f || smoothedCurrent == smoothedTarget)
        return;
    smoothedCurrent += smoothedStep;
    // Rounding can carry the value past the target. Clamping makes it land exactly, so the
    // equality test above can end the movement.
    if ((smoothedStep > 0.0f && smoothedCurrent > smoothedTarget) ||
        (smoothedStep < 0.0f && smoothedCurrent < smoothedTarget))
        smoothedCurrent = smoothedTarget;
    // Goes out unforced, so a behaviour holds the write back, yet the value is still stored if the
    // name is one that setUniform remembers.
    setUniform (smoothedName, true, false, smoothedCurrent);
}

} // namespace video
