/*
 * Draws the scope trace on the OpenGL context's thread from a copy of the message thread's state.
 * OnColumnsBuilt, called after a column build, a gain change or a resize, publishes columns, gain,
 * scale and size as one snapshot under the lock. RenderOpenGL copies snapshot and painter under
 * the same lock, then draws without holding it. RenderTrace works from its arguments alone,
 * turning the columns into three pairs of bands: a wide envelope, a glow and the line itself.
 */
#include "jucecorvanelib/src/widgets/meters/OpenGLOscilloscope.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/meters/MeterParams.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The alpha byte is zero, so the colour is invisible until Band sets an alpha.
constexpr juce::uint32 kBandRgb = 0x0046FFC6u;

juce::Colour Band(juce::uint8 alpha)
{
    return juce::Colour(kBandRgb).withAlpha(alpha);
}

// One painter, built on first use and shared by the scopes that have none of their own.
GLScopeBandPainter& DefaultPainter()
{
    static GLScopeBandPainter painter;
    return painter;
}
} // namespace

OpenGLOscilloscope::OpenGLOscilloscope(const std::string& name,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       const std::vector<int>& paramIds)
    : Oscilloscope(name, generator, paramIds)
{
    SetOpenGLRendered(true);
}

std::unique_ptr<OpenGLOscilloscope> OpenGLOscilloscope::Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder)
{
    auto scope = std::make_unique<OpenGLOscilloscope>(name, &builder, DeclaredParamIds(node, name, builder.GetContext()));
    scope->ReadZoom(node);
    return scope;
}

void OpenGLOscilloscope::SetPainter(ScopeBandPainter* painter)
{
    // RenderOpenGL uses its copy of the pointer after releasing the lock, so a replaced painter
    // must stay alive until a render already under way has ended.
    const std::lock_guard<std::mutex> lock(mSnapshotLock);
    mPainter = painter;
}

OpenGLOscilloscope::Snapshot OpenGLOscilloscope::GetSnapshot() const
{
    const std::lock_guard<std::mutex> lock(mSnapshotLock);
    return mSnapshot;
}

void OpenGLOscilloscope::OnColumnsBuilt()
{
    // The snapshot is built before locking and swapped in, so the render thread waits only for the
    // swap. The old columns are freed after the lock is released, because next was declared before
    // it.
    Snapshot next{GetColumns(), GetGain(), GetScale(), getWidth(), getHeight()};
    const std::lock_guard<std::mutex> lock(mSnapshotLock);
    std::swap(mSnapshot, next);
}

void OpenGLOscilloscope::resized()
{
    // Publishing again gives the renderer the new size without waiting for the next column build.
    Oscilloscope::resized();
    OnColumnsBuilt();
}

void OpenGLOscilloscope::Draw(juce::Graphics& g)
{
    // Skips Oscilloscope::Draw on purpose of the class: labels and the stroked trace are not
    // painted here, as the trace comes from RenderOpenGL.
    SmartComponent::Draw(g);
}

void OpenGLOscilloscope::RenderOpenGL()
{
    ScopeBandPainter* painter = nullptr;
    Snapshot snapshot;
    {
        const std::lock_guard<std::mutex> lock(mSnapshotLock);
        painter = mPainter;
        snapshot = mSnapshot;
    }
    RenderTrace(painter != nullptr ? *painter : DefaultPainter(), snapshot);
}

void OpenGLOscilloscope::RenderTrace(ScopeBandPainter& painter, const Snapshot& s)
{
    const int width = s.width;
    if (width < 2 || s.height < 1)
        return;
    painter.SetProjection(static_cast<float>(width), static_cast<float>(s.height));
    const auto h0 = static_cast<float>(s.height / 2);
    const float f = std::max(3.4f * s.scale, 1.5f);
    const int block = width / 15;
    const float outer = 0.3f * h0;
    const float inner = 0.1f * h0;
    // Columns outside the vector count as silence. The slope below reads column j + 1, and the
    // snapshot's width need not equal its column count.
    auto column = [&](int j) {
        return j >= 0 && j < static_cast<int>(s.columns.size()) ? s.columns[static_cast<std::size_t>(j)] : 0.0f;
    };
    using Points = std::vector<juce::Point<float>>;
    Points envelopeTop{{0.0f, h0 + outer}}, envelopeBottom{{0.0f, h0 - outer}}, envelopeMiddle{{0.0f, h0}};
    Points lineTop{{0.0f, h0 + f}}, lineBottom{{0.0f, h0 - f}};
    Points glowTop{{0.0f, h0 + inner}}, glowBottom{{0.0f, h0 - inner}}, centre{{0.0f, h0}};
    float minimum = h0;
    float maximum = h0;
    for (int j = 1; j <= width - 2; ++j)
    {
        const auto x = static_cast<float>(j);
        const float y = h0 + h0 * column(j) * s.gain;
        glowTop.push_back({x, y + inner});
        glowBottom.push_back({x, y - inner});
        centre.push_back({x, y});
        // n is the slope in pixels per column, and (-n, 1) / norm is the unit normal, so the line
        // keeps its thickness on steep parts. For n = 0.75, norm is 1.25 and the top edge moves by
        // (-0.6 f, 0.8 f).
        const float n = h0 * s.gain * (column(j + 1) - column(j));
        const float norm = std::sqrt(1.0f + n * n);
        lineTop.push_back({x - n * f / norm, y + f / norm});
        lineBottom.push_back({x + n * f / norm, y - f / norm});
        minimum = std::min(minimum, y);
        maximum = std::max(maximum, y);
        // Narrow scopes have no blocks: their envelope is its two ends.
        if (block > 0 && j % block == block - 1)
        {
            // At width 300 a block is 20 columns: the first closes at j = 19 and puts its point at
            // x = 9. The extremes restart from the current y, so the next block joins on.
            const int mid = j - block / 2;
            const auto mx = static_cast<float>(mid);
            envelopeTop.push_back({mx, maximum + outer});
            envelopeBottom.push_back({mx, minimum - outer});
            envelopeMiddle.push_back({mx, h0 + h0 * column(mid) * s.gain});
            minimum = y;
            maximum = y;
        }
    }
    const auto end = static_cast<float>(width - 1);
    envelopeTop.push_back({end, maximum + outer});
    envelopeBottom.push_back({end, minimum - outer});
    envelopeMiddle.push_back({end, (maximum + minimum) / 2.0f});

    // Faint wide bands go first and the bright line last, on top. The two edges of a band were
    // filled in step, so they have equal point counts.
    painter.FillBand(envelopeTop, Band(0), envelopeMiddle, Band(20));
    painter.FillBand(envelopeBottom, Band(0), envelopeMiddle, Band(20));
    painter.FillBand(glowTop, Band(0), centre, Band(51));
    painter.FillBand(glowBottom, Band(0), centre, Band(51));
    painter.FillBand(lineTop, Band(13), centre, Band(255));
    painter.FillBand(lineBottom, Band(13), centre, Band(255));
}

} // namespace Corvane::JuceCorvaneLib
