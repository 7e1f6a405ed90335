#pragma include("halvorn_include_finish_transition_translate.glsl");
// The transition rgbshift.

vec4 transition (vec2 uv)
{
    return mix (leftAt (uv), rightAt (uv), progress);
}
