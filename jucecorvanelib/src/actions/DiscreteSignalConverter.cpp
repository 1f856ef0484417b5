#include "jucecorvanelib/src/actions/DiscreteSignalConverter.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/Gradient.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"

#include <array>
#include <cfloat>
#include <climits>
#include <cstdio>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The family shares one reader: its messages name both converter kinds.
constexpr const char* kMessagePrefix = "[discrete_<signal/param>_converter] ";

constexpr std::array<const char*, 9> kTypeNames{"string", "color",       "int",           "double",  "string_int",
                                                "int_int", "int_int_int", "double_double", "gradient"};
constexpr std::array<const char*, 9> kSignalNames{
    "StringChanged",  "ColorChanged",     "IntChanged",          "DoubleChanged",  "StringIntChanged",
    "IntIntChanged", "IntIntIntChanged", "DoubleDoubleChanged", "GradientChanged"};

std::string ColourText(juce::Colour colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(colour.getARGB()));
    return text;
}

int RequiredInt(const char* name, XmlNode& child, DeclarativeUI::SShared& context)
{
    return XMLUtils::GetRequiredAttributeAs<int>(name, &child, nullptr, context.GetDoubleConstants(), {}, INT_MAX);
}

double RequiredDouble(const char* name, XmlNode& child, DeclarativeUI::SShared& context)
{
    return XMLUtils::GetRequiredAttributeAs<double>(name, &child, nullptr, context.GetDoubleConstants(), {}, DBL_MAX);
}

DiscreteChildValue ReadChild(XmlNode& child, int type, const std::string& title, DeclarativeUI::SShared& context)
{
    DiscreteChildValue value;
    if (XMLUtils::GetAttribute<int>("ignore", &child, nullptr, 0, context.GetDoubleConstants(), INT_MAX) != 0)
    {
        for (const char* name : {"string", "int", "color"})
            if (XMLUtils::FindAttribute(name, &child, nullptr) != nullptr)
                CORVANE_THROW(std::string(kMessagePrefix) + "ignored child can't have a value." + title);
        value.ignored = true;
        return value;
    }
    switch (type)
    {
    case DiscreteSignalConverter::kString:
        value.text = context.GetRequiredAttribute("string", &child, nullptr, {});
        break;
    case DiscreteSignalConverter::kColor:
        value.colourText = ColourText(ZColour::GetRequiredColourAttribute("color", &child, nullptr, context, {}));
        break;
    case DiscreteSignalConverter::kInt:
        value.int1 = RequiredInt("int", child, context);
        break;
    case DiscreteSignalConverter::kDouble:
        value.double1 = RequiredDouble("double", child, context);
        break;
    case DiscreteSignalConverter::kStringInt:
        value.text = context.GetRequiredAttribute("string", &child, nullptr, {});
        value.int1 = RequiredInt("int", child, context);
        break;
    case DiscreteSignalConverter::kIntInt:
        value.int1 = RequiredInt("int1", child, context);
        value.int2 = RequiredInt("int2", child, context);
        break;
    case DiscreteSignalConverter::kIntIntInt:
        value.int1 = RequiredInt("int1", child, context);
        value.int2 = RequiredInt("int2", child, context);
        value.int3 = RequiredInt("int3", child, context);
        break;
    case DiscreteSignalConverter::kDoubleDouble:
        value.double1 = RequiredDouble("double1", child, context);
        value.double2 = RequiredDouble("double2", child, context);
        break;
    default:
    {
        Gradient gradient;
        gradient.stops = Gradient::ParseColoursAttribute(
            context.GetRequiredAttribute("gradient", &child, nullptr, {}), &context);
        value.colourText = gradient.GetColoursAttribute();
        break;
    }
    }
    return value;
}
} // namespace

std::pair<int, std::vector<DiscreteChildValue>>
DiscreteSignalConverter::GetTypeAndChildrenInfo(XmlNode& node, const std::string& title,
                                                DeclarativeUI::SShared& context)
{
    const std::string typeName = context.GetRequiredAttribute("type", &node, nullptr, {});
    int type = -1;
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (typeName == kTypeNames[i])
            type = static_cast<int>(i);
    if (type == -1)
        CORVANE_THROW(std::string(kMessagePrefix) + "Unknown type " + typeName);
    std::vector<DiscreteChildValue> children;
    DeclarativeUI::ExpandChildNodes(
        node, context, "child", [&](XmlNode* child) { children.push_back(ReadChild(*child, type, title, context)); },
        0);
    return {type, std::move(children)};
}

std::unique_ptr<DiscreteSignalConverter> DiscreteSignalConverter::Create(XmlNode& node, const std::string& title,
                                                                         DeclarativeUI::SShared& context)
{
    auto [type, children] = GetTypeAndChildrenInfo(node, title, context);
    return std::make_unique<DiscreteSignalConverter>(title, type, std::move(children));
}

