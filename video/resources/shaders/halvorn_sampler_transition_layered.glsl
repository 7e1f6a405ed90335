#pragma include("halvorn_include_finish_transition_sampler_fade.glsl");
// The active inputs laid over each other, A on top.

vec4 samplerTransition (vec2 uv)
{
    vec4 result = vec4 (0.0);
    if (inputXCount > 6.0 && activeH())
        result = layOver (result, inputH (uv), alphaH);
    if (inputXCount > 5.0 && activeG())
        result = layOver (result, inputG (uv), alphaG);
    if (inputXCount > 4.0 && activeF())
        result = layOver (result, inputF (uv), alphaF);
    if (inputXCount > 3.0 && activeE())
        result = layOver (result, inputE (uv), alphaE);
    if (inputXCount > 2.0 && activeD())
        result = layOver (result, inputD (uv), alphaD);
    if (inputXCount >= 1.0 && activeC())
        result = layOver (result, inputC (uv), alphaC);
    if (true && activeB())
        result = layOver (result, inputB (uv), alphaB);
    if (true && activeA())
        result = layOver (result, inputA (uv), alphaA);
    return result;
}
