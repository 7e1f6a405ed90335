#pragma include("halvorn_include_finish_transition_sampler_fade.glsl");
// Every input weighted by its alpha, all added.

vec4 samplerTransition (vec2 uv)
{
    return inputA (uv)
         + inputB (uv)
         + inputC (uv)
         + inputD (uv)
         + inputE (uv)
         + inputF (uv)
         + inputG (uv)
         + inputH (uv);
}
