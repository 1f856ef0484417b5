// FeedbackTracer: attributes, the history's updates, slots and the painted
// background. The OpenGL pass is in FeedbackTracerOpenGL.cpp.
#include "jucecorvanelib/src/widgets/FeedbackTracer.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/WidgetNames.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace FeedbackTracerNames = WidgetNames::FeedbackTracer;

namespace
{
// Bounds the scratch buffer, not the amount pulled: PullStream keeps reading chunks of this many
// floats until the reader gives none.
constexpr std::size_t kStreamChunk = 1024;

// The steady clock does not jump when the system time is set, so the difference between two frames
// cannot turn negative.
std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Scales the alpha a colour already has instead of replacing it: alpha 200 at factor 0.35 gives
// 70, and a transparent colour stays transparent.
juce::Colour AlphaTimes(juce::Colour colour, float factor)
{
    return colour.withAlpha(static_cast<juce::uint8>(
        std::clamp(juce::roundToInt(static_cast<float>(colour.getAlpha()) * factor), 0, 255)));
}
} // namespace

FeedbackTracer::FeedbackTracer(const std::string& name, int paramId,
                               DeclarativeUI::IParameterControllerGenerator* generator, const Settings& settings,
                               WrapperLib::FeedbackStreamRegistry& registry)
    : SmartComponent(name), IViewControlled(generator, paramId, this), mSettings(settings), mRegistry(registry),
      mReader(registry), mClock(SteadyNanoseconds)
{
    // The clock is read here so that the first frame adds the time since construction, not since
    // the clock's own epoch. The phase is one of 0.00 to 0.99 and shifts the shader's time, so
    // tracers built together need not animate in step.
    SetOpenGLRendered(true);
    mLastRender = mClock();
    mPhase = static_cast<float>(juce::Random::getSystemRandom().nextInt(100)) * 0.01f;
}

FeedbackTracer::~FeedbackTracer()
{
    // The Timer base outlives the members, so it is stopped before the reader and the history it
    // uses are destroyed.
    stopTimer();
}

std::unique_ptr<FeedbackTracer> FeedbackTracer::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    // The helpers below pass the field's present value as the fallback, so an attribute missing
    // from both the element and its style keeps the default of Settings.
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const auto flag = [&](std::string_view attribute, bool& field) {
        field = XMLUtils::GetBoolAttributeOr(attribute, &node, style, field, constants);
    };
    const auto number = [&](std::string_view attribute, float& field) {
        field = XMLUtils::GetAttribute<float>(attribute, &node, style, field, constants,
                                              std::numeric_limits<float>::max());
    };
    const auto count = [&](std::string_view attribute, unsigned& field) {
        field = XMLUtils::GetAttribute<unsigned>(attribute, &node, style, field, constants, UINT_MAX);
    };
    const auto colour = [&](std::string_view attribute, juce::Colour& field) {
        if (const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style))
            field = ZColour::GetColourFromAttribute(found, context);
    };

    Settings s;
    colour(FeedbackTracerNames::kFeedbackColor, s.feedbackColour);
    colour(FeedbackTracerNames::kCenterColor, s.centreColour);
    colour(FeedbackTracerNames::kGraduationColor, s.graduationColour);
    // The grid takes the graduation colour unless it has its own, so this copy has to stay between
    // the two reads around it.
    s.gridColour = s.graduationColour;
    colour(FeedbackTracerNames::kGridColor, s.gridColour);
    number(FeedbackTracerNames::kGlowSize, s.glowSize);
    number(FeedbackTracerNames::kLineThickness, s.lineThickness);
    flag(FeedbackTracerNames::kLineThicknessRelativeToWidth, s.thicknessRelativeToWidth);
    flag(FeedbackTracerNames::kPretty, s.pretty);
    flag(FeedbackTracerNames::kPrettyDoubleGradient, s.prettyDoubleGradient);
    flag(FeedbackTracerNames::kBipolar, s.bipolar);
    flag(FeedbackTracerNames::kWithAlpha, s.withAlpha);
    flag(FeedbackTracerNames::kWithAlphaDoubleGradient, s.withAlphaDoubleGradient);
    flag(FeedbackTracerNames::kGraduationGradient, s.graduationGradient);
    flag(FeedbackTracerNames::kPulse, s.pulse);
    count(FeedbackTracerNames::kHorizontalGrid, s.horizontalGrid);
    count(FeedbackTracerNames::kVerticalGrid, s.verticalGrid);
    count(FeedbackTracerNames::kFeedbackHistorySize, s.historySize);
    if (const XmlAttribute* type = XMLUtils::FindAttribute(FeedbackTracerNames::kFeedbackDataType, &node, style))
    {
        // Constants are expanded before the comparison. "float" needs no assignment, being the
        // default; other text stops the creation with the widget's name in the message.
        const std::string text = context.ExpandConstants(XMLUtils::ValueOf(*type));
        if (text == "byte")
            s.dataType = kByte;
        else if (text != "float")
            CORVANE_THROW(name + ": feedback-data-type unknown: " + text);
    }

    // With several parameters listed the trace follows the first.
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const int paramId = params.paramIndices.empty() ? params.paramIndex : params.paramIndices.front();
    return std::make_unique<FeedbackTracer>(name, paramId, &builder, s);
}

