#pragma include("halvorn_include_fx.glsl");
// A radial blur toward the centre.

void main()
{
    vec2 c = fxCoord();
    float passes = floor (1.0 + 29.0 * parameter);
    vec2 toCentre = (0.5 - c) * intensity * audioEnergy;
    vec4 colour = vec4 (0.0);
    float total = 0.0;
    for (int i = 0; i < 30; i++)
    {
        if (float (i) >= passes)
            break;
        float t = float (i) / passes;
        float weight = 4.0 * (t - t * t);
        vec4 s = fxSample (c + toCentre * t);
        s.rgb *= s.a;
        colour += s * weight;
        total += weight;
    }
    colour /= total + 0.00001;
    colour.rgb /= colour.a + 0.00001;
    gl_FragColor = colour;
}
