// Draws one chunk of a polyline: the line, its glow, a faint fill under it
// and the feedback of the running phase (a scanner fading behind its x, or
// a bar around it). GLSL 1.10, lifted by the render state like the vertex
// stage.
varying vec2 position;

uniform float segments[128];
uniform int nb_segments;
uniform float width;
uniform float height;
uniform float offset_x;

uniform float total_width;

uniform float time;
uniform int looped;
uniform float thickness;
uniform float glow_size;
uniform int fill_under_curve;
uniform int alpha_fill;
uniform int bipolar;
uniform vec4 color;
uniform int curve_feedback;
uniform int fill_feedback;
uniform float feedback_width;
uniform float feedback_x0;
uniform float feedback_x1;
uniform vec4 feedback_color;
uniform int feedback_type;
uniform int stereo;
uniform float margin_bottom;

float SegmentDistance(vec2 p, vec2 a, vec2 b)
{
    vec2 ab = b - a;
    float length2 = dot(ab, ab);
    float t = length2 > 0.0 ? clamp(dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return length(p - (a + t * ab));
}

// 1 at the feedback position, 0 where it does not reach.
float FeedbackAt(float x, float x0)
{
    if (feedback_width <= 0.0)
        return 0.0;
    // A looped curve's feedback wraps around its ends.
    if (feedback_type == 2)
    {
        float half_width = 0.5 * feedback_width;
        float distance_to_x0 = abs(x - x0);
        if (looped == 1)
            distance_to_x0 = min(distance_to_x0, total_width - distance_to_x0);
        return 1.0 - smoothstep(half_width - 1.0, half_width, distance_to_x0);
    }
    float behind = x0 - x;
    if (looped == 1 && behind < 0.0)
        behind += total_width;
    if (behind < 0.0 || behind > feedback_width)
        return 0.0;
    float t = behind / feedback_width;
    if (feedback_type == 0)
        return (1.0 - t) * (1.0 - t);
    if (feedback_type == 1)
        return 1.0 - t;
    return 0.0;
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

    float feedback = FeedbackAt(p.x, feedback_x0);
    if (stereo == 1)
        feedback = max(feedback, FeedbackAt(p.x, feedback_x1));
    // A slow breath keeps the feedback alive while the phase stands still.
    feedback *= 0.85 + 0.15 * sin(time * 4.0);

    vec4 result = vec4(0.0);
    if (fill_under_curve == 1 && above_curve_span)
    {
        float base = bipolar == 1 ? 0.5 * height : margin_bottom;
        float low = min(base, curve_y);
        float high = max(base, curve_y);
        if (p.y >= low && p.y <= high)
        {
            float depth = high > low ? (p.y - low) / (high - low) : 1.0;
            float fill_alpha = alpha_fill == 1 ? 0.04 + 0.14 * depth : 0.15;
            result = Over(result, color.rgb, fill_alpha * color.a);
            if (fill_feedback == 1)
                result = Over(result, feedback_color.rgb, 0.45 * feedback * feedback_color.a);
        }
    }

    float half_thickness = 0.5 * thickness;
    if (glow_size > 0.0)
    {
        float glow = 1.0 - smoothstep(0.0, glow_size, distance_to_curve - half_thickness);
        result = Over(result, color.rgb, 0.3 * glow * glow * color.a);
    }

    float line = 1.0 - smoothstep(half_thickness - 0.5, half_thickness + 0.5, distance_to_curve);
    vec3 line_rgb = color.rgb;
    if (curve_feedback == 1)
        line_rgb = mix(line_rgb, feedback_color.rgb, feedback * feedback_color.a);
    result = Over(result, line_rgb, line * color.a);

    gl_FragColor = result.a > 0.0 ? vec4(result.rgb / result.a, result.a) : vec4(0.0);
}
