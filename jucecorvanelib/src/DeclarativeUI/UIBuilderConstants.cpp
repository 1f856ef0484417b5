// The constants section: the built-in constants of a build and the double,
// colour and string constants a GUI file declares, with the default skin and
// the size parameter among the string ones.
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/timing/CTiming.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// The same text is the constant's name in a GUI file and the key of the GUI value kept by the
// preset manager, so changing it would lose the stored choices.
constexpr const char* kSkinConstant = "__SKIN__";

// Looks at the double constants only; a string or colour constant of the same name does not count.
bool HasConstant(const SShared& context, const std::string& name)
{
    return context.GetDoubleConstants().count(name) != 0;
}

// Turns the controller's value into an item index by cutting the range 0 to 1 into equal parts.
// With 4 items, 0.5 gives 2, while 1.0 gives 4 and is clamped to 3. A controller without items
// gives 0.
int ItemIndex(const IParameterController& controller)
{
    const int count = controller.GetNbItems();
    if (count < 1)
        return 0;
    const int index = static_cast<int>(controller.GetValue() * static_cast<float>(count));
    return std::clamp(index, 0, count - 1);
}
} // namespace

// Resets the geometry constants first, then adds the others. Each double constant is added only if
// no double of that name exists, so a value set earlier survives a rebuild. PRODUCT_NAME has no
// such check and is passed on every time.
void UIBuilder::AddBuiltInConstants()
{
    ResetGeometryConstants();
    const std::vector<std::string>* instruments = mPresetManager != nullptr ? mPresetManager->GetInstrumentList() : nullptr;
    // The instrument counts are added only by the main build, slot 0, and only when the preset
    // manager supplies a list.
    if (mContext.slotIndex == 0 && instruments != nullptr)
    {
        // One more than the list holds: 3 instruments give 4. The variation count below likewise
        // starts from an extra key "0".
        if (!HasConstant(mContext, "INSTRUMENTS_NB"))
            mContext.AddDoubleConstant("INSTRUMENTS_NB", static_cast<double>(instruments->size() + 1), true);
        if (!HasConstant(mContext, "VARIATIONS_NB"))
        {
            // A set, so that a key listed twice, or a "0" in the list, counts once. The keys "12",
            // "12" and "7" leave "0", "12" and "7".
            std::set<std::string> types{"0"};
            for (const std::string& type : *instruments)
            {
                // Whole decimal keys only: "12abc" is no instrument 12.
                if (const std::optional<long long> key = ReadIntegerText(type, 0, INT_MAX))
                    types.insert(std::to_string(*key));
                else
                    CLOG("gui", CLog::kWarning, "Instrument key \"", type,
                         "\" is not a whole number from 0: not counted");
            }
            mContext.AddDoubleConstant("VARIATIONS_NB",
                                       CountInstrumentVariations(std::vector<std::string>(types.begin(), types.end())),
                                       true);
        }
    }
    if (!HasConstant(mContext, "__HOSTED__"))
        mContext.AddDoubleConstant("__HOSTED__", mContext.hosted ? 1.0 : 0.0, true);
    // Without a preset manager the mode counts as off and the constant is 0.
    if (!HasConstant(mContext, "SOUND_DESIGN_MODE"))
        mContext.AddDoubleConstant("SOUND_DESIGN_MODE",
                                   mPresetManager != nullptr && mPresetManager->IsSoundDesignMode() ? 1.0 : 0.0, true);
    mContext.AddStringConstant("PRODUCT_NAME", GetInstrumentName(), true);
}

