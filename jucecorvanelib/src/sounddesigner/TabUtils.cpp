#include "jucecorvanelib/src/sounddesigner/TabUtils.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignLog.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <optional>
#include <set>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
constexpr const char* kMacroTexts[] = {"All", "1", "2", "3", "4"};

void Place(juce::Component& component, int x, int y, int width, int height, int totalWidth, int totalHeight)
{
    // A small tab loses the lower rows and the right-hand widths first, never below zero.
    x = std::clamp(x, 0, std::max(totalWidth, 0));
    y = std::clamp(y, 0, std::max(totalHeight, 0));
    width = std::clamp(width, 0, std::max(totalWidth - x, 0));
    height = std::clamp(height, 0, std::max(totalHeight - y, 0));
    component.setBounds(x, y, width, height);
}

bool IsSetOperator(const juce::String& text)
{
    return text == "=" || text == "New";
}
} // namespace

TabUtils::TabUtils(SoundDesignerModeController& owner) : controller(owner), parameterName(owner)
{
    affixLabel.setText("Add/Remove affix", juce::dontSendNotification);
    affixPosition.addItem("Prefix", 1);
    affixPosition.addItem("Suffix", 2);
    affixMode.addItem("Add", 1);
    affixMode.addItem("Remove", 2);
    affixButton.setButtonText("OK");
    formatLabel.setText("Format Name", juce::dontSendNotification);
    formatButton.setButtonText("AAA -> Aaa");
    checkButton.setButtonText("Check");
    parameterLabel.setText("Get/Set Parameter", juce::dontSendNotification);

    operatorBox.addSectionHeading("Get");
    const char* comparisons[] = {"==", ">=", "<=", ">", "<", "!="};
    for (int i = 0; i < 6; ++i)
        operatorBox.addItem(comparisons[i], i + 1);
    operatorBox.addSeparator();
    operatorBox.addSectionHeading("Set");
    operatorBox.addItem("=", 7);
    operatorBox.addItem("New", 8);

    getSetButton.setButtonText("GET");
    resetListButton.setButtonText("Reset RL");
    instrumentLabel.setText("Set Instrument ID", juce::dontSendNotification);
    const std::vector<InstrumentTypeEntry>& types = InstrumentTypeTable();
    for (int i = 0; i < kOfferedInstrumentTypes && i < static_cast<int>(types.size()); ++i)
    {
        const std::string& name = types[static_cast<std::size_t>(i)].baseName;
        if (!name.empty())
            instrumentBox.addItem(juce::String::fromUTF8(name.c_str()), i + 1);
    }
    instrumentBox.setTextWhenNothingSelected("Instrument");
    instrumentButton.setButtonText("SET");
    resetMacrosLabel.setText("Reset Macros", juce::dontSendNotification);
    renameMacrosLabel.setText("Rename Macros", juce::dontSendNotification);
    for (std::size_t k = 0; k < resetMacroButtons.size(); ++k)
    {
        resetMacroButtons[k].setButtonText(kMacroTexts[k]);
        renameMacroButtons[k].setButtonText(kMacroTexts[k]);
    }
    reformatButton.setButtonText("Reformat All");
    variationLabel.setText("Target variation : ", juce::dontSendNotification);
    variationButton.setButtonText("Convert to variation");
    designersLabel.setText("Designers", juce::dontSendNotification);

    designersBox.addItem("ALL", 1);
    designersBox.addSeparator();
    try
    {
        std::set<std::string> designers;
        for (const PresetDataId& identity : controller.GetAllPresets())
        {
            if (!identity.soundDesigner.empty())
                designers.insert(identity.soundDesigner);
        }
        int id = 2;
        for (const std::string& designer : designers)
            designersBox.addItem(juce::String::fromUTF8(designer.c_str()), id++);
    }
    catch (const std::exception& e)
    {
        CLOG(kSoundDesignLog, CLog::kError, "No designer list: ", e.what());
    }

    const SoundDesignerModeController::ProductVariations variations = controller.GetProductVariations();
    const bool withVariations = variations.category == kEffectCategory && variations.hasEntry &&
                                !variations.shownInBrowser;
    if (withVariations)
    {
        int id = 1;
        for (const std::string& name : variations.names)
        {
            if (!name.empty())
                variationBox.addItem(juce::String::fromUTF8(name.c_str()), id++);
        }
    }

    for (juce::ComboBox* box : {&affixPosition, &affixMode, &operatorBox, &instrumentBox})
        box->setJustificationType(juce::Justification::centred);

    juce::TextButton* green[] = {&affixButton, &formatButton, &getSetButton, &instrumentButton, &reformatButton};
    for (juce::TextButton* button : green)
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(kGreen));
    for (std::size_t k = 0; k < resetMacroButtons.size(); ++k)
    {
        resetMacroButtons[k].setColour(juce::TextButton::buttonColourId, juce::Colour(kGreen));
        renameMacroButtons[k].setColour(juce::TextButton::buttonColourId, juce::Colour(kGreen));
    }
    resetListButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kOrange));
    checkButton.setColour(juce::TextButton::buttonColourId, juce::Colour(kCheckColour));

    juce::Component* shown[] = {&affixLabel,      &affixText,       &affixPosition,    &affixMode,
                                &affixButton,     &formatLabel,     &formatButton,     &checkButton,
                                &parameterLabel,  &parameterName,   &operatorBox,      &parameterValue,
                                &getSetButton,    &resetListButton, &instrumentLabel,  &instrumentBox,
                                &instrumentButton, &resetMacrosLabel, &renameMacrosLabel, &reformatButton,
                                &designersLabel,  &designersBox};
    for (juce::Component* component : shown)
        addAndMakeVisible(component);
    for (std::size_t k = 0; k < resetMacroButtons.size(); ++k)
    {
        addAndMakeVisible(resetMacroButtons[k]);
        addAndMakeVisible(renameMacroButtons[k]);
    }
    addChildComponent(variationLabel);
    addChildComponent(variationBox);
    addChildComponent(variationButton);
    variationLabel.setVisible(withVariations);
    variationBox.setVisible(withVariations);
    variationButton.setVisible(withVariations);

    for (juce::Component* child : getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
        {
            button->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
            if (button != &variationButton)
                button->setLookAndFeel(&lookAndFeel);
            button->addListener(this);
        }
    }
    variationButton.removeColour(juce::TextButton::textColourOffId);
    operatorBox.addListener(this);
    designersBox.addListener(this);
    parameterName.SetPart(0);
    UpdateOperator(); // the first operator's limits hold before its notification arrives

    affixPosition.setSelectedId(1, juce::sendNotificationAsync);
    affixMode.setSelectedId(1, juce::sendNotificationAsync);
    operatorBox.setSelectedId(1, juce::sendNotificationAsync);
    instrumentBox.setSelectedId(1, juce::sendNotificationAsync);

    controller.AddObserver(this);
}

