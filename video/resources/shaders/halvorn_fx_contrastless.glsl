#pragma include("halvorn_include_fx.glsl");
// The effect contrastless.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
