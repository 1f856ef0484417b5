/*
 * Edits a curve over 128 notes that is stored as one block of bytes, and flashes a marker for
 * notes being played. Incoming bytes are decoded into mModel, which the base editor's storage
 * getters read when the points are rebuilt. In the other direction, each write callback packs the
 * live points mX, mY and mT into a new block, replaces mModel, and sends the block followed, if
 * enabled, by a table of sampled levels. Attributes must be applied after construction, since that
 * step loads the first model. Markers live apart from the curve, in counters that a timer runs
 * down to zero.
 */
#include "jucecorvanelib/src/widgets/curves/NoteCurveEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Positions 0 to 127 in the id list are the notes, 128 is the curve block and 129 the level table,
// which takes 128 * 4 = 512 bytes.
constexpr std::size_t kCurvePosition = NoteCurveEditor::kNbNotes;
constexpr std::size_t kTablePosition = NoteCurveEditor::kNbNotes + 1;
constexpr std::size_t kTableSize = NoteCurveEditor::kNbNotes * sizeof(float);

// Writes the lowest byte first by shifting, so the result does not depend on the host's byte
// order. There is no bounds check: the caller provides four bytes from at onwards.
void PutLE(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    for (int b = 0; b < 4; ++b)
        out[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(v >> (8 * b));
}

// Bytes past the end count as 0 and are never read. With only the two bytes 5 and 1 present, the
// result is 5 + 256 = 261.
std::uint32_t GetLE(const std::uint8_t* data, std::size_t size, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < 4; ++b)
        if (at + b < size)
            v |= static_cast<std::uint32_t>(data[at + b]) << (8 * b);
    return v;
}

// Copying the bytes keeps the exact bit pattern and avoids the undefined behaviour of reading a
// float through an integer pointer.
std::uint32_t Bits(float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    return v;
}

float Float(std::uint32_t v)
{
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}
} // namespace

// The layout is fixed: count at 0, x from 4, y from 132, tension from 260. The 31 tensions end at
// 260 + 124 = 384, which is exactly kSize. FromBytes uses the same offsets, so both must change
// together.
std::vector<std::uint8_t> NoteCurveBlock::ToBytes() const
{
    std::vector<std::uint8_t> out(kSize, 0);
    PutLE(out, 0, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        PutLE(out, 4 + 4 * i, Bits(x[i]));
        PutLE(out, 132 + 4 * i, Bits(y[i]));
    }
    for (std::size_t i = 0; i < tension.size(); ++i)
        PutLE(out, 260 + 4 * i, Bits(tension[i]));
    return out;
}

NoteCurveBlock NoteCurveBlock::FromBytes(const std::uint8_t* data, std::size_t size)
{
    NoteCurveBlock block;
    // With a size of 0 GetLE never touches the pointer, so null data decodes to an all-zero block.
    if (data == nullptr)
        size = 0;
    block.count = static_cast<std::int32_t>(GetLE(data, size, 0));
    for (std::size_t i = 0; i < block.x.size(); ++i)
    {
        block.x[i] = Float(GetLE(data, size, 4 + 4 * i));
        block.y[i] = Float(GetLE(data, size, 132 + 4 * i));
    }
    for (std::size_t i = 0; i < block.tension.size(); ++i)
        block.tension[i] = Float(GetLE(data, size, 260 + 4 * i));
    return block;
}

NoteCurveEditor::NoteCurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& ids)
    : IMultiPointEnvelopeEditor(name), IViewControlled(generator, ids, this), mIds(ids)
{
    mConstrainedLastPoint = true;
    mBipolar = true;
    // Going backwards lets the lowest position win when an id is declared twice: for ids 7, 7 the
    // map ends with 7 at position 0.
    for (std::size_t i = ids.size(); i-- > 0;)
        mPositions[ids[i]] = i;
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
}

NoteCurveEditor::~NoteCurveEditor()
{
    // Ends the callbacks before the members they use are destroyed.
    stopTimer();
}

