#pragma include("halvorn_include_fx.glsl");
// The effect contrastmore.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
