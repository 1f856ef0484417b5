// Values, texts and tooltip records of the bound parameters, and the writes
// that go through their controllers.
#include "basictools/stl/CLocaleNumbers.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <algorithm>
#include <cstdio>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// This getter and the similar ones below throw when the id resolves to no controller. The current
// entry takes precedence over the argument: with ids 10 and 20 bound and index 1 current, asking
// for 10 answers for 20.
int IViewControlled::GetParamEngineBinding(int paramId) const
{
    return GetParameterController(paramId).GetEngineBinding();
}

std::string IViewControlled::GetParamName(int paramId) const
{
    return GetParameterController(paramId).GetName();
}

std::string IViewControlled::GetParamTitle(int paramId) const
{
    return GetParameterController(paramId).GetTitle();
}

std::string IViewControlled::GetParamValueText(int paramId) const
{
    return GetParameterController(paramId).GetValueText();
}

std::string IViewControlled::GetParamInfoText(int paramId) const
{
    return GetParameterController(paramId).GetInfoText();
}

std::vector<std::string> IViewControlled::GetParamItems(int paramId) const
{
    return GetParameterController(paramId).GetItems();
}

std::string IViewControlled::GetParamValueString(int paramId) const
{
    char text[64];
    // Six decimals are written whatever the value, so 0.5 becomes "0.500000"; the buffer size
    // bounds the write.
    SnprintfC(text, sizeof text, "%f", static_cast<double>(GetParameterController(paramId).GetValue()));
    return text;
}

float IViewControlled::GetParamDefaultValue(int paramId) const
{
    return GetParameterController(paramId).GetDefaultValue();
}

bool IViewControlled::IsParamStepped(int paramId) const
{
    return GetParameterController(paramId).IsDiscrete();
}

int IViewControlled::GetNbDiscreteValues(int paramId) const
{
    return GetParameterController(paramId).GetNbItems();
}

// Inactive entries and those without a controller are left out, so a position in the result is not
// an entry index: with entries 0 and 2 active, the name of entry 2 is at position 1. The two
// getters below filter the same way, which keeps the three lists parallel.
std::vector<std::string> IViewControlled::GetActiveParamNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : mParams)
        if (entry->active && entry->controller != nullptr)
            names.push_back(entry->controller->GetName());
    return names;
}

std::vector<std::string> IViewControlled::GetActiveParamValueTexts() const
{
    std::vector<std::string> texts;
    for (const auto& entry : mParams)
        if (entry->active && entry->controller != nullptr)
            texts.push_back(entry->controller->GetValueText());
    return texts;
}

std::vector<float> IViewControlled::GetActiveParamValues() const
{
    std::vector<float> values;
    for (const auto& entry : mParams)
        if (entry->active && entry->controller != nullptr)
            values.push_back(entry->controller->GetValue());
    return values;
}

std::string IViewControlled::GetTooltipName(int paramId) const
{
    // A name set on the widget wins for every id, and the controller is then not looked up at all.
    return mTooltipName.empty() ? GetParamTitle(paramId) : mTooltipName;
}

void IViewControlled::AppendParamInfo(std::vector<ParamInfo>& list) const
{
    // The caller's earlier records are dropped, so the list always leaves here with exactly one.
    list.clear();
    ParamInfo info;
    // The id is read back from the controller, which turns a −1 from GetTooltipParamId into the id
    // of the parameter actually addressed.
    info.paramId = GetParameterController(GetTooltipParamId()).mParamId;
    info.name = GetTooltipName(-1);
    info.text = GetParamValueText(GetTooltipParamId());
    info.colour = mTooltipColour;
    info.value = GetParamValueString(-1);
    info.paramName = GetParamName(-1);
    list.push_back(std::move(info));
}

void IViewControlled::AppendPlainParamInfo(std::vector<ParamInfo>& list) const
{
    list.clear();
    ParamInfo info;
    // Unlike in AppendParamInfo the id is stored unresolved and may be −1. Colour, value and
    // parameter name keep their defaults.
    info.paramId = GetTooltipParamId();
    info.name = GetTooltipName(-1);
    info.text = GetParamInfoText(GetTooltipParamId());
    list.push_back(std::move(info));
}

void IViewControlled::SetDataOnActive(const std::vector<std::uint8_t>& bytes, bool notify)
{
    for (auto& entry : mParams)
        if (entry->active && entry->controller != nullptr)
            entry->controller->SetData(bytes.data(), bytes.size(), notify);
}

// The result is the answer of the last controller written, not a combination of all of them; it is
// false when no active entry has a controller.
bool IViewControlled::SetValueOnActive(float value, bool notify)
{
    bool result = false;
    for (auto& entry : mParams)
        if (entry->active && entry->controller != nullptr)
            result = entry->controller->OnGuiValueChanged(value, notify);
    return result;
}

void IViewControlled::SetParamData(int paramId, const std::vector<std::uint8_t>& bytes, bool notify)
{
    // This writes to the one resolved parameter whether or not its entry is active, in contrast to
    // SetDataOnActive.
    GetParameterController(paramId).SetData(bytes.data(), bytes.size(), notify);
}

void IViewControlled::SetParamNormValue(int paramId, double value, bool notify)
{
    GetParameterController(paramId).OnGuiValueChanged(static_cast<float>(value), notify);
}

void IViewControlled::SetParamText(int paramId, const std::string& text, bool notify)
{
    IParameterController& controller = GetParameterController(paramId);
    // A negative data size is raised to 0 first, since the cast would otherwise turn it into a
    // huge allocation. With a size of 8, "Bass" is stored as four characters and four zeros, while
    // a nine-character text loses its last one and has no terminating zero.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::max(controller.GetDataSize(), 0)), 0);
    std::copy_n(text.begin(), std::min(text.size(), buffer.size()), buffer.begin());
    controller.SetData(buffer.data(), buffer.size(), notify);
}

void IViewControlled::SetParamDiscreteIndex(int paramId, int index, bool notify)
{
    const int count = GetParameterController(paramId).GetNbItems();
    // With 5 items, index 2 gives 2 / 4 = 0.5 and index 4 gives 1.0. The cast keeps the division
    // from being an integer one, and the count check avoids dividing by zero for a single item.
    // Callers pass an index from 0 to count − 1.
    const double value = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
    SetParamNormValue(paramId, value, notify);
}

// Active flags are ignored here, so entries that SetValueOnActive would skip are reset too.
void IViewControlled::ResetAllParams(bool notify)
{
    for (auto& entry : mParams)
        if (entry->controller != nullptr)
            entry->controller->OnGuiValueChanged(entry->controller->GetDefaultValue(), notify);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