void FeedbackTracer::UpdateAfterChildrenLoading()
{
    // Turns a relative thickness from pixels at the loaded width into a fraction of it: 2 at width
    // 200 becomes 0.01, which GetLineThicknessPixels makes 4 at width 400. Each call divides
    // again, so it must run once per widget.
    SmartComponent::UpdateAfterChildrenLoading();
    // A width of 0 would make the thickness infinite; it stays as read.
    if (mSettings.thicknessRelativeToWidth && getWidth() > 0)
        mSettings.lineThickness /= static_cast<float>(getWidth());
    // A history size of 0 means as many values as the parameter's data size; a negative data size
    // counts as 0.
    unsigned capacity = mSettings.historySize;
    if (capacity == 0 && HasController())
        capacity = static_cast<unsigned>(std::max(0, GetParameterControllerAt(0).GetDataSize()));
    // The capacity is set before the first update, which may already append values.
    mHistory.SetCapacity(capacity);
    if (HasController())
        UpdateViewFromModel(GetParamIdFromIdx(0));
}

const WrapperLib::FeedbackStream* FeedbackTracer::StreamOf(const IParameterController& controller) const
{
    // The size test alone cannot tell a reference from data, as two floats also fill 8 bytes. The
    // bytes are therefore copied out, which needs no alignment, and the registry decides whether
    // they name a live stream.
    const IParameterController::DataBytes bytes = controller.GetDataValue();
    if (bytes.data == nullptr || bytes.size != sizeof(const WrapperLib::FeedbackStream*))
        return nullptr;
    const WrapperLib::FeedbackStream* stream = nullptr;
    std::memcpy(&stream, bytes.data, sizeof(stream));
    // Compared with the registered streams, never followed otherwise.
    return stream != nullptr && mRegistry.IsLive(stream) ? stream : nullptr;
}

void FeedbackTracer::UpdateViewFromModel(int /*paramId*/)
{
    if (!HasController())
        return;
    // A block naming a live stream takes precedence over plain values. Its samples are not read
    // here but in PullStream, on the timer.
    const IParameterController& controller = GetParameterControllerAt(0);
    if (const WrapperLib::FeedbackStream* stream = StreamOf(controller))
    {
        // The same stream reported again changes nothing: the reader keeps its position and the
        // timer its rhythm.
        if (stream != mReader.GetStream())
        {
            mReader.SetStream(stream);
            startTimer(kStreamPullMs);
        }
        return;
    }
    // The block no longer names a live stream, so the reader is let go and the timer stopped
    // before the block is read as plain values.
    if (mReader.GetStream() != nullptr)
    {
        mReader.SetStream(nullptr);
        stopTimer();
    }
    // Values that arrive while the feedback is hidden are dropped, so showing it again starts from
    // an empty trace.
    if (!mShown)
        return;
    const IParameterController::DataBytes bytes = controller.GetDataValue();
    if (bytes.data == nullptr)
        return;
    if (mSettings.dataType == kByte)
    {
        // One value per byte, brought to 0..1: 51 becomes 0.2 and 255 becomes 1.
        mValues.resize(bytes.size);
        for (std::size_t i = 0; i < bytes.size; ++i)
            mValues[i] = static_cast<float>(bytes.data[i]) / 255.0f;
    }
    else
    {
        // Bytes beyond the last whole float are left out: a block of 10 bytes gives 2 values. An
        // empty vector may have a null data pointer, hence the test before the copy.
        mValues.resize(bytes.size / sizeof(float));
        if (!mValues.empty())
            std::memcpy(mValues.data(), bytes.data, mValues.size() * sizeof(float));
    }
    Append(mValues.data(), mValues.size());
}

