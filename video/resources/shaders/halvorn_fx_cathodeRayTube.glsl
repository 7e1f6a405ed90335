#pragma include("halvorn_include_fx.glsl");
// An old screen: split red and blue, vignette, tint and flicker.

void main()
{
    vec2 c = fxCoord();
    vec4 s = fxSample (c);
    float k = (0.003 + parameter) * 3.0 / 500.0;
    vec3 col = vec3 (fxSample (vec2 (c.x + k, c.y)).r, s.g, fxSample (vec2 (c.x - k, c.y)).b);
    col = clamp (0.5 * col + 0.6 * col * col, 0.0, 1.0);
    vec3 col2 = col * (0.5 + 16.0 * audioEnergy * c.x * c.y * (1.0 - c.x) * (1.0 - c.y));
    col = mix (col, col2, 2.0 * audioEnergy);
    col *= vec3 (0.8, 1.0, 0.7);
    col *= 0.9 + 0.1 * sin (10.0 * time + 1000.0 * c.y);
    col *= 0.97 + 0.03 * sin (110.0 * time);
    gl_FragColor = mix (s, vec4 (col, s.a), intensity);
}