std::unique_ptr<NoteCurveEditor> NoteCurveEditor::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    std::vector<int> ids = params.paramIndices;
    if (ids.empty() && params.paramIndex != -1)
        ids.push_back(params.paramIndex);
    // At least 129 ids are needed here. Whether the table's id is needed as well is known only
    // once send-to-processor has been read, so SetEnvelopeEditorAttributes checks again.
    if (ids.size() <= kCurvePosition)
        CORVANE_THROW("Note curve editor - Wrong number of parameters");
    auto editor = std::make_unique<NoteCurveEditor>(name, &builder, ids);
    editor->SetEnvelopeEditorAttributes(node, context);
    return editor;
}

void NoteCurveEditor::SetEnvelopeEditorAttributes(const XmlNode& node, DeclarativeUI::SShared& context)
{
    IMultiPointEnvelopeEditor::SetEnvelopeEditorAttributes(node, context);
    const XmlNode* style = context.GetStyledNode(&node);
    // The expression is truncated before the test, so 1 switches sending on while 0.9, 0 and
    // negative values switch it off. Without the attribute the member keeps its default, true.
    if (const XmlAttribute* send = XMLUtils::FindAttribute("send-to-processor", &node, style))
        mSendToProcessor = std::trunc(ArithmeticExpression::Evaluate(std::string(XMLUtils::ValueOf(*send)),
                                                                     context.GetDoubleConstants())) > 0.0;
    if (mIds.size() < (mSendToProcessor ? kTablePosition + 1 : kTablePosition))
        CORVANE_THROW("Note curve editor - Wrong number of parameters");
    const IParameterController& curve = GetParameterControllerAt(kCurvePosition);
    const auto data = curve.GetDataValue();
    NoteCurveBlock block = NoteCurveBlock::FromBytes(data.data, data.size);
    // Short data with a valid count is logged too, but the clamp then leaves its count alone. A
    // count of 0 becomes 2.
    if (block.count < 2 || block.count > MaxCount() || data.size < NoteCurveBlock::kSize)
    {
        CLOG("preset", CLog::kError, "Note curve editor : corrupted preset data");
        block.count = std::clamp(block.count, 2, MaxCount());
    }
    // Only the model is set here; unlike ConsumeGuiData, this does not rebuild the children.
    mModel = block;
}

// The lower bound of 2 also keeps the std::clamp calls valid, since their upper limit must not
// fall below the lower one.
int NoteCurveEditor::MaxCount() const
{
    return std::max(2, std::min(NoteCurveBlock::kMaxPoints, mMaxPoints));
}

// Repairs the count in the caller's block as well. The model is replaced before the rebuild
// because the storage getters answer from it.
bool NoteCurveEditor::ConsumeGuiData(NoteCurveBlock& block)
{
    const bool valid = block.count >= 2 && block.count <= MaxCount();
    if (!valid)
    {
        CLOG("preset", CLog::kError, "Note curve editor : corrupted preset data");
        block.count = std::clamp(block.count, 2, MaxCount());
    }
    mModel = block;
    RebuildChildren(false);
    return valid;
}

bool NoteCurveEditor::ConsumeGuiData(const std::uint8_t* data, std::size_t size)
{
    NoteCurveBlock block = NoteCurveBlock::FromBytes(data, size);
    // A short block is as corrupted as a bad count: its tail reads as zeros.
    if (size < NoteCurveBlock::kSize && block.count >= 2 && block.count <= MaxCount())
    {
        CLOG("preset", CLog::kError, "Note curve editor : corrupted preset data");
        // The count is valid in this branch, so the nested call neither logs again nor returns
        // false; the failure is reported here. A short block with a bad count skips the branch and
        // is logged once by the final call.
        ConsumeGuiData(block);
        return false;
    }
    return ConsumeGuiData(block);
}

int NoteCurveEditor::Inset() const
{
    return PointSide();
}

int NoteCurveEditor::GetNbActivePointsFromParam()
{
    return mModel.count;
}

float NoteCurveEditor::GetPointXParamValue(int i)
{
    return i >= 0 && i < NoteCurveBlock::kMaxPoints ? mModel.x[static_cast<std::size_t>(i)] : 0.0f;
}

