#pragma include("halvorn_include_fx.glsl");
// The effect ripple.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