// Reads the children in file order, so a constant can use those before it. An unknown element
// makes the result false, but its siblings are still read. A null node is allowed: the built-ins
// are still added when asked for, and the result is true.
bool UIBuilder::BuildConstantsAndMacrosNode(XmlNode* node, bool resetBuiltIns)
{
    const std::int64_t start = CTiming::SteadyNowNs();
    bool result = true;
    // Files included in the middle of a build pass false, which keeps the geometry constants from
    // being reset under the outer file.
    if (resetBuiltIns)
        AddBuiltInConstants();
    if (node != nullptr)
        ForEachChildNode(
            *node, mContext,
            [this, &result](XmlNode* child) {
                const std::string kind(XMLUtils::NameOf(*child));
                if (kind == "xmlfile")
                {
                    // The included file is read on the spot, so its constants are there for the
                    // siblings that follow this element.
                    IncludeConstantsFile(*child);
                    return;
                }
                if (kind != "double" && kind != "color" && kind != "string")
                {
                    // The name is optional here because it only serves the message; an element
                    // without one is logged with an empty title.
                    const XmlAttribute* name = XMLUtils::FindAttribute("name", child, nullptr);
                    CLOG("gui", CLog::kError, "[XML] Constants Node not existing ", kind, " title = ",
                         name != nullptr ? std::string(XMLUtils::ValueOf(*name)) : std::string());
                    result = false;
                    return;
                }
                ReadConstant(*child);
            },
            0);
    // Nanoseconds to microseconds, added up over all calls: 2,500,000 ns add 2,500.
    mConstantsBuildTime += (CTiming::SteadyNowNs() - start) / 1000;
    return result;
}

// Expects one of the three kinds the caller lets through; whatever is neither double nor color is
// treated as a string.
void UIBuilder::ReadConstant(XmlNode& child)
{
    const std::string kind(XMLUtils::NameOf(child));
    const std::string name = XMLUtils::GetRequiredAttribute("name", &child, nullptr, {});
    // The empty test has to come first, since front() on an empty string is undefined. "2X" and
    // "-X" are refused, "X2" passes.
    if (name.empty() || name.front() == '-' || (name.front() >= '0' && name.front() <= '9'))
        CORVANE_THROW("Constants can't begin with a '-' or a number: " + name);
    const XmlAttribute* ignore = XMLUtils::FindAttribute("ignore-if-exists", &child, nullptr);
    // The skin constant may always exist already. Others need ignore-if-exists to be exactly "1";
    // a text such as "true" does not count.
    const bool allowExisting = name == kSkinConstant || (ignore != nullptr && XMLUtils::ValueOf(*ignore) == "1");

    if (kind == "double")
    {
        double value = 0.0;
        // With a param attribute the expression comes from the value child the parameter selects,
        // otherwise from the value attribute. Both are evaluated against the double constants
        // known so far.
        if (XMLUtils::FindAttribute("param", &child, nullptr) != nullptr)
            value = ArithmeticExpression::Evaluate(SelectDiscreteValue(child, name), mContext.GetDoubleConstants());
        else
            value = ArithmeticExpression::Evaluate(XMLUtils::GetRequiredAttribute("value", &child, nullptr, {}),
                                                   mContext.GetDoubleConstants());
        mContext.AddDoubleConstant(name, value, allowExisting);
    }
    else if (kind == "color")
    {
        const std::string value = XMLUtils::GetRequiredAttribute("value", &child, nullptr, {});
        mContext.AddColourConstant(name, ZColour::ParseColourExpression(mContext, value), allowExisting);
    }
    else
        ReadStringConstant(child, name, allowExisting);
}

