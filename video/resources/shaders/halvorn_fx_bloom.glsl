#pragma include("halvorn_include_fx.glsl");
// The effect bloom.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
