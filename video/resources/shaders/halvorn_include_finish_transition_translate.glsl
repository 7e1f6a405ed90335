#pragma include("halvorn_include_transition_variables.glsl");
// Routing of the inputs onto the two sides of the fader and the final stage of every transition.

#ifndef routeA
#define routeA 0
#endif
#ifndef routeB
#define routeB 2
#endif
#ifndef routeC
#define routeC 0
#endif
#ifndef routeD
#define routeD 2
#endif

vec4 transition (vec2 uv);

// The left side: A and/or C, C the upper one.
vec4 leftAt (vec2 uv)
{
#if routeA == 0 && routeC == 0
    vec4 a = inputA (uv);
    vec4 c = inputC (uv);
    if (blendModeC == 0.0)
        return layOver (a, c, alphaC);
    return screenBlend (a, c, alphaC / max (alphaA + alphaC, 0.001));
#elif routeA == 0
    return inputA (uv);
#elif routeC == 0
    return inputC (uv);
#else
    return vec4 (0.0);
#endif
}

// The right side: B and/or D, D the upper one.
vec4 rightAt (vec2 uv)
{
#if routeB == 2 && routeD == 2
    vec4 b = inputB (uv);
    vec4 d = inputD (uv);
    if (blendModeD == 0.0)
        return layOver (b, d, alphaD);
    return screenBlend (b, d, alphaD / max (alphaB + alphaD, 0.001));
#elif routeB == 2
    return inputB (uv);
#elif routeD == 2
    return inputD (uv);
#else
    return vec4 (0.0);
#endif
}

vec4 throughBlend (vec4 result, vec4 colour, float alpha, float mode, float total)
{
    return screenBlend (result, colour, mode == 0.0 ? alpha : alpha / total);
}

void main()
{
    vec2 uv = transitionCoord();
    vec4 result = transition (uv);
    float throughCount = float (routeA == 1) + float (routeB == 1) + float (routeC == 1) + float (routeD == 1);
#if routeA == 1 && routeB == 1 && routeC == 1 && routeD == 1
    result = inputA (uv);
#endif
    float total = result.a;
#if routeA == 1
    total += alphaA * blendModeA;
#endif
#if routeB == 1
    total += alphaB * blendModeB;
#endif
#if routeC == 1
    total += alphaC * blendModeC;
#endif
#if routeD == 1
    total += alphaD * blendModeD;
#endif
    if (throughCount < 4.0)
        total += result.a;
    if (total == 0.0)
        total = 1.0;
#if routeA == 1 && !(routeB == 1 && routeC == 1 && routeD == 1)
    result = throughBlend (result, inputA (uv), alphaA, blendModeA, total);
#endif
#if routeB == 1
    result = throughBlend (result, inputB (uv), alphaB, blendModeB, total);
#endif
#if routeC == 1
    result = throughBlend (result, inputC (uv), alphaC, blendModeC, total);
#endif
#if routeD == 1
    result = throughBlend (result, inputD (uv), alphaD, blendModeD, total);
#endif
    result.rgb *= alphaM;
    result.rgb = pictureControl (result.rgb, brightnessM, saturationM, contrastM);
    gl_FragColor = result;
}
