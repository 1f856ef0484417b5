#pragma once

#include "jucecorvanelib/src/sounddesigner/ObserverSoundDesigner.h"
#include "jucecorvanelib/src/sounddesigner/SDLookAndFeel.h"
#include "jucecorvanelib/src/sounddesigner/TypeaheadEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class SoundDesignerModeController;

/** The "Utilities" page of the sound-designer window: a fixed grid of
    fields and buttons, each button starting one bulk edit or filter on the
    presets of the current source. Inputs are read from the controls when a
    control is used and handed to the task by value; the task never touches
    a control. Message thread. */
class TabUtils : public juce::Component,
                 public juce::Button::Listener,
                 public juce::ComboBox::Listener,
                 public ObserverSoundDesigner
{
public:
    static constexpr std::uint32_t kBackgroundColour = 0xFF27272D;
    static constexpr std::uint32_t kGreen = 0xFF008000;
    static constexpr std::uint32_t kOrange = 0xFFFFA500;
    static constexpr std::uint32_t kCheckColour = 0xFF47464D;
    static constexpr int kLineThickness = 2;
    /** The instrument box offers the types below this one. */
    static constexpr int kOfferedInstrumentTypes = 104;

    /** One operation with its inputs, as a control starts it. */
    struct Request
    {
        enum Operation
        {
            kChangeAffix,
            kFormatPresetNames,
            kRenameMacros,
            kReformatMacros,
            kConvertToVariation,
            kSetInstrumentId,
            kResetMacros,
            kFilterPresetsByDesigner,
            kFilterPresetsByParameter,
            kSetParameterOnPresets
        };
        Operation operation = kFormatPresetNames;
        bool onWorker = true;
        bool prefix = false;
        bool add = false;
        std::string text;       // affix, variation, designer, parameter name
        std::string valueText;  // the value of a set
        std::optional<unsigned> macroIndex;
        unsigned instrumentType = 0;
        int comparison = 0;
        float value = 0.0f;
    };
    /** Starts a request; false when nothing started. Replaceable. */
    using Runner = std::function<bool(const Request&)>;

    explicit TabUtils(SoundDesignerModeController& controller);
    ~TabUtils() override;

    /** The request's operation on the controller, on the calling thread. */
    static void Execute(SoundDesignerModeController& controller, const Request& request);
    /** Through the controller's runner: on its worker or synchronously. */
    bool Start(const Request& request);
    void SetRunner(Runner newRunner) { runner = std::move(newRunner); }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;

    void OnPackLoaded() override {}
    void OnTaskDone(const int&) override {}

    // The controls, for the window and the tests.
    juce::TextEditor& GetAffixText() { return affixText; }
    juce::ComboBox& GetAffixPosition() { return affixPosition; }
    juce::ComboBox& GetAffixMode() { return affixMode; }
    juce::TextButton& GetAffixButton() { return affixButton; }
    juce::TextButton& GetFormatButton() { return formatButton; }
    juce::TextButton& GetCheckButton() { return checkButton; }
    TypeaheadEditor& GetParameterName() { return parameterName; }
    juce::ComboBox& GetOperatorBox() { return operatorBox; }
    juce::TextEditor& GetParameterValue() { return parameterValue; }
    juce::TextButton& GetGetSetButton() { return getSetButton; }
    juce::TextButton& GetResetListButton() { return resetListButton; }
    juce::ComboBox& GetInstrumentBox() { return instrumentBox; }
    juce::TextButton& GetInstrumentButton() { return instrumentButton; }
    juce::TextButton& GetResetMacroButton(int index) { return resetMacroButtons[static_cast<std::size_t>(index)]; }
    juce::TextButton& GetRenameMacroButton(int index) { return renameMacroButtons[static_cast<std::size_t>(index)]; }
    juce::TextButton& GetReformatButton() { return reformatButton; }
    juce::Label& GetVariationLabel() { return variationLabel; }
    juce::ComboBox& GetVariationBox() { return variationBox; }
    juce::TextButton& GetVariationButton() { return variationButton; }
    juce::ComboBox& GetDesignersBox() { return designersBox; }

private:
    /** The operator box's choice: the set operators lift the value's limits. */
    void UpdateOperator();
    void GetOrSet();
    void Check();
    void ResetList();
    /** "All": no index; "1".."4": the index below the number. */
    static std::optional<unsigned> MacroIndexOf(const juce::Button& button);

    SDLookAndFeel lookAndFeel;
    SoundDesignerModeController& controller;
    juce::Label affixLabel;
    juce::TextEditor affixText;
    juce::ComboBox affixPosition;
    juce::ComboBox affixMode;
    juce::TextButton affixButton;
    juce::Label formatLabel;
    juce::TextButton formatButton;
    juce::TextButton checkButton;
    juce::Label parameterLabel;
    TypeaheadEditor parameterName;
    juce::ComboBox operatorBox;
    juce::TextEditor parameterValue;
    juce::TextButton getSetButton;
    juce::TextButton resetListButton;
    juce::Label instrumentLabel;
    juce::ComboBox instrumentBox;
    juce::TextButton instrumentButton;
    juce::Label resetMacrosLabel;
    std::array<juce::TextButton, 5> resetMacroButtons;
    juce::Label renameMacrosLabel;
    std::array<juce::TextButton, 5> renameMacroButtons;
    juce::TextButton reformatButton;
    juce::Label variationLabel;
    juce::ComboBox variationBox;
    juce::TextButton variationButton;
    juce::Label designersLabel;
    juce::ComboBox designersBox;
    Runner runner;

    JUCE_DECLARE_NON_COPYABLE(TabUtils)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
