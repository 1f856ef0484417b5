// A quad over one chunk of the trace; the fragment stage works in the
// widget's pixels, y upwards. No version line: the render state lifts this
// GLSL 1.10 text to the context's own version.
attribute vec4 vertex_position;
uniform float total_width;
uniform float height;
varying vec2 position;

void main()
{
    position = vertex_position.xy;
    gl_Position = vec4(2.0 * vertex_position.x / total_width - 1.0, 2.0 * vertex_position.y / height - 1.0, 0.0,
                       1.0);
}
