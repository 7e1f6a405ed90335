#pragma include("halvorn_include_fx.glsl");
// The effect flash.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
