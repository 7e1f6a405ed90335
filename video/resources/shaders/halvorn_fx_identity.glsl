#pragma include("halvorn_include_fx.glsl");
// The picture as it is.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
