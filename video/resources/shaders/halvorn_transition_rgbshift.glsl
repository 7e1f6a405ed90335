#pragma include("halvorn_include_finish_transition_translate.glsl");
// Red and blue pulled apart on both sides, screen-blended.

vec4 transition (vec2 uv)
{
    vec4 left = leftAt (uv);
    vec4 right = rightAt (uv);
    left.r = leftAt (uv + vec2 (progress, 0.0)).r;
    left.b = leftAt (uv - vec2 (progress, 0.0)).b;
    right.r = rightAt (uv + vec2 (1.0 - progress, 0.0)).r;
    right.b = rightAt (uv - vec2 (1.0 - progress, 0.0)).b;
    return screenBlend (left, right, progress);
}
