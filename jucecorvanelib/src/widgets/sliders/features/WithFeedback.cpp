// The feedback display: reading, following the fed-back parameter or data
// window into a history, the assigned switch, drawing and the descriptor.
#include "jucecorvanelib/src/widgets/sliders/features/WithFeedback.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/features/ParamTitles.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/HexColour.h"

#include "basictools/exception/CException.h"

#include <cfloat>

#include <algorithm>
#include <cstring>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
const juce::Colour kFeedbackTransparentWhite{0x00FFFFFFu};
// Approximately 1 / 255, so byte 255 becomes about 1 and byte 128 about 0.502.
constexpr float kByteScale = 0.003921569f;

std::uint64_t ReadUnsigned(const FeatureAttributeReader& reader, std::string_view name, std::uint64_t defaultValue)
{
    // Expressions are truncated toward zero; a negative text wraps as an
    // unsigned number would.
    const double value = XMLUtils::GetComputedAttributeOr(name, &reader.Node(), reader.Style(),
                                                          static_cast<double>(defaultValue),
                                                          reader.Context().GetDoubleConstants(), DBL_MAX);
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined. NaN fails both comparisons and yields 0; 2.9 yields 2.
    return value >= -kLimit && value < kLimit ? static_cast<std::uint64_t>(static_cast<std::int64_t>(value)) : 0;
}

/** Calls visit(value) for each value of the window of the block. */
template <typename Visit>
void ForEachWindowValue(const IParameterController::DataBytes& block, std::uint64_t offset, std::uint64_t size,
                        FeedbackDataType type, Visit&& visit)
{
    if (block.data == nullptr)
        return;
    const std::uint8_t* start = block.data;
    std::uint64_t bytes = block.size;
    // A window that does not fit is replaced by the whole block from its start: offset 8 and size
    // 16 in a 20-byte block visit all 20 bytes.
    if (offset + size <= block.size)
    {
        start += offset;
        bytes = size;
    }
    if (type == FeedbackDataType::Float)
    {
        // The bound leaves out an incomplete trailing float, so 10 bytes give two values.
        for (std::uint64_t i = 0; i + 4 <= bytes; i += 4)
        {
            float value = 0.0f;
            // Copied bytewise because the window may start at an address not aligned for a float.
            std::memcpy(&value, start + i, sizeof value);
            visit(value);
        }
    }
    else
    {
        for (std::uint64_t i = 0; i < bytes; ++i)
            visit(static_cast<float>(start[i]) * kByteScale);
    }
}

// Must choose the window and round down exactly as ForEachWindowValue does, since AppendWindow
// uses this count to decide how many leading values to skip.
std::uint64_t WindowValueCount(const IParameterController::DataBytes& block, std::uint64_t offset,
                               std::uint64_t size, FeedbackDataType type)
{
    if (block.data == nullptr)
        return 0;
    const std::uint64_t bytes = offset + size <= block.size ? size : block.size;
    return type == FeedbackDataType::Float ? bytes / 4 : bytes;
}

// Compares exactly, so even a tiny change in position or opacity counts as a new range and leads
// to a repaint in UpdateRange.
bool SameRange(const SliderValueRange& a, const SliderValueRange& b)
{
    return a.from == b.from && a.to == b.to && a.value == b.value && a.startOpacityFactor == b.startOpacityFactor &&
           a.endOpacityFactor == b.endOpacityFactor;
}
} // namespace

FeedbackDataType WithFeedback::ParseDataType(const std::string& text, const std::string& name)
{
    if (text == "float")
        return FeedbackDataType::Float;
    if (text == "byte")
        return FeedbackDataType::Byte;
    CORVANE_THROW(name + ": feedback-data-type unknown: " + text);
}

