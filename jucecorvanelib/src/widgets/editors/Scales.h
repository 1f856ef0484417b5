#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetFamilyTables.h"

#include "basictools/xml/XmlDocument.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SoftBar;
class UIBuilder;
} // namespace DeclarativeUI
class ButtonBase;

/** The scale editor ("scales"): 12 note buttons and optionally 12 weight
    bars, laid out as its own children, edit a 12-bit note mask kept as the
    value index of a 4096-value parameter. An optional preset parameter
    picks a built-in scale; any edit by hand switches it to its last value
    (the custom scale). Draws nothing of its own. GUI thread only. */
class Scales : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlledWithParamList,
               public DeclarativeUI::ISmartComponentListener
{
public:
    enum Role : int
    {
        kScaleData = 0,
        kScalePreset = 1
    };
    static constexpr int kNotes = 12;
    static constexpr int kMaskValues = 4096;
    static constexpr int kWeightValues = 6;

    /** usableScaleNames is used only when the preset parameter is bound;
        empty takes the preset's value names but "Custom". Throws CException. */
    Scales(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
           DeclarativeUI::ParamListInfo info, std::vector<std::string> usableScaleNames);

    /** The "scales" element. Throws CException. */
    static std::unique_ptr<Scales> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    /** Writes the note flags as the mask, refreshing the view. */
    void WriteScaleData();

    /** Weight position 0 .. 5 of a bar, from its parameter's value. */
    static std::uint8_t WeightOf(const DeclarativeUI::SoftBar& bar);

    const std::array<std::uint8_t, kNotes>& GetNoteFlags() const { return mNoteFlags; }
    const std::array<std::uint8_t, kNotes>& GetWeights() const { return mWeights; }
    const std::vector<DeclarativeUI::ScaleRecord>& GetUsableScales() const { return mUsableScales; }
    const std::vector<DeclarativeUI::SoftBar*>& GetWeightSliders() const { return mWeightSliders; }
    ButtonBase* GetNoteButton(int note) const { return mNoteButtons[static_cast<std::size_t>(note)]; }

private:
    bool HasPreset() const { return ids[kScalePreset] != -1; }
    int NoteIndexOf(const DeclarativeUI::SmartComponent* component) const;
    int WeightIndexOf(const DeclarativeUI::SmartComponent* component) const;
    bool PresetSelectsUsableScale() const;
    void SetButtonsFromFlags(int firstNote);
    void SetWeightSlider(std::size_t index, float displayed);

    std::array<ButtonBase*, kNotes> mNoteButtons{};
    std::vector<DeclarativeUI::SoftBar*> mWeightSliders;
    std::array<std::uint8_t, kNotes> mNoteFlags{};
    std::array<std::uint8_t, kNotes> mWeights{};
    std::vector<DeclarativeUI::ScaleRecord> mUsableScales;
    float mCustomPresetValue = 1.0f;
};

} // namespace Corvane::JuceCorvaneLib