float NoteCurveEditor::GetPointYParamValue(int i)
{
    return i >= 0 && i < NoteCurveBlock::kMaxPoints ? mModel.y[static_cast<std::size_t>(i)] : 0.0f;
}

// Maps a stored tension from -T … T to 0 … 1. With mMaxTension 4, a tension of -2 gives (-2 + 4) /
// 8 = 0.25, and SendCurveToParameters reverses it as 8 * 0.25 - 4 = -2. A zero range returns 0
// instead of dividing by it.
float NoteCurveEditor::GetSegmentTensionParamValue(int i)
{
    const float span = 2.0f * mMaxTension;
    if (span == 0.0f || i < 0 || i >= NoteCurveBlock::kMaxPoints - 1)
        return 0.0f;
    return (mModel.tension[static_cast<std::size_t>(i)] + mMaxTension) / span;
}

float NoteCurveEditor::XPixelToValue(int x, int)
{
    return getWidth() > 0 ? static_cast<float>(x) / static_cast<float>(getWidth()) : 0.0f;
}

// Half the inset is kept free at the top and the rest at the bottom. With height 210 and inset 10,
// y 5 gives 0, y 105 gives 0.5 and y 205 gives 1. Values outside that band are not clamped.
float NoteCurveEditor::YPixelToValue(int y)
{
    const int inset = Inset();
    const int span = getHeight() - inset;
    return span == 0 ? 0.0f : static_cast<float>(y - inset / 2) / static_cast<float>(span);
}

// Reads the live point, not mModel, and truncates to whole pixels. An index outside the active
// points gives 0.
int NoteCurveEditor::XValueToPixel(int i)
{
    if (i < 0 || i >= mNbPoints)
        return 0;
    return static_cast<int>(static_cast<float>(getWidth()) * mX[static_cast<std::size_t>(i)]);
}

int NoteCurveEditor::YValueToPixel(int i)
{
    if (i < 0 || i >= mNbPoints)
        return 0;
    const int inset = Inset();
    return static_cast<int>(static_cast<float>(inset / 2) +
                            static_cast<float>(getHeight() - inset) * mY[static_cast<std::size_t>(i)]);
}

// The curve is a single parameter, so a change to one point, tension or the point count sends all
// of it and the index is not needed.
void NoteCurveEditor::WritePointParams(int)
{
    SendCurveToParameters();
}

void NoteCurveEditor::WriteLastActivePointParam()
{
    SendCurveToParameters();
}

void NoteCurveEditor::WriteSegmentTensionParam(int)
{
    SendCurveToParameters();
}

