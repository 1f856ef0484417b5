#version 120
// Plain coloured geometry, as the fixed-function pipeline draws it.
void main()
{
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
