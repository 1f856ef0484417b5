// The highlighted region: reading, following its data and switches, the
// end-by-end editing, drawing, the Highlightable operations and the
// descriptor.
#include "jucecorvanelib/src/widgets/sliders/features/WithHighlightedRegion.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/features/ParamTitles.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr int kLowerEndMods = 0x21; // shift or the right button
constexpr float kEndSensitivity = 0.004f;
// Smallest distance between the two ends while one is dragged, in the same 0..1 units as the
// stored region.
constexpr float kMinimumWidth = 0.05f;
constexpr std::size_t kRegionBytes = 8;
} // namespace

void WithHighlightedRegion::SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                                          const ParametersAttributes& params)
{
    const FeatureAttributeReader reader(node, context);
    highlightColour = reader.Colour("highlight-color", highlightColour);
    editRange = reader.Bool("highlight-edit-range", true);
    displayExtremities = reader.Bool("highlight-display-extremities", true);
    const std::vector<int> indices =
        FindParamTitles(params, {"highlighted-region", "highlight-on", "highlight-edit", "highlight-hover"});
    // Only the region parameter is mandatory. The other three may stay at -1, which the helpers
    // below treat as absent.
    if (indices[0] == -1)
        CORVANE_THROW("WithHighlightedRegion: Can't find highlighted-region parameter for component " + name);
    // Must be stored before the next line, because GetHighlightParamId resolves the id through
    // this index.
    regionParamIndex = indices[0];
    const IParameterController& region = GetSlider().GetParameterController(GetHighlightParamId());
    // The size is checked here once, since reading and writing both assume two packed floats.
    if (!region.IsData() || region.GetDataSize() != static_cast<int>(kRegionBytes))
        CORVANE_THROW("WithHighlightedRegion: highlighted-region parameter must be a data of size 8. "
                      "(min value & max value)" +
                      name);
    highlightOnParamIndex = indices[1];
    highlightEditParamIndex = indices[2];
    highlightHoverParamIndex = indices[3];

    ISlider& slider = GetSlider();
    slider.RegisterSignal("HasHighlight", &hasHighlightSignal);
    slider.RegisterSlot<void()>("RemoveHighlight", [this] { RemoveHighlight(); });
}

int WithHighlightedRegion::GetHighlightParamId() const
{
    return GetSlider().GetParamIdFromIdx(regionParamIndex);
}

int WithHighlightedRegion::OptionalParamId(std::int32_t index) const
{
    return index < 0 ? -1 : GetSlider().GetParamIdFromIdx(index);
}

// An absent parameter counts as not above the limit, which lets callers test optional switches
// without checking the index first.
bool WithHighlightedRegion::IsAbove(std::int32_t index, float limit) const
{
    return index >= 0 && GetSlider().GetDisplayedValue(OptionalParamId(index)) > limit;
}

std::pair<float, float> WithHighlightedRegion::ReadRegionData() const
{
    const IParameterController::DataBytes block =
        GetSlider().GetParameterController(GetHighlightParamId()).GetDataValue();
    // A missing or short block reads as "no region" instead of being copied from.
    if (block.data == nullptr || block.size < kRegionBytes)
        return {-1.0f, -1.0f};
    float min = 0.0f;
    float max = 0.0f;
    // Copying bytes avoids assuming that the block is aligned for float access.
    std::memcpy(&min, block.data, sizeof min);
    std::memcpy(&max, block.data + sizeof min, sizeof max);
    return {min, max};
}

bool WithHighlightedRegion::IsHighlightShown() const
{
    // With no highlight-on parameter the region is shown at all times; otherwise either the on
    // switch or the hover parameter must exceed 0.5.
    return highlightOnParamIndex < 0 || IsAbove(highlightOnParamIndex, 0.5f) ||
           IsAbove(highlightHoverParamIndex, 0.5f);
}

bool WithHighlightedRegion::IsHighlightEditable() const
{
    // Unlike the on switch, a missing highlight-edit parameter means not editable, because IsAbove
    // is false for it.
    return IsHighlightShown() && IsAbove(highlightEditParamIndex, 0.5f);
}

// Single writing path for mouse edits, creation and removal: it compares with the cached ends,
// updates them, then stores both floats in the parameter.
void WithHighlightedRegion::SetRegion(float min, float max)
{
    if (min == regionMin && max == regionMax)
        return;
    // The cache is updated before the parameter, so an update notification carrying these same
    // values finds nothing changed and skips its repaint.
    regionMin = min;
    regionMax = max;
    std::vector<std::uint8_t> bytes(kRegionBytes);
    std::memcpy(bytes.data(), &min, sizeof min);
    std::memcpy(bytes.data() + sizeof min, &max, sizeof max);
    ISlider& slider = GetSlider();
    slider.SetParamData(GetHighlightParamId(), bytes, true);
    slider.Repaint();
}

void WithHighlightedRegion::CreateHighlight()
{
    const auto [a, b] = ReadRegionData();
    // An existing region is left alone; only the (-1, -1) marker lets a new one be made.
    if (a != -1.0f || b != -1.0f)
        return;
    const ISlider& slider = GetSlider();
    const float v = slider.GetDisplayedValue(slider.GetMainParamId());
    const float upper = std::min(v + 0.25f, 1.0f);
    // The region runs 0.25 upward from the main value: 0.5 gives 0.5..0.75. Near the top the start
    // is held back to keep some width, so 0.98 gives 0.95..1.
    SetRegion(upper == 1.0f ? std::min(v, 0.95f) : v, upper);
}

void WithHighlightedRegion::RemoveHighlight()
{
    SetRegion(-1.0f, -1.0f);
}