void NoteCurveEditor::SendCurveToParameters()
{
    NoteCurveBlock block;
    block.count = mNbPoints;
    const int stored = std::min(mNbPoints, NoteCurveBlock::kMaxPoints);
    for (int i = 0; i < stored; ++i)
    {
        block.x[static_cast<std::size_t>(i)] = mX[static_cast<std::size_t>(i)];
        block.y[static_cast<std::size_t>(i)] = mY[static_cast<std::size_t>(i)];
    }
    // One segment fewer than points: the last point has no tension, and unused entries stay 0.
    for (int i = 0; i + 1 < stored; ++i)
        block.tension[static_cast<std::size_t>(i)] = 2.0f * mMaxTension * mT[static_cast<std::size_t>(i)] - mMaxTension;
    // Set before the parameter is written, so the getters already match the block being sent.
    mModel = block;
    SetParamData(mIds[kCurvePosition], block.ToBytes(), false);
    // The curve itself has been sent by now; only the table is left out when sending is off or
    // there are fewer than two points.
    if (mNbPoints < 2 || !mSendToProcessor)
        return;
    const std::array<float, kNbNotes> table = ComputeCurveTable();
    std::vector<std::uint8_t> bytes(kTableSize, 0);
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        const std::uint32_t v = Bits(table[i]);
        for (std::size_t b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    SetParamData(mIds[kTablePosition], bytes, false);
}

// Samples the curve in pixels, from the point centres as laid out, then turns each height into a
// level. With height 210 and inset 10, a y of 105 gives 1 - 100 / 200 = 0.5.
std::array<float, NoteCurveEditor::kNbNotes> NoteCurveEditor::ComputeCurveTable() const
{
    std::array<float, kNbNotes> table{};
    const int count = std::min(static_cast<int>(mPoints.size()), mNbPoints);
    // Levels are read back through the point inset, so the bottom and top
    // of the drawn curve are 0 and 1 whatever the point size.
    const float half = static_cast<float>(Inset() / 2);
    const float span = static_cast<float>(std::max(getHeight() - Inset(), 1));
    auto level = [half, span](float y) { return std::clamp(1.0f - (y - half) / span, 0.0f, 1.0f); };
    int current = 0;
    for (int note = 0; note < kNbNotes; ++note)
    {
        // Notes 0 to 127 span the full width, as in DrawMarkers, so samples and markers share
        // their columns. At width 200, note 64 falls on 100.79, cut to 100.
        const float sx = std::trunc(static_cast<float>(getWidth()) * static_cast<float>(note) * (1.0f / 127.0f));
        // Finds the first point to the right of the note. The index is never moved back, as sx
        // does not decrease from note to note; this relies on the points being ordered by x. A
        // note exactly on a point belongs to the segment after it.
        while (current < count && static_cast<float>(Cx(current)) <= sx)
            ++current;
        if (count == 0)
        {
            table[static_cast<std::size_t>(note)] = 1.0f;
            continue;
        }
        // Past the last point the curve keeps its level, so the engine
        // never reads an unfinished table.
        if (current >= count)
        {
            table[static_cast<std::size_t>(note)] = level(static_cast<float>(Cy(count - 1)));
            continue;
        }
        // Notes left of the first point get the full level, as does every note when there are no
        // points.
        if (current == 0)
        {
            table[static_cast<std::size_t>(note)] = 1.0f;
            continue;
        }
        const int previous = current - 1;
        const float b = previous < static_cast<int>(mSegments.size())
                            ? 2.0f * mMaxTension * mT[static_cast<std::size_t>(previous)] - mMaxTension
                            : 0.0f;
        const float x0 = static_cast<float>(Cx(previous));
        const float y0 = static_cast<float>(Cy(previous));
        const float x1 = static_cast<float>(Cx(current));
        const float y1 = static_cast<float>(Cy(current));
        const float f = x1 == x0 ? 0.0f : (sx - x0) / (x1 - x0);
        // The exponential form is 0 / 0 for a tension of 0, hence the straight line. With b 2 and
        // f 0.5 the share is 1.718 / 6.389, about 0.27, so a positive tension stays near the first
        // point for longer.
        const float y = b == 0.0f ? y0 + (y1 - y0) * f : y0 + (y1 - y0) * std::expm1(b * f) / std::expm1(b);
        table[static_cast<std::size_t>(note)] = level(y);
    }
    return table;
}

void NoteCurveEditor::UpdateViewFromModel(int paramId)
{
    const auto found = mPositions.find(paramId);
    if (found == mPositions.end())
        return;
    const std::size_t position = found->second;
    if (position == kCurvePosition)
    {
        const auto data = GetParameterControllerAt(position).GetDataValue();
        ConsumeGuiData(data.data, data.size);
        return;
    }
    // The table is output only, so a change to it does not alter the view.
    if (position >= kNbNotes)
        return;
    const float v = GetParameterControllerAt(position).GetValue();
    // A value of 0 starts nothing and cancels nothing: a marker already lit goes on fading.
    if (v == 0.0f)
        return;
    mMarkerHeights[position] = static_cast<int>(std::trunc(v) * static_cast<float>(getHeight()));
    mCounters[position] = kFadeTicks;
    // Starting a running juce::Timer again begins its interval afresh, so quick notes could hold
    // the ticks back. A marker lasts 20 ticks of 60 ms, about 1.2 seconds.
    if (!isTimerRunning())
        startTimer(kTickMs);
    Repaint();
}

void NoteCurveEditor::timerCallback()
{
    bool any = false;
    for (int& counter : mCounters)
    {
        if (counter <= kFadeTicks)
            counter = std::max(counter - 1, 0);
        any = any || counter != 0;
    }
    if (!any)
        stopTimer();
    // Also needed on the tick that stops the timer, to clear the last marker from the screen.
    Repaint();
}

void NoteCurveEditor::DrawOctaves(juce::Graphics& g) const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // The cast to uint8 selects the overload taking 0 to 255, not the one taking a fraction.
    const juce::Colour colour = mSegmentColour.withAlpha(
        static_cast<juce::uint8>(std::min(255, juce::roundToInt(mSegmentColour.getAlpha() / 2.0f))));
    const juce::Colour textColour = GetTextDrawable().GetInheritedTextColour();
    juce::Font font = GetTextDrawable().GetFont();
    font.setHeight(h * 0.05f);
    const float dashes[] = {2.0f, 2.0f};
    for (int k = 0; k <= 10; ++k)
    {
        const float x = std::floor(w * static_cast<float>(12 * k) * (1.0f / 127.0f));
        // Note 0 sits on the left edge, so it gets a label but no line. Labels start at C-2, which
        // makes note 60, at k 5, C3.
        if (k > 0)
        {
            g.setColour(colour);
            g.drawDashedLine(juce::Line<float>(x, 0.0f, x, h), dashes, 2, 1.0f);
        }
        g.setColour(textColour);
        g.setFont(font);
        const int side = static_cast<int>(h * 0.083f);
        g.drawText("C" + juce::String(k - 2),
                   juce::Rectangle<int>(static_cast<int>(x + w * 0.01f), static_cast<int>(h * 0.87f), side, side),
                   juce::Justification::bottomLeft, false);
    }
}

