#pragma include("halvorn_include_finish_transition_translate.glsl");
// The blends that mix the two sides colour by colour.

vec4 blendSides (vec4 left, vec4 right, float p)
{
#if defined(TRANSITIONADD)
    vec2 w = screenWeights (p);
    return left * w.x + right * w.y;
#elif defined(TRANSITIONMULTIPLY)
    if (p <= 0.5)
        return left * mix (vec4 (1.0), right, 2.0 * p);
    return mix (left, vec4 (1.0), 2.0 * (p - 0.5)) * right;
#elif defined(TRANSITIONSCREEN)
    return screenBlend (left, right, p);
#else
    return mix (left, right, p);
#endif
}

vec4 transition (vec2 uv)
{
    return blendSides (leftAt (uv), rightAt (uv), progress);
}
