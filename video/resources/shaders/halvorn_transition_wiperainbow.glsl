#pragma include("halvorn_include_finish_transition_translate.glsl");
// A wipe whose soft edge separates into colours.

uniform float angle;
uniform float softEdge;

vec4 transition (vec2 uv)
{
    vec2 v = vec2 (cos (angle), sin (angle));
    v /= max (abs (v.x) + abs (v.y), 0.000001);
    float soft = max (softEdge, 0.00001);
    float x = smoothstep (-soft, 0.0, dot (v, uv) - (dot (v, vec2 (0.5)) - 0.5 + progress * (1.0 + soft)));
    vec4 m = vec4 (smoothstep (0.5, 1.0, x), smoothstep (0.25, 0.75, x), smoothstep (0.0, 0.5, x), x);
    return mix (rightAt (uv), leftAt (uv), m);
}
