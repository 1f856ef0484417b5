// Value texts, tooltip records, and the signals and slots the GUI XML
// connects a slider with.
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "basictools/mapping/ValueFormatting.h"

#include <iomanip>
#include <sstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Publishes the slider's signals and slots by name and produces the texts that show its values.
// For a parameter with items the value text is an item number or item name; for a continuous one
// it is the plain value formatted by a mapping. Tooltip records are built in two stages, the
// slider's own first and then those of its features, after which the record under the mouse is
// marked as shown.
void ISlider::RegisterSliderSignalsAndSlots()
{
    RegisterSignal("ValueScaledChanged", &mValueScaledChanged);
    RegisterSignal("MouseWheelMove", &mMouseWheelMove);
    RegisterSlot<void(int)>("SetParamIdxToPaint", [this](int index) { SetParamIdxToPaint(index); });
    RegisterSlot<void(int)>("DisableWheel", [this](int v) {
        // The slot's sense is inverted: 0 turns the wheel on and 1 turns it off. The gathered
        // wheel position is dropped either way, so a later wheel drag starts from zero.
        mUseWheel = v < 1;
        mWheelPosition = 0.0f;
        if (mUseWheel)
            mDraggedParamId = -1;
    });
    RegisterSlot<void(const std::string&)>("SetSliderTooltip",
                                           [this](const std::string& text) { mTooltipText = text; });
    RegisterSlot<void(int)>("Reverse", [this](int v) { mReverse = v > 0; });
}

std::string ISlider::GetValueText(int paramId) const
{
    const IParameterController& controller = GetParameterController(paramId);
    const int n = controller.GetNbItems();
    if (n > 0)
    {
        // The offset shifts only the number shown, not the value: the first item has index 0 and
        // reads "1" with an offset of 1.
        const auto index = WrapperLib::ItemIndexFromNormalized(GetDisplayedValue(paramId), static_cast<std::size_t>(n));
        return std::to_string(static_cast<int>(index) + mDiscreteValueOffset);
    }
    const float plain = GetMappingFor(paramId, true).NormalizedToPlain(controller.GetValue());
    // Conversion and formatting may use different mappings: the plain value comes from
    // GetMappingFor, while a given mapping precision makes the slider's own mapping write the
    // text.
    const WrapperLib::ParamValueMapping& format = mHasMappingPrecision ? mMapping : controller.GetMapping();
    return format.FormatPlainValue(plain, 2);
}

std::string ISlider::GetParamValueText(int paramId) const
{
    return GetValueText(paramId);
}

float ISlider::GetDisplayValue(int paramId) const
{
    const IParameterController& controller = GetParameterController(paramId);
    const int n = controller.GetNbItems();
    if (n > 0)
        return static_cast<float>(
            static_cast<int>(WrapperLib::ItemIndexFromNormalized(GetDisplayedValue(paramId),
                                                                 static_cast<std::size_t>(n))) +
            mDiscreteValueOffset);
    return GetMappingFor(paramId, true).NormalizedToPlain(controller.GetValue());
}

std::string ISlider::GetValueTextFor(int paramId, bool useParamText, bool appendUnit, int precision) const
{
    // The precision argument counts only in the numeric fallback further down; this branch ignores
    // it. An id of -1 names no parameter, so it must not reach the controller lookup.
    if (useParamText && paramId != -1)
    {
        const IParameterController& controller = GetParameterController(paramId);
        std::string text;
        const std::vector<std::string>& items = controller.GetItems();
        if (controller.IsDiscrete() && !items.empty())
        {
            const int index = controller.GetDiscreteIndex();
            // An index outside the item list gives empty text instead of reading past the end.
            text = index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                                                : std::string();
        }
        else
            text = GetValueText(paramId);
        if (appendUnit && !controller.GetUnit().empty())
            text += " " + controller.GetUnit();
        return text;
    }
    // Fixed notation keeps trailing zeros: 0.5 with a precision of 2 gives "0.50".
    std::ostringstream stream;
    stream << std::fixed << std::setprecision(precision) << GetDisplayedValue(paramId);
    return stream.str();
}

void ISlider::AppendParamInfo(std::vector<ParamInfo>& list) const
{
    // Must run before the features, because it clears the list and would wipe their records.
    AppendOwnParamInfo(list);
    // The features add their records even when the main one is off.
    for (const auto& feature : mFeatures)
        feature->AppendParamInfo(list);
    if (mLastMouseParamId == -1)
        return;
    // Only the first record with the id is marked, even if a feature added another for the same
    // parameter.
    for (ParamInfo& info : list)
        if (info.paramId == mLastMouseParamId)
        {
            info.shown = true;
            break;
        }
}

void ISlider::AppendOwnParamInfo(std::vector<ParamInfo>& list) const
{
    list.clear();
    if (!mShowValueTooltip)
        return;
    IViewControlled::AppendParamInfo(list);
    // The first "@" is the place for the value: "Gain: @" and a record text of "3.00" give "Gain:
    // 3.00". Without an "@" the record keeps its text.
    const std::size_t at = mTooltipText.find('@');
    if (!list.empty() && at != std::string::npos)
    {
        std::string text = mTooltipText;
        text.replace(at, 1, list.back().text);
        list.back().text = std::move(text);
    }
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