const char* DiscreteSignalConverter::GetSignalName(int type)
{
    return type >= 0 && type < static_cast<int>(kSignalNames.size()) ? kSignalNames[static_cast<std::size_t>(type)]
                                                                      : "";
}

DiscreteSignalConverter::DiscreteSignalConverter(const std::string& title, int type,
                                                 std::vector<DiscreteChildValue> children)
    : ISmartComponentListener(title), mType(type), mChildren(std::move(children))
{
    RegisterSlot<void(int)>("Convert", [this](int index) { Convert(index); });
    RegisterSlot<void()>("ConvertVoid", [this] {
        for (int i = 0; i < static_cast<int>(mChildren.size()); ++i)
            Convert(i);
    });
    if (mType == kString || mType == kColor)
        RegisterSlot<void(const std::string&, int)>(
            "ChangeChildValue", [this](const std::string& text, int index) { ChangeChildValue(index, &text, 0); });
    else if (mType == kInt)
        RegisterSlot<void(int, int)>("ChangeChildValue",
                                     [this](int value, int index) { ChangeChildValue(index, nullptr, value); });
    RegisterSlot<void(int)>("SetDisabled", [this](int disabled) { mEnabled = disabled <= 0; });
}

DiscreteSignalConverter::~DiscreteSignalConverter() = default;

bool DiscreteSignalConverter::TryRegisterSignal(const std::string& name)
{
    auto make = [this, &name](auto& signal) {
        if (signal == nullptr)
            signal = std::make_unique<typename std::decay_t<decltype(signal)>::element_type>();
        RegisterSignal(name, signal.get());
        return true;
    };
    if (name == kSignalNames[kString])
        return make(mStringChanged);
    if (name == kSignalNames[kColor])
        return make(mColorChanged);
    if (name == kSignalNames[kInt])
        return make(mIntChanged);
    if (name == kSignalNames[kDouble])
        return make(mDoubleChanged);
    if (name == kSignalNames[kStringInt])
        return make(mStringIntChanged);
    if (name == kSignalNames[kIntInt])
        return make(mIntIntChanged);
    if (name == kSignalNames[kIntIntInt])
        return make(mIntIntIntChanged);
    if (name == kSignalNames[kDoubleDouble])
        return make(mDoubleDoubleChanged);
    if (name == kSignalNames[kGradient])
        return make(mGradientChanged);
    return false;
}

void DiscreteSignalConverter::ChangeChildValue(int index, const std::string* text, int value)
{
    if (index < 0 || index >= static_cast<int>(mChildren.size()))
        return;
    DiscreteChildValue& child = mChildren[static_cast<std::size_t>(index)];
    if (mType == kString)
        child.text = *text;
    else if (mType == kColor)
        child.colourText = *text;
    else
        child.int1 = value;
}

void DiscreteSignalConverter::Convert(int index)
{
    // A muted converter sends nothing, not even the index of an empty table.
    if (!mEnabled)
        return;
    if (mChildren.empty())
    {
        if (mType == kString && mStringChanged != nullptr)
            (*mStringChanged)(std::to_string(index));
        return;
    }
    if (index < 0 || index >= static_cast<int>(mChildren.size()))
        return;
    const DiscreteChildValue& child = mChildren[static_cast<std::size_t>(index)];
    if (child.ignored)
        return;
    auto emit = [](auto& signal, auto&&... arguments) {
        if (signal != nullptr)
            (*signal)(arguments...);
    };
    switch (mType)
    {
    case kString:
        emit(mStringChanged, child.text);
        break;
    case kColor:
        emit(mColorChanged, child.colourText);
        break;
    case kInt:
        emit(mIntChanged, child.int1);
        break;
    case kDouble:
        emit(mDoubleChanged, child.double1);
        break;
    case kStringInt:
        emit(mStringIntChanged, child.text, child.int1);
        break;
    case kIntInt:
        emit(mIntIntChanged, child.int1, child.int2);
        break;
    case kIntIntInt:
        emit(mIntIntIntChanged, child.int1, child.int2, child.int3);
        break;
    case kDoubleDouble:
        emit(mDoubleDoubleChanged, child.double1, child.double2);
        break;
    default:
        emit(mGradientChanged, child.colourText);
        break;
    }
}

bool DiscreteSignalConverter::ConnectSource(DeclarativeUI::Signals& source, const std::string& signal)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!source.GetSignal(signal, entry))
        CORVANE_THROW("this signal is not registered: " + signal);
    return DeclarativeUI::SignalConnector(&source, this)
        .Connect(signal, entry.type == DeclarativeUI::e_void_void ? "ConvertVoid" : "Convert");
}

bool DiscreteSignalConverter::ConnectDestination(DeclarativeUI::Slots& destination, const std::string& slot)
{
    return DeclarativeUI::SignalConnector(this, &destination).Connect(GetSignalName(mType), slot);
}

} // namespace Corvane::JuceCorvaneLib
