#pragma include("halvorn_include_sampler_pixel_functions.glsl");
// The master picture control.

uniform sampler2D textureA;
uniform float perspectiveX0;
uniform float perspectiveX1;
uniform float perspectiveX2;
uniform float perspectiveX3;
uniform float perspectiveY0;
uniform float perspectiveY1;
uniform float perspectiveY2;
uniform float perspectiveY3;
uniform float hueM;
uniform float contrastM;
uniform float brightnessM;
uniform float saturationM;

void main()
{
    vec2 c = perspectiveMap (gl_TexCoord[0].st, vec4 (perspectiveX0, perspectiveX1, perspectiveX2, perspectiveX3),
                             vec4 (perspectiveY0, perspectiveY1, perspectiveY2, perspectiveY3));
    vec4 colour = texture2D (textureA, c);
    colour.rgb = samplerPictureControl (colour.rgb, hueM, contrastM, brightnessM, saturationM);
    gl_FragColor = colour;
}