TabUtils::~TabUtils()
{
    for (juce::Component* child : getChildren())
        child->setLookAndFeel(nullptr);
    auto& observers = controller.observers;
    observers.erase(std::remove(observers.begin(), observers.end(), this), observers.end());
}

void TabUtils::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(kBackgroundColour));
    g.setColour(juce::Colours::white);
    const auto y = static_cast<float>(getHeight()) / 8.0f;
    g.drawLine(0.0f, y, static_cast<float>(getWidth()), y, static_cast<float>(kLineThickness));
}

void TabUtils::resized()
{
    const int W = getWidth();
    const int H = getHeight();
    const int c = W / 5;
    const int f = W / 10;
    const int q = W / 4;
    const int d = H / 32;
    const auto at = [W, H](juce::Component& component, int x, int y, int width, int height) {
        Place(component, x, y, width, height, W, H);
    };

    at(affixLabel, 0, 0, c, d);
    at(affixText, c, 0, c + f, d);
    at(affixPosition, 2 * c + f, 0, c, d);
    at(affixMode, 3 * c + f, 0, c, d);
    at(affixButton, 4 * c + f, 0, f, d);

    at(formatLabel, 0, 2 * d, c, d);
    at(formatButton, 2 * c + f, 2 * d, f, d);

    at(instrumentLabel, 0, 4 * d, c, d);
    at(instrumentBox, 2 * c + f, 4 * d, 2 * c, d);
    at(instrumentButton, 4 * c + f, 4 * d, f, d);

    at(resetMacrosLabel, 10, 8 * d, q, d);
    at(renameMacrosLabel, 10, 10 * d, q, d);
    for (int k = 0; k < 5; ++k)
    {
        at(resetMacroButtons[static_cast<std::size_t>(k)], q + (k * f) / 2, 8 * d, W / 20, d);
        at(renameMacroButtons[static_cast<std::size_t>(k)], q + (k * f) / 2, 10 * d, W / 20, d);
    }
    at(reformatButton, q + 3 * f, 10 * d, (3 * f) / 2, d);

    at(parameterLabel, 0, 12 * d, W, d + 2 * kLineThickness);
    const int parameterRow = 13 * d + 4;
    at(checkButton, 0, parameterRow, f, d);
    at(parameterName, f, parameterRow, c, d);
    at(operatorBox, f + c, parameterRow, c, d);
    at(parameterValue, f + 2 * c, parameterRow, c, d);
    at(getSetButton, f + 3 * c, parameterRow, f, d);
    at(resetListButton, 2 * f + 3 * c, parameterRow, f, d);

    at(variationLabel, 0, 17 * d + 4, c, d);
    at(variationBox, c, 17 * d + 4, c + f, d);
    at(variationButton, 2 * c + f, 17 * d + 4, c, d);

    at(designersLabel, 0, 19 * d + 4, c, d);
    at(designersBox, c, 19 * d + 4, c, d);
}

