#pragma include("halvorn_include_fx.glsl");
// The effect radiaDisplace.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
