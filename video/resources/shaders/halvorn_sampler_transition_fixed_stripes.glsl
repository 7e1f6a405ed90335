#pragma include("halvorn_include_finish_transition_sampler_fade.glsl");
// inputXCount vertical stripes, stripe k showing input k.

vec4 samplerTransition (vec2 uv)
{
    float count = max (inputXCount, 1.0);
    float stripe = min (floor (uv.x * count), count - 1.0);
    if (stripe == 0.0)
        return activeA() ? inputA (uv) : vec4 (0.0);
    if (stripe == 1.0)
        return activeB() ? inputB (uv) : vec4 (0.0);
    if (stripe == 2.0)
        return activeC() ? inputC (uv) : vec4 (0.0);
    if (stripe == 3.0)
        return activeD() ? inputD (uv) : vec4 (0.0);
    if (stripe == 4.0)
        return activeE() ? inputE (uv) : vec4 (0.0);
    if (stripe == 5.0)
        return activeF() ? inputF (uv) : vec4 (0.0);
    if (stripe == 6.0)
        return activeG() ? inputG (uv) : vec4 (0.0);
    if (stripe == 7.0)
        return activeH() ? inputH (uv) : vec4 (0.0);
    return vec4 (0.0);
}
