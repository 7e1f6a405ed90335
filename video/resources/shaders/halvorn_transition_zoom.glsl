#pragma include("halvorn_include_finish_transition_translate.glsl");
// A radial blur through the middle of a screen blend of the sides.

vec4 transition (vec2 uv)
{
    if (progress <= 0.0)
        return leftAt (uv);
    if (progress >= 1.0)
        return rightAt (uv);
    vec2 toCentre = (0.5 - uv) * sin (3.141592654 * progress);
    vec4 colour = vec4 (0.0);
    float total = 0.0;
    for (int i = 0; i < 10; i++)
    {
        float t = float (i) / 10.0;
        float weight = 4.0 * (t - t * t);
        vec2 q = uv + toCentre * t;
        vec4 s = screenBlend (leftAt (q), rightAt (q), progress);
        s.rgb *= s.a;
        colour += s * weight;
        total += weight;
    }
    colour /= total + 0.00001;
    colour.rgb /= colour.a + 0.00001;
    return colour;
}