std::optional<unsigned> TabUtils::MacroIndexOf(const juce::Button& button)
{
    const std::optional<long long> number = ReadIntegerText(button.getButtonText().toStdString(), 1, 4);
    if (!number)
        return std::nullopt;
    return static_cast<unsigned>(*number - 1);
}

void TabUtils::Execute(SoundDesignerModeController& target, const Request& request)
{
    switch (request.operation)
    {
    case Request::kChangeAffix: target.ChangeAffix(request.prefix, request.add, request.text); break;
    case Request::kFormatPresetNames: target.FormatPresetNames(); break;
    case Request::kRenameMacros: target.RenameMacros(request.macroIndex); break;
    case Request::kReformatMacros: target.ReformatMacros(); break;
    case Request::kConvertToVariation: target.ConvertToVariation(request.text); break;
    case Request::kSetInstrumentId: target.SetInstrumentId(request.instrumentType); break;
    case Request::kResetMacros: target.ResetMacros(request.macroIndex); break;
    case Request::kFilterPresetsByDesigner: target.FilterPresetsByDesigner(request.text); break;
    case Request::kFilterPresetsByParameter:
        target.FilterPresetsByParameter(request.text, request.comparison, request.value);
        break;
    case Request::kSetParameterOnPresets:
        target.SetParameterOnPresets(request.text, request.valueText, request.add);
        break;
    }
}

bool TabUtils::Start(const Request& request)
{
    if (runner)
        return runner(request);
    SoundDesignerModeController* target = &controller;
    return controller.RunTask([target, request] { Execute(*target, request); }, request.onWorker);
}

