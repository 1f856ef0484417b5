#include "jucecorvanelib/src/widgets/inputs/TextBoxControlled.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"
#include "jucecorvanelib/src/widgets/inputs/TextNumbers.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
bool IsNumber(TextBoxDataType type)
{
    return type == TextBoxDataType::kDec || type == TextBoxDataType::kHex;
}
} // namespace

TextBoxControlled::TextBoxControlled(const std::string& name, const TextBoxAttribute& attributes,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<int>& paramIds)
    : TextBox(name, attributes), IViewControlled(generator, paramIds, this)
{
    const IParameterController& controller = GetParameterController(-1);
    if (!controller.IsData())
    {
        if (!controller.IsDiscrete())
            CORVANE_THROW(name + ": TextBox parameter must be data or discrete.");
        if (!IsNumber(mDataType))
            CORVANE_THROW(name + ": TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\".");
    }
    UpdateViewFromModel(-1);
}

TextBoxControlled::~TextBoxControlled() = default;

std::unique_ptr<TextBoxControlled> TextBoxControlled::Create(XmlNode& node, const std::string& name,
                                                             const TextBoxAttribute& attributes,
                                                             DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    auto box = std::make_unique<TextBoxControlled>(name, attributes, &builder, std::vector<int>{params.paramIndex});
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *box, false);
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(box.get(), *box, context.paramTooltipManager, params);
    return box;
}

std::vector<std::uint8_t> TextBoxControlled::EncodeText(const std::string& text, TextBoxDataType type)
{
    if (!IsNumber(type))
        return {text.begin(), text.end()};
    std::uint32_t value = 0;
    if (!TextNumbers::ReadLogged(text, type == TextBoxDataType::kHex, value))
        return {};
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::string TextBoxControlled::ModelText() const
{
    const IParameterController& controller = GetParameterController(-1);
    const bool hex = mDataType == TextBoxDataType::kHex;
    if (controller.IsData())
    {
        const std::string bytes = controller.GetDataText();
        if (!IsNumber(mDataType))
            return std::string(bytes.c_str());
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
            value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << (8 * i);
        return TextNumbers::Write(value, hex);
    }
    const int n = controller.GetNbItems();
    const float v = controller.GetValue();
    const int index = n < 1 ? 0 : std::clamp(static_cast<int>(static_cast<float>(n) * v), 0, n - 1);
    const long long shown = static_cast<long long>(index) + mDiscreteOffset;
    if (!hex)
        return std::to_string(shown);
    return TextNumbers::Write(static_cast<std::uint32_t>(shown), true);
}

void TextBoxControlled::UpdateViewFromModel(int)
{
    if (!HasController())
        return;
    std::string text = ModelText();
    if (text.empty() && mForceEmptyText && !mEditing)
        text = mEmptyText;
    ShowText(text);
    if (mTextUpdated)
        (*mTextUpdated)(GetText());
}

void TextBoxControlled::NotifyTextChanged()
{
    juce::Component::SafePointer<juce::Component> self(this);
    TextBox::NotifyTextChanged();
    if (self == nullptr || !HasController() || !mNotifyParameter)
        return;
    IParameterController& controller = GetParameterController(-1);
    if (!mGestureOpen)
    {
        controller.BeginEdit();
        mGestureOpen = true;
    }
    const std::string displayed = GetText();
    if (controller.IsData())
    {
        std::vector<std::uint8_t> bytes = EncodeText(displayed, mDataType);
        bytes.resize(static_cast<std::size_t>(std::max(controller.GetDataSize(), 0)), 0);
        // The controller refreshes the box with what it stored.
        controller.SetData(bytes.data(), bytes.size(), true);
        return;
    }
    if (displayed.empty() || displayed.size() > 9)
    {
        UpdateViewFromModel(-1);
        return;
    }
    const std::optional<long long> read =
        ReadIntegerText(std::string_view(displayed), LLONG_MIN / 2, LLONG_MAX / 2,
                        mDataType == TextBoxDataType::kHex ? 16 : 10);
    if (!read)
    {
        UpdateViewFromModel(-1);
        return;
    }
    long long index = *read - mDiscreteOffset;
    const int n = controller.GetNbItems();
    bool corrected = false;
    if (index >= n)
    {
        index = n - 1;
        corrected = true;
    }
    if (index < 0)
        corrected = true;
    const float value = n > 1 ? static_cast<float>(std::max(index, 0LL)) / static_cast<float>(n - 1) : 0.0f;
    // A corrected index is shown as stored.
    SetValueOnActive(value, corrected);
}

bool TextBoxControlled::AcceptsTypedText(const std::string& text) const
{
    if (!IsNumber(mDataType))
        return true;
    return !stlutils::Trim(text).empty() && TextBox::AcceptsTypedText(text);
}

void TextBoxControlled::NotifyEditingEnded(bool validated)
{
    juce::Component::SafePointer<juce::Component> self(this);
    TextBox::NotifyEditingEnded(validated);
    if (self == nullptr || !mGestureOpen || !HasController())
        return;
    GetParameterController(-1).EndEdit();
    mGestureOpen = false;
}

bool TextBoxControlled::TryRegisterSignal(const std::string& name)
{
    if (name == WidgetNames::TextBox::kTextUpdated)
    {
        if (!mTextUpdated)
        {
            mTextUpdated = std::make_unique<boost::signals2::signal<void(const std::string&)>>();
            RegisterSignal(name, mTextUpdated.get());
        }
        return true;
    }
    return TextBox::TryRegisterSignal(name);
}

} // namespace Corvane::JuceCorvaneLib