// Keeps the cached ends in step with the parameter, then works out whether listeners should be
// told that a highlight exists. Parameters other than the region and its switches leave early.
void WithHighlightedRegion::UpdateViewFromModel(int paramId)
{
    ISlider& slider = GetSlider();
    if (paramId == GetHighlightParamId())
    {
        const auto [a, b] = ReadRegionData();
        if (a != regionMin || b != regionMax)
        {
            regionMin = a;
            regionMax = b;
            slider.Repaint();
        }
    }
    else if (paramId == OptionalParamId(highlightOnParamIndex) ||
             paramId == OptionalParamId(highlightHoverParamIndex) ||
             paramId == OptionalParamId(highlightEditParamIndex))
        slider.Repaint();
    else
        return;

    // A missing hover parameter yields -1 and must not be used for a lookup.
    const int hoverId = OptionalParamId(highlightHoverParamIndex);
    const bool hovered = hoverId != -1 && slider.GetDisplayedValue(hoverId) != 0.0f;
    bool has = false;
    // The highlight is reported only while it can be edited or is hovered, so turning a switch off
    // can change the signal although the stored region stays the same.
    if (IsHighlightEditable() || hovered)
    {
        const auto [a, b] = ReadRegionData();
        has = a != -1.0f || b != -1.0f;
    }
    if (has == hasHighlight)
        return;
    // Stored before emitting, so a listener that causes another update already meets the new state
    // and the signal is not repeated.
    hasHighlight = has;
    hasHighlightSignal(has ? 1 : 0);
}

bool WithHighlightedRegion::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    ISlider& slider = GetSlider();
    // The feature steps in only for events on the painted parameter; with editing off the slider
    // handles them as usual.
    if (!IsHighlightEditable() || !editRange || paramId != slider.GetPaintedParamId())
        return false;
    auto [a, b] = ReadRegionData();
    // With no region there is nothing to edit, and this also lets a double-click through
    // untouched.
    if (a == -1.0f && b == -1.0f)
        return false;
    const int regionId = GetHighlightParamId();
    const bool lower = (event.mods.getRawFlags() & kLowerEndMods) != 0;
    switch (kind)
    {
    case ISlider::kPress:
        // The drag starts from the current value of the end being held, the lower one with shift
        // or the right button, otherwise the upper.
        slider.StartDrag(event, regionId, lower ? a : b);
        editingMinEnd = lower;
        return true;
    case ISlider::kDrag:
    case ISlider::kWheelDrag:
    {
        // The dragged end pushes the other one, keeping the region at least
        // the minimum width inside 0..1.
        const bool restart = lower != editingMinEnd;
        // Upper end: with a region of 0.5..0.6 dragged to 0.52, the lower end is pushed to 0.47.
        // Dragged to 0.03, the lower end stops at 0 and the upper is set to 0.05.
        if (!lower)
        {
            float upper = slider.MouseDrag(event, regionId, b, kEndSensitivity, false, restart);
            if (a > upper - kMinimumWidth)
            {
                a = std::max(upper - kMinimumWidth, 0.0f);
                if (a == 0.0f)
                    upper = kMinimumWidth;
            }
            SetRegion(a, upper);
        }
        else
        {
            // Lower end, mirrored: dragged to 0.97 it pushes the upper end to 1 and is itself set
            // to 0.95.
            float lowerEnd = slider.MouseDrag(event, regionId, a, kEndSensitivity, false, restart);
            if (lowerEnd > b - kMinimumWidth)
            {
                b = std::min(lowerEnd + kMinimumWidth, 1.0f);
                if (b == 1.0f)
                    lowerEnd = 1.0f - kMinimumWidth;
            }
            SetRegion(lowerEnd, b);
        }
        // Remembered so that pressing or releasing shift in mid-drag makes the next event restart
        // from the other end's value.
        editingMinEnd = lower;
        return true;
    }
    case ISlider::kDoubleClick:
    {
        const float v = slider.GetDisplayedValue(slider.GetMainParamId());
        const float upper = std::min(v + 0.25f, 1.0f);
        SetRegion(upper == 1.0f ? 1.0f - kMinimumWidth : v, upper);
        return true;
    }
    case ISlider::kRelease:
    case ISlider::kEnterExit:
    case ISlider::kMove:
        // These events are not consumed; the caller gets them back with the region's id in place
        // of the painted one.
        paramId = regionId;
        return false;
    default:
        return false;
    }
}

void WithHighlightedRegion::Draw(juce::Graphics& g)
{
    // Drawing uses the cached ends, so they must be refreshed in UpdateViewFromModel before a
    // repaint shows new data.
    if (!IsHighlightShown() || (regionMin == -1.0f && regionMax == -1.0f))
        return;
    ISlider& slider = GetSlider();
    const int hoverId = OptionalParamId(highlightHoverParamIndex);
    HighlightRegionOptions options;
    options.showExtremities = IsHighlightEditable() && displayExtremities;
    options.hovered = hoverId != -1 && slider.GetDisplayedValue(hoverId) != 0.0f;
    slider.DrawHighlightedRegion(g, regionMin, regionMax, highlightColour, juce::Colour(0x00FFFFFFu), options);
}

void WithHighlightedRegion::Describe(AttributesDescription& d, std::size_t at)
{
    using FeatureAttributes::AddMember;
    // The defaults given here repeat the member initialisers and the fallbacks in SetAttributes,
    // so they have to be changed together.
    AddMember(d, at, "highlight-color", AttributeType::kColour, &WithHighlightedRegion::highlightColour,
              juce::Colour(0xFFFFFF00u));
    AddMember(d, at, "highlight-edit-range", AttributeType::kBool, &WithHighlightedRegion::editRange, true);
    AddMember(d, at, "highlight-display-extremities", AttributeType::kBool,
              &WithHighlightedRegion::displayExtremities, true);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
