/*
 * Keeps a message bar in step with one described parameter by a timed request and answer between
 * two bound parameters. SetDescribedParameter takes a snapshot of the binding's texts and starts
 * the timer, timerCallback writes the id into the request parameter, and UpdateViewFromModel
 * receives the answer text and shows it in popup or label. Until an answer arrives, mValueText
 * holds the kWaiting placeholder. An answer that ends with '@' is stored but not shown; the next
 * SetDescriptionText or SetDescriptionRecords call joins it with its own content.
 */
#include "jucecorvanelib/src/widgets/MessageManagerControlled.h"

#include "jucecorvanelib/src/widgets/scrolling/AutoScrollLabel.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IViewControlled;
using DeclarativeUI::ParamInfo;

namespace
{
constexpr std::size_t kRequest = 0;
constexpr std::size_t kAnswer = 1;
} // namespace

MessageManagerControlled::MessageManagerControlled(const std::string& name,
                                                   DeclarativeUI::IParameterControllerGenerator* generator,
                                                   const std::vector<int>& paramIds)
    : MessageManager(name), IViewControlled(generator, paramIds, this)
{
}

MessageManagerControlled::~MessageManagerControlled()
{
    // Stopped before the members go, because timerCallback reads mDescribed and the stored texts.
    stopTimer(kRequestTimer);
}

bool MessageManagerControlled::HasControllerAt(std::size_t index) const
{
    // The range test must come first: paramIds defaults to an empty list, and then neither index
    // exists.
    return index < GetParamCount() && GetParam(index).controller != nullptr;
}

void MessageManagerControlled::SetDescribedParameter(IViewControlled* binding)
{
    // A binding without a widget or a parameter has nothing to describe.
    if (binding != nullptr && (binding->GetComponent() == nullptr || !binding->HasController()))
        return;
    if (binding != nullptr)
    {
        // Everything is read into locals first, so an exception leaves the previous description
        // and its timer as they were.
        int id = -1;
        std::string name;
        std::string paramText;
        std::string numericText;
        try
        {
            id = binding->GetParameterController(binding->GetTooltipParamId()).mParamId;
            // The same id again keeps the answer already received; going on would reset it to the
            // placeholder and make the text flicker.
            if (id == mDescribedId)
                return;
            name = binding->GetTooltipName(-1);
            paramText = binding->GetParamName(-1);
            numericText = binding->GetParamValueString(-1);
        }
        catch (const CException& e)
        {
            CLOG("gui", CLog::kError, "Message Manager: ", e.Message());
            return;
        }
        mDescribed = binding;
        mDescribedComponent = binding->GetComponent();
        mDescribedId = id;
        // The placeholder is not empty, so SetDescriptionRecords holds back foreign records while
        // the answer is pending, and SetDescriptionText can tell it from a real answer.
        mValueText = kWaiting;
        mName = std::move(name);
        mParamText = std::move(paramText);
        mNumericText = std::move(numericText);
        startTimer(kRequestTimer, kRequestMs);
        return;
    }
    mDescribed = nullptr;
    mDescribedComponent = nullptr;
    mDescribedId = -1;
    mValueText.clear();
    mName.clear();
    mParamText.clear();
    mNumericText.clear();
    const Settings& settings = GetSettings();
    // With both popups off the text sits in the base class, so it is emptied there. The qualified
    // call goes past this class's own override.
    if (!settings.popupActive && !settings.textPopupActive)
        MessageManager::SetDescriptionText({});
    const AutoScrollLabel* label = GetDescriptionLabel();
    if ((label != nullptr && label->isVisible()) || GetPopup().isVisible())
        HideDescription();
    stopTimer(kRequestTimer);
}