void FeedbackTracer::PullStream()
{
    // The stream may end between two pulls. The reader is then detached and the timer stops
    // itself, until UpdateViewFromModel finds another stream.
    if (!mReader.IsLive())
    {
        mReader.SetStream(nullptr);
        stopTimer();
        return;
    }
    if (!mShown)
    {
        // What came in while hidden is thrown away at each tick, so that it does not flood the
        // trace when the feedback is shown again.
        mReader.Discard(mReader.GetReadable());
        return;
    }
    mValues.resize(kStreamChunk);
    bool changed = false;
    for (std::size_t n = mReader.Read(mValues.data(), kStreamChunk); n > 0;
         n = mReader.Read(mValues.data(), kStreamChunk))
    {
        // Moves the stream's −1..1 to the history's 0..1: −1 becomes 0, 0 becomes 0.5 and 1
        // becomes 1.
        for (std::size_t i = 0; i < n; ++i)
            mValues[i] = 0.5f + 0.5f * mValues[i];
        // Append stands left of the || so that it still runs once an earlier chunk has set the
        // flag.
        changed = mHistory.Append(mValues.data(), n) || changed;
    }
    // One frame is asked for per pull, however many chunks were read.
    if (changed)
        RequestFrame();
}

void FeedbackTracer::Append(const float* values, std::size_t count)
{
    if (mHistory.Append(values, count))
        RequestFrame();
}

void FeedbackTracer::RequestFrame()
{
    // The frame is published before the repaint is triggered, so the OpenGL thread finds the new
    // values when it wakes.
    Publish();
    ++mRepaintRequests;
    TriggerOpenGLRepaint();
}

void FeedbackTracer::SetParamIdAt(int index, int /*paramId*/)
{
    // The trace shows the parameter at index 0; replacing another one leaves the history alone.
    if (index == 0)
        ResetOnParamChange();
}

void FeedbackTracer::ResetOnParamChange()
{
    if (mHistory.IsEmpty())
        return;
    mHistory.Clear();
    RequestFrame();
}

void FeedbackTracer::SetFeedbackColour(juce::Colour colour)
{
    mSettings.feedbackColour = colour;
    RequestFrame();
}

void FeedbackTracer::SetBipolar(bool on)
{
    // Both layers depend on this: Repaint moves the painted graduation marks, RequestFrame
    // rebuilds the trace's vertices.
    mSettings.bipolar = on;
    Repaint();
    RequestFrame();
}

void FeedbackTracer::ShowFeedback(bool on)
{
    if (on == mShown)
        return;
    // Hiding empties the history, and the changed flag also dims the marks that Draw paints, so
    // the background is repainted along with the trace.
    mShown = on;
    if (!on)
        mHistory.Clear();
    Repaint();
    RequestFrame();
}

bool FeedbackTracer::TryRegisterSlot(const std::string& name)
{
    if (name == FeedbackTracerNames::kSetFeedbackColor)
    {
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) {
            // Text that is not a hex colour gives the default juce::Colour, which is transparent
            // black.
            SetFeedbackColour(ZColour::ParseHexColour(text).value_or(juce::Colour()));
        });
        return true;
    }
    if (name == FeedbackTracerNames::kSetBipolar)
    {
        RegisterSlot<void(int)>(name, [this](int value) { SetBipolar(value != 0); });
        return true;
    }
    if (name == FeedbackTracerNames::kSetUnipolar)
    {
        // The inverse of the bipolar slot: 0 switches bipolar on, another value switches it off.
        RegisterSlot<void(int)>(name, [this](int value) { SetBipolar(value == 0); });
        return true;
    }
    if (name == FeedbackTracerNames::kShowFeedback)
    {
        RegisterSlot<void(int)>(name, [this](int value) { ShowFeedback(value != 0); });
        return true;
    }
    // Names not handled above are left to the base class, whose answer is returned.
    return SmartComponent::TryRegisterSlot(name);
}

float FeedbackTracer::GetLineThicknessPixels() const
{
    return mSettings.thicknessRelativeToWidth ? static_cast<float>(getWidth()) * mSettings.lineThickness
                                              : GetScale() * mSettings.lineThickness;
}

