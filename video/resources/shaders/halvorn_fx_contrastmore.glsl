#pragma include("halvorn_include_fx.glsl");
// Brighter, less saturated, more contrast.

void main()
{
    vec4 s = fxSample (fxCoord());
    s.rgb = pictureControl (s.rgb, 1.0 + audioEnergy * intensity, 1.0 - intensity, 1.0 + 5.0 * parameter);
    gl_FragColor = s;
}