// Handles the reserved name first, then __SKIN__ and __SIZE__, which set state in the context and
// return early. Any other name becomes an ordinary string constant at the end.
void UIBuilder::ReadStringConstant(XmlNode& child, const std::string& name, bool allowExisting)
{
    // Syntax version 1 refuses an overlap in either direction: MY_BLOCK_IDX contains the macro's
    // name, and BLOCK is a part of it.
    if (mContext.GetSyntaxVersion() == 1 && (name.find("BLOCK_IDX") != std::string::npos ||
                                             std::string("BLOCK_IDX").find(name) != std::string::npos))
        CORVANE_THROW("Constant " + name + " conflicts with macro BLOCK_IDX reserved by ParamBlockSelector.");
    // Reached with this name only in other syntax versions, where just the exact name is refused.
    if (name == "BLOCK_IDX")
        CORVANE_THROW("Constant BLOCK_IDX is reserved by ParamBlockSelector.");

    if (name == kSkinConstant)
    {
        if (mContext.skins.empty())
        {
            CLOG("gui", CLog::kNotice,
                 "[UIBuilder] Found __SKIN__ macro definition but no skins are available. Let's ignore it.");
            return;
        }
        // A skin chosen earlier, such as the stored one LoadSkins finds, wins over the file's
        // default. LoadSkins therefore has to run before the constants are read.
        if (!mContext.currentSkin.empty())
            return;
        const std::string value = mContext.GetRequiredAttribute("value", &child, nullptr, {});
        mContext.currentSkin = value;
        mContext.AddStringConstant(kSkinConstant, value, true);
        // The default must be a skin's id; a display name or a subskin's file name does not match.
        const bool known = std::any_of(mContext.skins.begin(), mContext.skins.end(),
                                       [&value](const SShared::Skin& skin) { return skin.id == value; });
        if (!known)
            CORVANE_THROW("[UIBuilder] Default value for __SKIN__ macro is not a valid skin (" + value + ")");
        std::string stored;
        // The main build stores the default only when no choice is stored yet, so a user's choice
        // is not overwritten. The text read into stored is not used; only the success of the call
        // matters.
        if (mContext.slotIndex == 0 && mPresetManager != nullptr &&
            !mPresetManager->GetGuiValue(kSkinConstant, stored, 0))
            mPresetManager->SetGuiValue(kSkinConstant, value, false, 0);
        return;
    }
    if (name == "__SIZE__")
    {
        // Once the size text is known, further __SIZE__ declarations are skipped.
        if (!mContext.sizeValueText.empty())
            return;
        bool internal = false;
        // The id stays in the context, where GetSizeController finds it when a resolution is
        // selected.
        mContext.sizeParamId =
            GetParamIdFromName(name, mContext.GetRequiredAttribute("param", &child, nullptr, {}), internal);
        // This is the controller GetSizeController also hands out, so it is created once and kept.
        // If creation fails, the size text stays empty and a later declaration tries again.
        if (mSizeController == nullptr)
            mSizeController = CreateParameterController(mContext.sizeParamId, nullptr, nullptr);
        if (mSizeController != nullptr)
            mContext.sizeValueText = mSizeController->GetValueText();
        return;
    }
    std::string value;
    if (XMLUtils::FindAttribute("param", &child, nullptr) != nullptr)
        value = mContext.ExpandConstants(SelectDiscreteValue(child, name));
    else
        value = mContext.ExpandConstants(XMLUtils::GetRequiredAttribute("value", &child, nullptr, {}));
    mContext.AddStringConstant(name, value, allowExisting);
}

// The value child that the discrete parameter's current item selects.
std::string UIBuilder::SelectDiscreteValue(XmlNode& child, const std::string& name)
{
    bool internal = false;
    const int id = GetParamIdFromName(name, mContext.ExpandConstants(XMLUtils::GetRequiredAttribute("param", &child, nullptr, {})),
                                      internal);
    // The controller lives only for this call. The choice is made while building, and a later
    // change of the parameter does not alter the constant.
    std::unique_ptr<IParameterController> controller = CreateParameterController(id, nullptr, nullptr);
    if (controller == nullptr)
        CORVANE_THROW("Number of values node of constant " + name + " doesn't match with nb of discrete values of param");
    // Every child element counts, whatever its name; its position decides which item it belongs
    // to.
    std::vector<XmlNode*> values;
    for (XmlNode* value = XMLUtils::FirstChildElement(child); value != nullptr; value = XMLUtils::NextSiblingElement(*value))
        values.push_back(value);
    // One child for each item is required: 2 children for 3 items throw, rather than leave an item
    // without a value.
    const int count = controller->GetNbItems();
    if (static_cast<int>(values.size()) != count)
        CORVANE_THROW("Number of values node of constant " + name + " doesn't match with nb of discrete values of param " +
                      controller->GetName() + " (" + std::to_string(values.size()) + " values, " +
                      std::to_string(count) + " items)");
    // The results are dropped on purpose. The loop demands the attribute of every child, not just
    // of the one selected now.
    for (XmlNode* value : values)
        XMLUtils::GetRequiredAttribute("val", value, nullptr, {});
    // With 3 items and a value of 0.5 the index is 1, so the second child's text is returned.
    return XMLUtils::GetRequiredAttribute("val", values[static_cast<std::size_t>(ItemIndex(*controller))], nullptr, {});
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