// Order matters here: the titled indices are resolved before FeedbackParamId is used, and the
// window is checked against the parameter before zero sizes are replaced by defaults. A bad data
// type, size or window throws, leaving the members read so far already changed and the slots below
// unregistered.
void WithFeedback::SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                                 const ParametersAttributes& params)
{
    const FeatureAttributeReader reader(node, context);
    mFeedbackColor = reader.Colour("feedback-color", mFeedbackColor);
    mOverModulation = reader.Bool("feedback-over-modulation", mOverModulation);
    mReverseFeedback = reader.Bool("feedback-reverse", mReverseFeedback);
    mHideMainParam = reader.Bool("feedback-hide-main-param", mHideMainParam);
    mDisplaySpan = reader.Bool("feedback-display-span", mDisplaySpan);
    mSmoothSpan = reader.Bool("feedback-smooth-span", mSmoothSpan);
    const std::vector<int> indices = FindParamTitles(params, {"feedback", "assigned"});
    mFeedbackParamIdx = indices[0];
    mAssignedParamIdx = indices[1];
    mSmoothWindow = static_cast<std::uint32_t>(ReadUnsigned(reader, "feedback-smooth-window", mSmoothWindow));
    mDataType = static_cast<std::int32_t>(ParseDataType(reader.Text("feedback-data-type", "float"), name));
    mConfiguredDataOffset = ReadUnsigned(reader, "feedback-data-offset", mConfiguredDataOffset);
    // The working offset starts from the configured one, which is kept separately because Describe
    // exposes that member.
    mDataOffset = mConfiguredDataOffset;
    mDataSize = ReadUnsigned(reader, "feedback-data-size", mDataSize);
    mUseAssignParamAsData = reader.Bool("use-assign-param-as-data", mUseAssignParamAsData);
    mHideSliderIfNotAssigned = reader.Bool("hide-slider-if-not-assigned", mHideSliderIfNotAssigned);

    if (mDataType == static_cast<std::int32_t>(FeedbackDataType::Float) && mDataSize % 4 != 0)
        CORVANE_THROW(name + ": feedback-data-size must be a multiple of 4 for float data-type. Got " +
                      std::to_string(mDataSize) + " bytes.");
    mHistorySize = ReadUnsigned(reader, "feedback-history-size", mHistorySize);
    const int feedbackId = FeedbackParamId();
    if (feedbackId != -1)
    {
        const IParameterController& controller = GetSlider().GetParameterController(feedbackId);
        if (controller.IsData())
        {
            // A negative reported size is treated as 0 so that it does not become a huge unsigned
            // length.
            const auto length = static_cast<std::uint64_t>(std::max(controller.GetDataSize(), 0));
            // The subtractions below depend on the offset not exceeding the length, as they are
            // unsigned.
            if (mDataOffset + mDataSize > length)
                CORVANE_THROW(name + ": bad data size. Param has size " + std::to_string(length) +
                              ", feedback-data-offset is " + std::to_string(mDataOffset) +
                              ", feedback-data-size is " + std::to_string(mDataSize) +
                              "(total: " + std::to_string(mDataOffset + mDataSize) + ").");
            // A data parameter without a configured history gets one here, which sends its updates
            // through the history path of UpdateViewFromModel. With length 128 and offset 32, both
            // defaults are 96.
            if (mHistorySize == 0)
                mHistorySize = length - mDataOffset;
            if (mDataSize == 0)
                mDataSize = length - mDataOffset;
        }
    }
    // -1 lies outside the normalised values and marks the range as unknown; DrawFeedback tests
    // mRange.value for it.
    mRange.from = mRange.to = mRange.value = -1.0f;

    ISlider& slider = GetSlider();
    // The two slots take opposite senses: 1 shows the feedback through the first and hides it
    // through the second.
    slider.RegisterSlot<void(int)>("ShowHideFeedback", [this](int n) { SetFeedbackShown(n > 0); });
    slider.RegisterSlot<void(int)>("HideShowFeedback", [this](int n) { SetFeedbackShown(n <= 0); });
    slider.RegisterSlot<void(const std::string&)>("SetFeedbackColor", [this](const std::string& text) {
        // Parsed before anything is assigned, so a text that throws leaves the current colour in
        // place.
        const juce::Colour colour = HexColourOrThrow(text);
        if (colour == mFeedbackColor)
            return;
        mFeedbackColor = colour;
        GetSlider().Repaint();
    });
}