juce::Colour FeedbackTracer::GridLineColour(juce::Colour grid, unsigned n, unsigned i)
{
    return ADSREnvelope::GridLineColour(grid, n, i);
}

std::vector<float> FeedbackTracer::GetGraduationRows() const
{
    // Marks lie inside a border of one thickness at top and bottom, raised by a quarter of it.
    // With height 108 and thickness 4 the span is 100: bipolar gives 103, 78, 28, 3 and the zero
    // line at 53; unipolar gives 78, 53, 28, 3 and the zero line at 103. Draw relies on the zero
    // line being last.
    const float h = static_cast<float>(getHeight());
    const float t = GetLineThicknessPixels();
    const float span = h - 2.0f * t;
    std::vector<float> rows;
    const auto row = [&](float k) { rows.push_back(static_cast<float>(juce::roundToInt(t + k - t / 4.0f))); };
    if (mSettings.bipolar)
        for (const float p : {0.0f, 0.25f, 0.75f, 1.0f})
            row((1.0f - p) * span);
    else
        for (const float p : {0.625f, 0.75f, 0.875f, 1.0f})
            row((2.0f - 2.0f * p) * span);
    row(mSettings.bipolar ? span / 2.0f : span);
    return rows;
}

void FeedbackTracer::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const unsigned columns = mSettings.horizontalGrid;
    const unsigned rows = mSettings.verticalGrid;
    const juce::Colour grid = mSettings.gridColour;
    // n columns take n + 1 lines, both edges included: 4 columns at width 202 put them at x 1, 51,
    // 101, 151 and 201. With 0 columns the loop is skipped, which also avoids the division by
    // zero.
    if (columns > 0)
        for (unsigned i = 0; i <= columns; ++i)
        {
            g.setColour(GridLineColour(grid, columns, i));
            const float x = static_cast<float>(i) * (w - 2.0f) / static_cast<float>(columns) + 1.0f;
            g.drawRect(juce::Rectangle<float>(x, 1.0f, 2.0f, h - 2.0f), 1.0f);
        }
    // The top and bottom of the frame share the colour of the last column's line.
    g.setColour(GridLineColour(grid, columns, columns));
    g.drawRect(juce::Rectangle<float>(1.0f, 1.0f, w - 2.0f, 2.0f), 1.0f);
    g.drawRect(juce::Rectangle<float>(1.0f, h - 1.0f, w - 2.0f, 2.0f), 1.0f);
    g.setColour(AlphaTimes(grid, 0.35f));
    // Inner lines only, as the frame already has the outer ones; 0 or 1 rows draw none.
    for (unsigned j = 1; j < rows; ++j)
        g.drawRect(juce::Rectangle<float>(1.0f, static_cast<float>(j) * (h - 2.0f) / static_cast<float>(rows) + 1.0f,
                                          w - 2.0f, 2.0f),
                   1.0f);

    const float t = GetLineThicknessPixels();
    const float q = std::ceil(t / 2.0f);
    const auto fill = [&](juce::Colour colour, float y) {
        if (mSettings.graduationGradient)
        {
            // Transparent at both ends and full in the middle, so a mark fades out towards the
            // sides.
            juce::ColourGradient gradient(colour.withAlpha(0.0f), t, 0.0f, colour.withAlpha(0.0f), w - t, 0.0f,
                                          false);
            gradient.addColour(0.5, colour);
            g.setGradientFill(gradient);
        }
        else
            g.setColour(colour);
        g.fillRect(juce::Rectangle<float>(t, y, w - 2.0f * t, q));
    };
    const std::vector<float> marks = GetGraduationRows();
    if (mSettings.graduationColour.getAlpha() != 0)
    {
        const juce::Colour colour = AlphaTimes(mSettings.graduationColour, mShown ? 1.0f : 0.1f);
        // Stops one short of the end, because the last entry is the zero line, filled below in its
        // own colour.
        for (std::size_t i = 0; i + 1 < marks.size(); ++i)
            fill(colour, marks[i]);
    }
    // A fully transparent centre colour counts as not set and falls back to the graduation colour.
    // When hidden, the zero line keeps half its alpha and the other marks a tenth.
    const juce::Colour centre =
        mSettings.centreColour.getAlpha() != 0 ? mSettings.centreColour : mSettings.graduationColour;
    fill(AlphaTimes(centre, mShown ? 1.0f : 0.5f), marks.back());
}

} // namespace Corvane::JuceCorvaneLib