void NoteCurveEditor::DrawMarkers(juce::Graphics& g) const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    for (int i = 0; i < kNbNotes; ++i)
    {
        const int counter = mCounters[static_cast<std::size_t>(i)];
        if (counter <= 0)
            continue;
        const int cx = static_cast<int>(w * static_cast<float>(i) * (1.0f / 127.0f));
        const float top = (h - static_cast<float>(mMarkerHeights[static_cast<std::size_t>(i)])) + 0.5f;
        for (int c = cx - 4; c <= cx + 4; ++c)
        {
            const int k = std::abs(c - cx);
            // Nine columns fade with distance and time, by the square of both. A new marker has (5
            // * 20)² * 0.0001 = 1 in the middle and 20² * 0.0001 = 0.04 at its edge; at counter 10
            // the middle is down to 0.25.
            const float s = static_cast<float>((5 - k) * counter);
            const float a = s * s * 0.0001f;
            const juce::uint8 alpha =
                a <= 0.0f ? 0 : (a >= 1.0f ? 255 : static_cast<juce::uint8>(juce::roundToInt(a * 255.0f)));
            const juce::Colour colour = mSegmentColour.withAlpha(alpha);
            // Solid below the marker's top, fading out to the upper edge above it. The height was
            // stored in pixels when the note arrived, so after the component shrinks top can be
            // negative, and the upper part is then skipped.
            if (top < h)
            {
                g.setColour(colour);
                g.fillRect(juce::Rectangle<float>(static_cast<float>(c), top, 1.0f, h - top));
            }
            if (top > 0.0f)
            {
                g.setGradientFill(juce::ColourGradient(colour, static_cast<float>(c), top, colour.withAlpha(static_cast<juce::uint8>(0)),
                                                       static_cast<float>(c), 0.0f, false));
                g.fillRect(juce::Rectangle<float>(static_cast<float>(c), 0.0f, 1.0f, top));
            }
        }
    }
}

void NoteCurveEditor::Draw(juce::Graphics& g)
{
    DrawOctaves(g);
    DrawMarkers(g);
    // The base draws last, so the curve and its points lie over the grid and markers.
    IMultiPointEnvelopeEditor::Draw(g);
}

} // namespace Corvane::JuceCorvaneLib
