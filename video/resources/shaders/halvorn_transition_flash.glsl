#pragma include("halvorn_include_finish_transition_translate.glsl");
// Through a flash of colour from one side to the other.

uniform float flashR;
uniform float flashG;
uniform float flashB;
uniform float flashA;

vec4 transition (vec2 uv)
{
    vec4 flashColour = vec4 (flashR, flashG, flashB, flashA);
    if (progress < 0.5)
        return mix (leftAt (uv), flashColour, 2.0 * progress);
    return mix (flashColour, rightAt (uv), 2.0 * (progress - 0.5));
}
