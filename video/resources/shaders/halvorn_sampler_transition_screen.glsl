#pragma include("halvorn_include_finish_transition_sampler_fade.glsl");
// The inputs screen-blended in turn by their share of the alphas.

vec4 samplerTransition (vec2 uv)
{
    float total = alphaA + alphaB + alphaC + alphaD + alphaE + alphaF + alphaG + alphaH;
    if (total == 0.0)
        total = 1.0;
    vec4 result = vec4 (0.0);
    result = screenBlend (result, inputA (uv), alphaA / total);
    result = screenBlend (result, inputB (uv), alphaB / total);
    result = screenBlend (result, inputC (uv), alphaC / total);
    result = screenBlend (result, inputD (uv), alphaD / total);
    result = screenBlend (result, inputE (uv), alphaE / total);
    result = screenBlend (result, inputF (uv), alphaF / total);
    result = screenBlend (result, inputG (uv), alphaG / total);
    result = screenBlend (result, inputH (uv), alphaH / total);
    result.rgb *= result.a;
    return result;
}
