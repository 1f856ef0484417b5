#version 120
// A quad over one chunk of the curve; the fragment stage works in the
// widget's pixels, y upwards.
varying vec2 position;

void main()
{
    position = gl_Vertex.xy;
    gl_Position = ftransform();
}
