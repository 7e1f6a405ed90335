#pragma include("halvorn_include_finish_transition_translate.glsl");
// Rings over both sides, screen-blended.

uniform float time;

vec4 transition (vec2 uv)
{
    vec2 v = uv - 0.5;
    float d = length (v);
    vec2 direction = d > 0.0 ? v / d : vec2 (0.0);
    float wave = sin (20.0 * d - 10.0 * time);
    vec4 left = leftAt (0.5 + direction * (d + progress * 0.05 * wave));
    vec4 right = rightAt (0.5 + direction * (d + (1.0 - progress) * 0.05 * wave));
    return screenBlend (left, right, progress);
}
