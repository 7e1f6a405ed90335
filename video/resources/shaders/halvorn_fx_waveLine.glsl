#pragma include("halvorn_include_fx.glsl");
// White columns whose soft edges grow with each column's brightness.

void main()
{
    vec2 c = fxCoord();
    float width = 1.0 / max (parameter, 0.001);
    float column = floor (c.x / width);
    float fraction = fract (c.x / width);
    float f = fraction > 0.5 ? 1.0 - fraction : fraction;
    vec4 edgeSample = fxSample (vec2 (column * width, c.y));
    float g = (edgeSample.r + edgeSample.g + edgeSample.b) / 6.0;
    if (f > 0.45)
        g = 1.0;
    else if (f < 0.5 - g)
        g = 0.0;
    else
        g = 1.0 - (0.45 - f) / g;
    gl_FragColor = vec4 (1.0, 1.0, 1.0, fxSample (c).a * g);
}