void TabUtils::buttonClicked(juce::Button* button)
{
    // A control's handler is a boundary: a failure is logged and shown, never thrown into the toolkit.
    try
    {
        Request request;
        if (button == &affixButton)
        {
            request.operation = Request::kChangeAffix;
            request.prefix = affixPosition.getSelectedId() != 2;
            request.add = affixMode.getSelectedId() != 2;
            request.text = affixText.getText().toStdString();
        }
        else if (button == &formatButton)
            request.operation = Request::kFormatPresetNames;
        else if (button == &reformatButton)
            request.operation = Request::kReformatMacros;
        else if (button == &variationButton)
        {
            request.operation = Request::kConvertToVariation;
            request.text = variationBox.getText().toStdString();
        }
        else if (button == &instrumentButton)
        {
            request.operation = Request::kSetInstrumentId;
            request.instrumentType = GetInstrumentTypeFromName(instrumentBox.getText().toStdString());
        }
        else if (button == &checkButton)
            return Check();
        else if (button == &resetListButton)
            return ResetList();
        else if (button == &getSetButton)
            return GetOrSet();
        else
        {
            const auto isIn = [button](std::array<juce::TextButton, 5>& buttons) {
                return std::any_of(buttons.begin(), buttons.end(),
                                   [button](const juce::TextButton& candidate) { return &candidate == button; });
            };
            if (isIn(renameMacroButtons))
                request.operation = Request::kRenameMacros;
            else if (isIn(resetMacroButtons))
            {
                request.operation = Request::kResetMacros;
                request.onWorker = false; // it loads presets into the running plug-in
            }
            else
                return;
            request.macroIndex = MacroIndexOf(*button);
        }
        Start(request);
    }
    catch (const std::exception& e)
    {
        CLOG(kSoundDesignLog, CLog::kError, "Utilities: ", e.what());
        controller.SetMessage(e.what(), SoundDesignerModeController::kError);
        controller.ShowMessage();
    }
}

void TabUtils::comboBoxChanged(juce::ComboBox* box)
{
    if (box == &operatorBox)
    {
        UpdateOperator();
        return;
    }
    if (box == &designersBox && designersBox.getSelectedId() != 0)
    {
        Request request;
        request.operation = Request::kFilterPresetsByDesigner;
        request.text = designersBox.getText().toStdString();
        Start(request);
    }
}

void TabUtils::UpdateOperator()
{
    if (IsSetOperator(operatorBox.getText()))
    {
        getSetButton.setButtonText("SET");
        parameterValue.setInputRestrictions(0, {});
    }
    else
    {
        getSetButton.setButtonText("GET");
        parameterValue.setInputRestrictions(10, "0123456789.");
    }
}

void TabUtils::Check()
{
    controller.CheckSameInstrument();
    if (controller.sameInstrument)
        controller.SetMessage("All presets shared the same instrument", SoundDesignerModeController::kSuccess);
    else
        controller.SetMessage("All presets doesnt share the same instrument", SoundDesignerModeController::kError);
    controller.ShowMessage();
}

void TabUtils::ResetList()
{
    IPresetManager* manager = controller.GetPresetManager();
    IPresetBrowserController* browser = manager != nullptr ? manager->FindPresetBrowserController() : nullptr;
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    browser->RefreshPresetList(false, false);
}

void TabUtils::GetOrSet()
{
    ResetList();
    const juce::String operatorText = operatorBox.getText();
    Request request;
    request.text = parameterName.GetText().toStdString();
    if (IsSetOperator(operatorText))
    {
        request.operation = Request::kSetParameterOnPresets;
        request.valueText = parameterValue.getText().toStdString();
        request.add = operatorText == "New";
        Start(request);
        return;
    }
    const std::string valueText = parameterValue.getText().toStdString();
    const std::optional<float> value = ReadFloatText(valueText, -FLT_MAX, FLT_MAX);
    if (!value)
    {
        controller.SetMessage("Wrong value", SoundDesignerModeController::kError);
        controller.ShowMessage();
        controller.NotifyTaskDone();
        return;
    }
    static const std::pair<const char*, int> codes[] = {{"==", 0}, {"<=", 1}, {">=", 2}, {"<", 3}, {">", 4}, {"!=", 5}};
    const auto code = std::find_if(std::begin(codes), std::end(codes),
                                   [&](const auto& entry) { return operatorText == entry.first; });
    if (code == std::end(codes))
        return;
    request.operation = Request::kFilterPresetsByParameter;
    request.comparison = code->second;
    request.value = *value;
    Start(request);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
