#pragma include("halvorn_include_finish_transition_sampler_fade.glsl");
// The active inputs laid over each other, A on top.

vec4 samplerTransition (vec2 uv)
{
    vec4 result = vec4 (0.0);
    float a;
    if (inputXCount > 6.0 && activeH())
    {
        vec4 top = inputH (uv, a);
        result = layOver (result, top, a);
    }
    if (inputXCount > 5.0 && activeG())
    {
        vec4 top = inputG (uv, a);
        result = layOver (result, top, a);
    }
    if (inputXCount > 4.0 && activeF())
    {
        vec4 top = inputF (uv, a);
        result = layOver (result, top, a);
    }
    if (inputXCount > 3.0 && activeE())
    {
        vec4 top = inputE (uv, a);
        result = layOver (result, top, a);
    }
    if (inputXCount > 2.0 && activeD())
    {
        vec4 top = inputD (uv, a);
        result = layOver (result, top, a);
    }
    if (inputXCount >= 1.0 && activeC())
    {
        vec4 top = inputC (uv, a);
        result = layOver (result, top, a);
    }
    if (true && activeB())
    {
        vec4 top = inputB (uv, a);
        result = layOver (result, top, a);
    }
    if (true && activeA())
    {
        vec4 top = inputA (uv, a);
        result = layOver (result, top, a);
    }
    return result;
}
