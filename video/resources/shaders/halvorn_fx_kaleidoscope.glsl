#pragma include("halvorn_include_fx.glsl");
// The effect kaleidoscope.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
