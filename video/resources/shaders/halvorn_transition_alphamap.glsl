#pragma include("halvorn_include_finish_transition_translate.glsl");
// Reveals the right side where a mask picture is darker than the progress.

uniform sampler2D alphamap;

vec4 transition (vec2 uv)
{
    vec4 left = leftAt (uv);
    vec4 right = rightAt (uv);
    if (progress <= 0.0)
        return left;
    if (progress >= 1.0)
        return right;
    float m = texture2D (alphamap, uv).a;
    if (abs (progress - m) < 0.1)
        return mix (left, right, (progress - m + 0.1) / 0.2);
    return m > progress ? left : right;
}