// Returns -1 when no parameter has the "feedback" title; callers test for that before asking the
// slider for a controller or value.
int WithFeedback::FeedbackParamId() const
{
    return mFeedbackParamIdx < 0 ? -1 : GetSlider().GetParamIdFromIdx(mFeedbackParamIdx);
}

int WithFeedback::AssignedParamId() const
{
    return mAssignedParamIdx < 0 ? -1 : GetSlider().GetParamIdFromIdx(mAssignedParamIdx);
}

float WithFeedback::SpanOrigin() const
{
    return GetSlider().IsBipolar() ? 0.5f : 0.0f;
}

// Resetting the range together with the values keeps DrawFeedback from painting statistics of a
// history that is gone.
void WithFeedback::ClearHistory()
{
    mHistory.clear();
    mRange.from = mRange.to = mRange.value = -1.0f;
}

// Requires the feedback parameter to be a data parameter, which the caller checks. With a limit of
// 8 and 6 values held, a window of 4 drops the 2 oldest and appends 4; a window of 10 skips its
// first 2 values and replaces all 6.
void WithFeedback::AppendWindow()
{
    const auto type = static_cast<FeedbackDataType>(mDataType);
    const IParameterController::DataBytes block = GetSlider().GetParameterController(FeedbackParamId()).GetDataValue();
    const std::uint64_t n = WindowValueCount(block, mDataOffset, mDataSize, type);
    // A window longer than the history keeps only its newest values, and
    // the history never drops more entries than it holds.
    const std::uint64_t skip = n > mHistorySize ? n - mHistorySize : 0;
    const std::uint64_t kept = n - skip;
    if (mHistory.size() + kept > mHistorySize)
    {
        const std::uint64_t drop = std::min<std::uint64_t>(mHistory.size() + kept - mHistorySize, mHistory.size());
        mHistory.erase(mHistory.begin(), mHistory.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    std::uint64_t index = 0;
    ForEachWindowValue(block, mDataOffset, mDataSize, type, [&](float value) {
        // The counter advances for skipped values too, so exactly the newest part of the window is
        // appended.
        if (index++ >= skip)
            mHistory.push_back(value);
    });
}

float WithFeedback::LastWindowValue() const
{
    float last = -1.0f;
    ForEachWindowValue(GetSlider().GetParameterController(FeedbackParamId()).GetDataValue(), mDataOffset, mDataSize,
                       static_cast<FeedbackDataType>(mDataType), [&](float value) { last = value; });
    return last;
}

// Reduces the history to lowest, highest and smoothed mean, plus an opacity factor for each
// extreme that grows with how recent it is. An empty history gives zeros, not the -1 that marks an
// unknown range.
void WithFeedback::UpdateRange()
{
    SliderValueRange range{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const std::size_t count = mHistory.size();
    if (count != 0)
    {
        const auto history = static_cast<float>(mHistorySize);
        const double k = static_cast<double>(mHistorySize) - static_cast<double>(count);
        float low = 1.0f;
        float high = 0.0f;
        std::size_t lowIndex = 0;
        std::size_t highIndex = 0;
        // Walks from newest to oldest with strict comparisons, so among equal extremes the most
        // recent one sets the opacity.
        for (std::size_t i = count; i-- > 0;)
        {
            const float value = mHistory[i];
            if (value < low)
            {
                low = value;
                lowIndex = i;
            }
            if (value > high)
            {
                high = value;
                highIndex = i;
            }
        }
        // A smoothing window of 0, or one longer than the history, averages everything; otherwise
        // the newest values count, so a window of 4 over 10 entries uses indices 6 to 9. Since
        // count is not 0, the divisor is at least 1.
        const std::size_t window = mSmoothWindow == 0 || count < mSmoothWindow ? count : mSmoothWindow;
        double sum = 0.0;
        for (std::size_t i = count - window; i < count; ++i)
            sum += mHistory[i];
        auto mean = static_cast<float>(sum / static_cast<double>(window));
        // Each field stays paired with its raw extreme: raw values 0.2 and 0.7 become from = 0.8
        // and to = 0.3.
        if (mReverseFeedback)
        {
            low = 1.0f - low;
            high = 1.0f - high;
            mean = 1.0f - mean;
        }
        // Missing entries count as the oldest part through k. With a limit of 10 and 4 values
        // held, k is 6, so the newest entry gets (6 + 1 + 3) / 10 = 1 and the oldest held gets
        // 0.7.
        range = {low, high, mean, static_cast<float>((k + 1.0 + static_cast<double>(lowIndex)) / history),
                 static_cast<float>((k + 1.0 + static_cast<double>(highIndex)) / history)};
    }
    if (SameRange(range, mRange))
        return;
    const SliderValueRange old = mRange;
    mRange = range;
    // Takes both ranges so that the area the old one covered is repainted as well.
    GetSlider().RepaintValueSpan(old, mRange);
}

// The caller must have checked that an assigned parameter exists. It counts as assigned when its
// value exceeds 0.5 or, in data mode, when the byte at mDestIndex is not 0.
bool WithFeedback::IsAssigned() const
{
    const ISlider& slider = GetSlider();
    const int assignedId = AssignedParamId();
    if (!mUseAssignParamAsData)
        return slider.GetDisplayedValue(assignedId) > 0.5f;
    // Never read past the block: an index outside it counts as not assigned.
    const IParameterController::DataBytes block = slider.GetParameterController(assignedId).GetDataValue();
    if (block.data == nullptr || mDestIndex < 0 || static_cast<std::uint64_t>(mDestIndex) >= block.size)
        return false;
    return block.data[mDestIndex] != 0;
}

// The feedback and assigned parts are tested independently, so one parameter could serve as both.
void WithFeedback::UpdateViewFromModel(int paramId)
{
    ISlider& slider = GetSlider();
    const int feedbackId = FeedbackParamId();
    if (feedbackId != -1 && paramId == feedbackId)
    {
        // Without a history only the single value is tracked, even while the feedback is hidden;
        // the history path below collects nothing when hidden.
        if (mHistorySize == 0)
        {
            float v = slider.GetDisplayedValue(feedbackId);
            if (mReverseFeedback)
                v = 1.0f - v;
            if (v != mRange.value)
            {
                // Needs the previous value to repaint the old marker, so mRange.value is
                // overwritten afterwards.
                slider.RepaintValueMarkers(mRange.value, v);
                mRange.value = v;
            }
        }
        else if (mFeedbackShown)
        {
            if (slider.GetParameterController(feedbackId).IsData())
                AppendWindow();
            else
            {
                if (mHistory.size() >= mHistorySize)
                    mHistory.pop_front();
                // Stored unreversed because UpdateRange applies the reversal; reversing here too
                // would cancel it.
                mHistory.push_back(slider.GetDisplayedValue(feedbackId));
            }
            UpdateRange();
        }
    }
    const int assignedId = AssignedParamId();
    if (assignedId != -1 && paramId == assignedId)
    {
        const bool assigned = IsAssigned();
        SetFeedbackShown(assigned);
        if (mHideSliderIfNotAssigned)
        {
            // The visibility tests avoid calling Show or Hide again when the slider is already in
            // the wanted state.
            if (assigned && !slider.isVisible())
                slider.Show();
            else if (!assigned && slider.isVisible())
                slider.Hide();
        }
    }
}

// A call that changes nothing returns early and leaves the history and display mode alone. Hiding
// discards the history, so showing again starts from new values instead of mixing in old ones.
void WithFeedback::SetFeedbackShown(bool shown)
{
    if (shown == mFeedbackShown)
        return;
    mFeedbackShown = shown;
    if (!shown && mHistorySize > 0)
        ClearHistory();
    ISlider& slider = GetSlider();
    if (mHideMainParam)
        slider.mDisplayMode = shown ? 2 : 0;
    slider.Repaint();
}

void WithFeedback::Draw(juce::Graphics& g)
{
    DrawFeedback(g);
}

// Picks its source in order: the painted parameter's own value when the slider is disabled, the
// live feedback value without a history, the computed range when it is known, and otherwise the
// last value of the data window.
void WithFeedback::DrawFeedback(juce::Graphics& g)
{
    const int feedbackId = FeedbackParamId();
    if (feedbackId == -1 || !mFeedbackShown)
        return;
    ISlider& slider = GetSlider();
    const float origin = SpanOrigin();
    float v = 0.0f;
    if (!slider.isEnabled())
        v = slider.GetDisplayedValue(slider.GetPaintedParamId());
    else if (mHistorySize == 0)
    {
        v = slider.GetDisplayedValue(feedbackId);
        if (mReverseFeedback)
            v = 1.0f - v;
    }
    else if (mRange.value != -1.0f)
    {
        if (!mDisplaySpan)
        {
            slider.DrawValueRange(g, mRange, mFeedbackColor, kFeedbackTransparentWhite, feedbackId);
            return;
        }
        // Drawn before the mean's span so that the mean lies on top. With origin 0, mean 0.5 and
        // highest 0.8, the range reaches 0.8 and the span covers it up to 0.5.
        if (mSmoothSpan && mRange.value < mRange.to)
        {
            SliderValueRange fromOrigin = mRange;
            fromOrigin.from = origin;
            slider.DrawValueRange(g, fromOrigin, mFeedbackColor, kFeedbackTransparentWhite, feedbackId);
        }
        // The span is given as a start and a signed length: a bipolar origin of 0.5 with a mean of
        // 0.3 gives -0.2.
        slider.DrawValueSpan(g, origin, mRange.value - origin, mFeedbackColor, kFeedbackTransparentWhite, false);
        return;
    }
    else
    {
        // Reached when a history is configured but no range has been computed since SetAttributes
        // or ClearHistory.
        v = LastWindowValue();
        if (mReverseFeedback)
            v = 1.0f - v;
    }
    if (mDisplaySpan)
        slider.DrawValueSpan(g, origin, v - origin, mFeedbackColor, kFeedbackTransparentWhite, false);
    else
        slider.DrawValueMarker(g, v, mFeedbackColor, kFeedbackTransparentWhite, feedbackId);
}

void WithFeedback::Describe(AttributesDescription& d, std::size_t at)
{
    using FeatureAttributes::AddMember;
    // The defaults given in these calls repeat the member initialisers of the class, so a change
    // to one must be made in the other.
    AddMember(d, at, "feedback-hide-main-param", AttributeType::kBool, &WithFeedback::mHideMainParam, false);
    AddMember(d, at, "feedback-color", AttributeType::kColour, &WithFeedback::mFeedbackColor,
              juce::Colour(0xFFFF0000u));
    AddMember(d, at, "feedback-reverse", AttributeType::kBool, &WithFeedback::mReverseFeedback, false);
    AddMember(d, at, "feedback-display-span", AttributeType::kBool, &WithFeedback::mDisplaySpan, false);
    AddMember(d, at, "feedback-history-size", AttributeType::kUnsigned, &WithFeedback::mHistorySize, 0u);
    AddMember(d, at, "feedback-smooth-window", AttributeType::kUnsigned, &WithFeedback::mSmoothWindow, 0u);
    // Stored as an integer but written as text, so the converter runs ParseDataType: "byte"
    // becomes 1 and unknown text throws.
    AddMember(d, at, "feedback-data-type", AttributeType::kInt, &WithFeedback::mDataType, 0, false,
              [](std::string_view text, std::string_view name) {
                  return AttributeValue(static_cast<int>(ParseDataType(std::string(text), std::string(name))));
              });
    AddMember(d, at, "feedback-data-offset", AttributeType::kUnsigned, &WithFeedback::mConfiguredDataOffset, 0u);
    AddMember(d, at, "feedback-data-size", AttributeType::kUnsigned, &WithFeedback::mDataSize, 0u);
    AddMember(d, at, "feedback-over-modulation", AttributeType::kBool, &WithFeedback::mOverModulation, false);
    AddMember(d, at, "use-assign-param-as-data", AttributeType::kBool, &WithFeedback::mUseAssignParamAsData, false);
    AddMember(d, at, "hide-slider-if-not-assigned", AttributeType::kBool, &WithFeedback::mHideSliderIfNotAssigned,
              false);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
