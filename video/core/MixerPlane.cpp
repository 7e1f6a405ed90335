/*
 * Mixes input units through a shader program picked by their routes and passes the picture along a
 * chain of effect stages. Values arrive at setUniform, which keeps some in fields and turns a
 * route change into a new program selection; setFragmentProgram then sends the kept values to the
 * newly selected program. setTexture sizes the stages before it applies the held models. While
 * Ogre updates the stage targets, the two target callbacks swap the plane's material so that a
 * later stage can draw the result of the one before.
 */
#include "video/core/MixerPlane.h"

#include "video/fx/FxModel.h"

#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>

#include <algorithm>
#include <tuple>
#include <cmath>

namespace video
{

std::atomic<int> MixerPlane::mixerInstances{0};

namespace
{
    juce::String letterOfUnit (int unit)
    {
        return juce::String::charToString ((juce::juce_wchar) ('A' + unit));
    }

    juce::String routeLetter (int route)
    {
        switch (route)
        {
        case 1:
            return "R";
        case 0:
            return "T";
        case -1:
            return "L";
        default:
            return "X";
        }
    }

    // Each name here must be known to storedField, because setFragmentProgram dereferences its
    // result without a null test.
    constexpr const char* kStoredOrder[] = {"inputXCount", "inputYCount", "alphaM",     "hueM",
                                            "contrastM",   "brightnessM", "saturationM"};
} // namespace

MixerPlane::MixerPlane (const juce::String& planeName, Ogre::SceneManager* scene, Ogre::Viewport* main,
                        Ogre::Viewport* second, vice::HeavyWeightWindowComponentResizeLocker* locker,
                        bool variants)
    : SourcePlane (planeName, scene, main, second, locker), routingVariants (variants)
{
    ++mixerInstances;
    reset();
}

MixerPlane::~MixerPlane()
{
    --mixerInstances;
}

// Changes the fields only: no uniform is sent and no program selected, so a shader sees these
// values at the next program change. Muted units stay muted.
void MixerPlane::reset()
{
    routes.fill (0);
    routes[0] = -1;
    routes[1] = 1;
    routes[2] = -1;
    routes[3] = 1;
    inputXCount = inputYCount = 1.0f;
    alphaM = hueM = contrastM = brightnessM = saturationM = 1.0f;
    // Corners 0 to 3 are (0,0), (1,0), (1,1) and (0,1), the whole unit square.
    perspectiveX = {0.0f, 1.0f, 1.0f, 0.0f};
    perspectiveY = {0.0f, 0.0f, 1.0f, 1.0f};
}

// An index out of range gives 0, which can't be told from a unit whose route is 0.
int MixerPlane::getRoute (int unit) const
{
    return unit >= 0 && unit < kUnits ? routes[(size_t)unit] : 0;
}

juce::String MixerPlane::getRoutingSuffix() const
{
    if (!routingVariants)
        return {};
    // The order is A, C, B, D, not alphabetical, and is part of the program's name. The routes set
    // by reset give "_AL_CL_BR_DR".
    return "_A" + routeLetter (routes[0]) + "_C" + routeLetter (routes[2]) + "_B" + routeLetter (routes[1]) +
           "_D" + routeLetter (routes[3]);
}

float* MixerPlane::storedField (const juce::String& uniformName)
{
    if (uniformName == "inputXCount")
        return &inputXCount;
    if (uniformName == "inputYCount")
        return &inputYCount;
    if (uniformName == "alphaM")
        return &alphaM;
    if (uniformName == "hueM")
        return &hueM;
    if (uniformName == "contrastM")
        return &contrastM;
    if (uniformName == "brightnessM")
        return &brightnessM;
    if (uniformName == "saturationM")
        return &saturationM;
    for (int corner = 0; corner < 4; ++corner)
    {
        if (uniformName == "perspectiveX" + juce::String (corner))
            return &perspectiveX[(size_t)corner];
        if (uniformName == "perspectiveY" + juce::String (corner))
            return &perspectiveY[(size_t)corner];
    }
    return nullptr;
}

// An unknown name gives NaN, which compares unequal even to itself, so test the result with isnan.
float MixerPlane::getStoredValue (const juce::String& uniformName) const
{
    auto* field = const_cast<MixerPlane*> (this)->storedField (uniformName);
    return field != nullptr ? *field : std::nanf ("");
}

bool MixerPlane::setFragmentProgram (const juce::String& newProgramName)
{
    // Kept without the suffix, so that a later route change can build the name afresh instead of
    // adding a second suffix.
    programName = newProgramName;
    const bool changed = SourcePlane::setFragmentProgram (newProgramName + getRoutingSuffix());
    if (changed && pass->hasFragmentProgram())
    {
        // A newly selected program has not been given these values yet. Storing them again writes
        // each field's own value back.
        for (const auto* uniformName : kStoredOrder)
            setUniform (uniformName, true, false, *storedField (uniformName));
        for (int corner = 0; corner < 4; ++corner)
        {
            setUniform ("perspectiveX" + juce::String (corner), true, false, perspectiveX[(size_t)corner]);
            setUniform ("perspectiveY" + juce::String (corner), true, false, perspectiveY[(size_t)corner]);
        }
    }
    return changed;
}

void MixerPlane::setAlphaMuted (int unit, bool on)
{
    if (unit >= 0 && unit < kUnits)
        muted[(size_t)unit] = on;
    SourcePlane::setAlphaMuted (unit, on);
}

void MixerPlane::setUniform (const juce::String& uniformName, bool store, bool force, float value)
{
    // A muted unit's alpha goes to setAlpha and not to the shader. With store false the value
    // skips this and reaches the base class even for a muted unit.
    if (store && uniformName.substring (0, 5).equalsIgnoreCase ("alpha"))
        for (int unit = 0; unit < kUnits; ++unit)
            if (uniformName == "alpha" + letterOfUnit (unit) && muted[(size_t)unit])
            {
                setAlpha (unit, value);
                return;
            }
    SourcePlane::setUniform (uniformName, store, force, value);
    if (!store)
        return;
    const bool route = uniformName.substring (0, 5).equalsIgnoreCase ("route");
    if (route)
    {
        // The prefix matches in any case, the unit letter only as a capital. "routeB" with 1 sets
        // routes[1], and the suffix then holds "_BR".
        const auto letter = uniformName.substring (5);
        for (int unit = 0; unit < kUnits; ++unit)
            if (letter == letterOfUnit (unit))
                routes[(size_t)unit] = (int)value;
        // This comes back into setUniform for the stored values, but none of their names starts
        // with "route", so the recursion ends there.
        if (programName.isNotEmpty())
            setFragmentProgram (programName);
    }
    else if (auto* field = storedField (uniformName))
        *field = value;
}

void MixerPlane::applyHeldModels (bool shaderChanged, bool parametersChanged, bool clocksChanged,
                                  bool audioChanged)
{
    if (auto* main = getMainFxModel())
    {
        // The main model drives stage 0 and stageModels[i] drives stage i + 1. Change flags are
        // cleared only after the model has been applied.
        applyStageModel (0, *main, shaderChanged, parametersChanged, clocksChanged, audioChanged);
        main->setAllChanged (false);
    }
    for (int i = 0; i < kStageModels; ++i)
        if (auto* model = stageModels[(size_t)i])
        {
            applyStageModel (i + 1, *model, shaderChanged, parametersChanged, clocksChanged, audioChanged);
            model->setAllChanged (false);
        }
}

// Keeps the model's address, not a copy, so the model must outlive its use here. Index 0 is the
// main model, 1 to kStageModels the later stages; others are ignored. All held models are applied
// again, not just this one.
void MixerPlane::setFxModel (int index, FxModel& model, bool shaderChanged, bool parametersChanged,
                             bool clocksChanged, bool audioChanged)
{
    if (index == 0)
        setMainFxModel (&model);
    else if (index >= 1 && index <= kStageModels)
        stageModels[(size_t)(index - 1)] = &model;
    else
        return;
    applyHeldModels (shaderChanged, parametersChanged, clocksChanged, audioChanged);
}

void MixerPlane::setTexture (const juce::String& textureName, int unit, int filterOption)
{
    Modifier::setTexture (textureName, unit, filterOption);
    setStageAddressing (unit, Ogre::TAM_BORDER);

    // The stages are sized before the models are applied again: a stage made by this resize starts
    // inactive, and only an application switches it on.
    int width = 0, height = 0;
    if (auto own = Ogre::TextureManager::getSingleton().getByName (name.toStdString()))
    {
        width = (int)own->getWidth();
        height = (int)own->getHeight();
    }
    // The plane's own texture size, or 0 by 0 without one, is the starting point for the search
    // over the inputs. If either result is 0 the stages keep their former size.
    std::tie (width, height) = largestInputSize (width, height);
    if (width != 0 && height != 0)
    {
        resizeStages (width, height);
        stageWidth = width;
        stageHeight = height;
    }
    applyHeldModels (true, true, true, true);
    updateAspect (mainViewport);
    updateAspect (secondViewport);
}

int MixerPlane::stageOf (Ogre::RenderTarget* target) const
{
    // The null test keeps a null target from matching a stage that has no target yet.
    for (int k = 0; k < kStages; ++k)
        if (target != nullptr && stages[(size_t)k].target == target)
            return k;
    return -1;
}

void MixerPlane::preRenderTargetUpdate (const Ogre::RenderTargetEvent& event)
{
    const auto stage = stageOf (event.source);
    if (stage < 0)
        return;
    auto* main = getMainFxModel();
    // With the main model enabled, stage 2 draws the material of stage 1. Stage 0 has none before
    // it and draws the shown material, as do all stages while the main model is missing or
    // disabled.
    if (stage > 0 && main != nullptr && main->isEnabled())
        setMaterialName (stages[(size_t)(stage - 1)].name, true);
    else
        setMaterialName (getShownMaterial(), false);
}

void MixerPlane::postRenderTargetUpdate (const Ogre::RenderTargetEvent& event)
{
    const auto stage = stageOf (event.source);
    // Leaves the plane showing the stage just finished, so after the last stage's update it
    // carries that stage's result.
    if (stage >= 0)
        setMaterialName (stages[(size_t)stage].name, true);
}

} // namespace video
