#pragma include("halvorn_include_finish_transition_translate.glsl");
// A straight edge sweeps the right side in at an angle.

uniform float angle;
uniform float softEdge;

vec4 transition (vec2 uv)
{
    vec2 p = uv - 0.5;
    p = vec2 (p.x * cos (angle) - p.y * sin (angle), p.x * sin (angle) + p.y * cos (angle)) + 0.5;
    float t = 0.5 + (2.0 * progress - 1.0) * 0.70710678;
    float soft = max (softEdge, 0.00001);
    float edge = mix (-soft, 1.0, t);
    float delta = 1.0 - p.x;
    vec4 colour = delta < edge ? rightAt (uv) : mix (rightAt (uv), leftAt (uv), clamp ((delta - edge) / soft, 0.0, 1.0));
    colour.a = 1.0;
    return colour;
}