void MessageManagerControlled::timerCallback(int timerId)
{
    if (timerId != kRequestTimer)
    {
        MessageManager::timerCallback(timerId);
        return;
    }
    // mDescribed is a raw pointer and says nothing about its widget's life. The SafePointer turns
    // null when the component is deleted, so it is tested before mDescribed is used below.
    if (mDescribed != nullptr && mDescribedComponent == nullptr)
    {
        // The widget went away while it was described.
        SetDescribedParameter(nullptr);
        return;
    }
    // Read anew on each tick, so the value in the popup line follows the parameter while it is
    // being moved.
    mNumericText = mDescribed != nullptr ? mDescribed->GetParamValueString(-1) : std::string();
    if (HasControllerAt(kRequest))
        SetParamNormValue(GetParam(kRequest).paramId, static_cast<double>(mDescribedId), true);
}

void MessageManagerControlled::UpdateViewFromModel(int paramId)
{
    // Updates of other parameters, and answers that come after the description ended, are dropped
    // here.
    if (mDescribedId == -1 || !HasControllerAt(kAnswer) || paramId != GetParam(kAnswer).paramId)
        return;
    mValueText = GetParameterControllerAt(kAnswer).GetDataText();
    // An incomplete answer stays in mValueText with its '@', which is what the two description
    // setters look for.
    if (mValueText.empty() || IsIncomplete())
        return;
    const Settings& settings = GetSettings();
    if (settings.popupActive || settings.textPopupActive)
    {
        ParamInfo line;
        line.paramId = mDescribedId;
        line.name = mName;
        line.text = mValueText;
        line.value = mNumericText;
        line.paramName = mParamText;
        MessageManager::SetDescriptionRecords({line}, mDescribedComponent.getComponent());
        // A held notice stays, as it does against hover texts.
        if (settings.showDescription == 0 && !IsHolding())
            PutIntoLabel(mName);
    }
    else if (settings.showDescription == 0 && !IsHolding())
    {
        PutIntoLabel(mName + ": " + mValueText);
    }
}

void MessageManagerControlled::SetDescriptionText(const std::string& text)
{
    const int mode = GetSettings().showDescription;
    if (mode == 0 && IsIncomplete())
    {
        // Replaces the '@', then appends: "Cutoff@" with "low pass" becomes "Cutoff, low pass".
        // With the '@' gone, further texts are not joined until another incomplete answer arrives.
        mValueText.back() = text.empty() ? ' ' : ',';
        mValueText += " " + text;
        MessageManager::SetDescriptionText(mValueText);
        return;
    }
    if (mode == 2 && !mValueText.empty() && mValueText != kWaiting)
    {
        // The parameter's own description outlasts a held notice.
        PutIntoLabel(mName + ": " + mValueText + (text.empty() ? std::string() : " [" + text + "]"));
        return;
    }
    // While a parameter is described and has a text or the placeholder, plain hover texts are held
    // back, except in mode 1, which lets them through.
    if (mDescribed == nullptr || mValueText.empty() || mode == 1)
        MessageManager::SetDescriptionText(text);
}

void MessageManagerControlled::SetDescriptionRecords(const std::vector<ParamInfo>& records, juce::Component* anchor)
{
    // The answer without its '@' becomes the first line, ahead of the caller's records. Unlike in
    // SetDescriptionText, mValueText keeps the '@', so a repeated call builds the same heading
    // again.
    if (IsIncomplete())
    {
        std::vector<ParamInfo> lines;
        lines.reserve(records.size() + 1);
        ParamInfo line;
        line.paramId = mDescribedId;
        line.name = mName;
        line.text = mValueText.substr(0, mValueText.size() - 1);
        lines.push_back(std::move(line));
        lines.insert(lines.end(), records.begin(), records.end());
        MessageManager::SetDescriptionRecords(lines, anchor);
        return;
    }
    // A complete answer or the placeholder blocks records from elsewhere, which would otherwise
    // replace the parameter's own line.
    if (mDescribedId == -1 || mValueText.empty())
        MessageManager::SetDescriptionRecords(records, anchor);
}

} // namespace Corvane::JuceCorvaneLib
