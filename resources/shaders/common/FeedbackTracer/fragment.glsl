// Draws one chunk of the scrolling trace: the line, its glow and an
// optional fill towards the zero line, brighter at the newest (right) end
// when asked. GLSL 1.10, lifted by the render state like the vertex stage.
varying vec2 position;

uniform float segments[128];
uniform int nb_segments;
uniform float width;
uniform float total_width;
uniform float height;
uniform float offset_x;

uniform float time;
uniform float thickness;
uniform float glow_size;
uniform int white_right;
uniform int curve_gradient_opacity;
uniform int fill_with_alpha;
uniform int fill_gradient_opacity;
uniform int pulse;
uniform int bipolar;
uniform vec4 color;

float SegmentDistance(vec2 p, vec2 a, vec2 b)
{
    vec2 ab = b - a;
    float length2 = dot(ab, ab);
    float t = length2 > 0.0 ? clamp(dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return length(p - (a + t * ab));
}

// Source-over of a straight colour onto a premultiplied one.
vec4 Over(vec4 below, vec3 rgb, float alpha)
{
    return vec4(rgb * alpha + below.rgb * (1.0 - alpha), alpha + below.a * (1.0 - alpha));
}

void main()
{
    vec2 p = position;
    float distance_to_curve = 1.0e6;
    float curve_y = 0.0;
    bool above_curve_span = false;
    for (int i = 0; i < 63; ++i)
    {
        if (i + 1 >= nb_segments)
            break;
        vec2 a = vec2(segments[2 * i], segments[2 * i + 1]);
        vec2 b = vec2(segments[2 * i + 2], segments[2 * i + 3]);
        distance_to_curve = min(distance_to_curve, SegmentDistance(p, a, b));
        if (!above_curve_span && p.x >= a.x && p.x <= b.x)
        {
            curve_y = b.x > a.x ? mix(a.y, b.y, (p.x - a.x) / (b.x - a.x)) : max(a.y, b.y);
            above_curve_span = true;
        }
    }

    // 0 at the oldest (left) end, 1 at the newest.
    float age = total_width > 0.0 ? clamp(p.x / total_width, 0.0, 1.0) : 1.0;
    float strength = curve_gradient_opacity == 1 ? age : 1.0;
    if (pulse == 1)
        strength *= 0.8 + 0.2 * sin(6.2831853 * time);

    vec3 rgb = color.rgb;
    if (white_right == 1)
        rgb = mix(rgb, vec3(1.0), 0.6 * smoothstep(0.8, 1.0, age));

    vec4 result = vec4(0.0);
    if (fill_with_alpha == 1 && above_curve_span)
    {
        float base = bipolar == 1 ? 0.5 * height : 0.0;
        float low = min(base, curve_y);
        float high = max(base, curve_y);
        if (p.y >= low && p.y <= high)
        {
            // Denser towards the trace than at the zero line.
            float towards_curve = high > low ? abs(p.y - base) / (high - low) : 1.0;
            float fill_alpha = fill_gradient_opacity == 1 ? 0.05 + 0.3 * towards_curve : 0.2;
            result = Over(result, color.rgb, fill_alpha * strength * color.a);
        }
    }

    float half_thickness = 0.5 * thickness;
    if (glow_size > 0.0)
    {
        float glow = 1.0 - smoothstep(0.0, glow_size, distance_to_curve - half_thickness);
        result = Over(result, rgb, 0.35 * glow * glow * strength * color.a);
    }

    float line = 1.0 - smoothstep(half_thickness - 0.5, half_thickness + 0.5, distance_to_curve);
    result = Over(result, rgb, line * strength * color.a);

    gl_FragColor = result.a > 0.0 ? vec4(result.rgb / result.a, result.a) : vec4(0.0);
}
