#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"
#include "jucecorvanelib/src/widgets/sliders/SliderRecords.h"

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** How a feedback data window stores its values. */
enum class FeedbackDataType : std::int32_t
{
    Float = 0, ///< 32-bit floats in native byte order, normalised values
    Byte = 1   ///< one value per byte, byte / 255
};

/** Draws a value fed back from the engine through the slider's parameter
    titled "feedback": its value, or the values of a window of a data
    parameter kept in a history drawn as lowest, highest and smoothed values.
    A parameter titled "assigned" switches the feedback (and optionally the
    slider) on and off. GUI thread only. */
class WithFeedback : public SliderFeature
{
public:
    using SliderFeature::SetAttributes;
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                       const ParametersAttributes& params) override;
    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;

    void SetFeedbackShown(bool shown);
    bool IsFeedbackShown() const { return mFeedbackShown; }
    const SliderValueRange& GetRange() const { return mRange; }
    const std::deque<float>& GetHistory() const { return mHistory; }
    std::uint64_t GetDataOffset() const { return mDataOffset; }
    std::uint64_t GetDataSize() const { return mDataSize; }
    std::uint64_t GetHistorySize() const { return mHistorySize; }
    juce::Colour GetFeedbackColour() const { return mFeedbackColor; }

    /** "float" or "byte"; any other text throws naming the component. */
    static FeedbackDataType ParseDataType(const std::string& text, const std::string& name);
    static void Describe(AttributesDescription& description, std::size_t position);

protected:
    /** The feedback's own drawing, also used under a modulation span. */
    void DrawFeedback(juce::Graphics& g);
    /** Empties the history and marks the range as unknown. */
    void ClearHistory();
    int FeedbackParamId() const;
    int AssignedParamId() const;
    /** The start of a span: the middle of a bipolar view, else 0. */
    float SpanOrigin() const;

    bool mReverseFeedback = false;
    bool mHideMainParam = false;
    std::uint32_t mSmoothWindow = 0;
    bool mOverModulation = false;
    std::int32_t mDataType = static_cast<std::int32_t>(FeedbackDataType::Float);
    std::uint64_t mConfiguredDataOffset = 0;
    std::uint64_t mDataOffset = 0;
    std::uint64_t mDataSize = 0;
    std::uint64_t mHistorySize = 0;
    juce::Colour mFeedbackColor{0xFFFF0000u};
    bool mHideSliderIfNotAssigned = false;
    bool mFeedbackShown = true;
    bool mDisplaySpan = false;
    bool mSmoothSpan = false;
    std::int32_t mFeedbackParamIdx = -1;
    std::int32_t mAssignedParamIdx = -1;
    SliderValueRange mRange{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::deque<float> mHistory;
    bool mUseAssignParamAsData = false;
    std::int64_t mDestIndex = 0;

private:
    /** Appends the window's values to the history, dropping the oldest. */
    void AppendWindow();
    /** The last value of the window; -1 when the window is empty. */
    float LastWindowValue() const;
    void UpdateRange();
    bool IsAssigned() const;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
