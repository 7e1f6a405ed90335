#pragma include("halvorn_include_finish_transition_sampler_fade.glsl");
// One vertical stripe per active input, in input order.

vec4 samplerTransition (vec2 uv)
{
    float count = float (activeA()) + float (activeB()) + float (activeC()) + float (activeD()) + float (activeE()) + float (activeF()) + float (activeG()) + float (activeH());
    if (count == 0.0)
        return vec4 (0.0);
    float stripe = min (floor (uv.x * count), count - 1.0);
    float k = 0.0;
    if (activeA())
    {
        if (k == stripe)
            return inputA (uv);
        k += 1.0;
    }
    if (activeB())
    {
        if (k == stripe)
            return inputB (uv);
        k += 1.0;
    }
    if (activeC())
    {
        if (k == stripe)
            return inputC (uv);
        k += 1.0;
    }
    if (activeD())
    {
        if (k == stripe)
            return inputD (uv);
        k += 1.0;
    }
    if (activeE())
    {
        if (k == stripe)
            return inputE (uv);
        k += 1.0;
    }
    if (activeF())
    {
        if (k == stripe)
            return inputF (uv);
        k += 1.0;
    }
    if (activeG())
    {
        if (k == stripe)
            return inputG (uv);
        k += 1.0;
    }
    if (activeH())
    {
        if (k == stripe)
            return inputH (uv);
        k += 1.0;
    }
    return vec4 (0.0);
}
