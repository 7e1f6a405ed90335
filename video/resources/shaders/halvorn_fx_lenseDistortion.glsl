#pragma include("halvorn_include_fx.glsl");
// Barrel and pincushion distortion about the centre.

void main()
{
    vec2 d = fxCoord() - 0.5;
    float k = 10.0 * (intensity - 0.5);
    float q = 10.0 * (parameter - 0.5);
    float r2 = dot (d, d);
    float f = q == 0.0 ? 1.0 + r2 * k : 1.0 + r2 * (k + q * sqrt (r2));
    gl_FragColor = vec4 (fxSample (f * d + 0.5).rgb, 1.0);
}
