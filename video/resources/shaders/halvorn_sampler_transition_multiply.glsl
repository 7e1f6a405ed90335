#pragma include("halvorn_include_finish_transition_sampler_fade.glsl");
// The active inputs multiplied; none active gives opaque black.

vec4 samplerTransition (vec2 uv)
{
    vec4 result = vec4 (0.0, 0.0, 0.0, 1.0);
    bool first = true;
    if (activeA())
    {
        result = first ? inputA (uv) : result * inputA (uv);
        first = false;
    }
    if (activeB())
    {
        result = first ? inputB (uv) : result * inputB (uv);
        first = false;
    }
    if (activeC())
    {
        result = first ? inputC (uv) : result * inputC (uv);
        first = false;
    }
    if (activeD())
    {
        result = first ? inputD (uv) : result * inputD (uv);
        first = false;
    }
    if (activeE())
    {
        result = first ? inputE (uv) : result * inputE (uv);
        first = false;
    }
    if (activeF())
    {
        result = first ? inputF (uv) : result * inputF (uv);
        first = false;
    }
    if (activeG())
    {
        result = first ? inputG (uv) : result * inputG (uv);
        first = false;
    }
    if (activeH())
    {
        result = first ? inputH (uv) : result * inputH (uv);
        first = false;
    }
    return result;
}
