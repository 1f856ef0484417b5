#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/sliders/IUncontrolledSlider.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class Button;
class Combobox;
class DispersionPanel;
class Led;
namespace DeclarativeUI
{
class UIBuilder;
}

/** One voice's offset of the dispersed parameter shown: a vertical bipolar
    bar; a double-click resets it. */
class DispersionSlider : public DeclarativeUI::IUncontrolledSlider
{
public:
    DispersionSlider(const std::string& name, DispersionPanel& panel);
    ~DispersionSlider() override;

    float GetValue() const override { return mValue; }
    void SetValue(float value) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

private:
    DispersionPanel& mPanel;
};

/** Per-voice offsets ("dispersion") of several parameters
    ("dispersion_panel"): a combo box chooses the dispersed parameter, one
    slider per voice edits its offset, reset, export and import buttons
    clear, write and read all offsets; optional LEDs show per-voice
    feedback. The offsets of one parameter are one data parameter of floats,
    one per voice. It builds its parts itself. GUI thread only. */
class DispersionPanel : public DeclarativeUI::SmartComponent,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kSelectionTitle = "Dispersion_ParameterSelection";

    /** Throws CException when the parameters do not fit the selection. */
    DispersionPanel(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    std::vector<int> paramIds, std::vector<std::string> titles, int voiceCount);
    ~DispersionPanel() override;

    /** The creator of "dispersion_panel". Throws CException. */
    static std::unique_ptr<DispersionPanel> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    /** The export file's text: one line per dispersed parameter. */
    std::string ExportText() const;
    /** Reads the text's lines into the parameters whose titles they name. */
    void ImportText(const std::string& text);
    /** Writes the sliders' values into the shown parameter's data. */
    void WriteSliders();
    void Export();
    void Import();

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    bool IsUpdatingFromModel() const { return mUpdatingFromModel; }
    std::int64_t GetSelectionCount() const { return mSelectionCount; }
    const std::vector<std::unique_ptr<DispersionSlider>>& GetSliders() const { return mSliders; }
    const std::vector<std::unique_ptr<Led>>& GetLeds() const { return mLeds; }
    Button& GetResetButton() const { return *mResetButton; }
    Button& GetExportButton() const { return *mExportButton; }
    Button& GetImportButton() const { return *mImportButton; }
    Combobox& GetSelector() const { return *mSelector; }

private:
    int ShownSelection() const;
    std::vector<float> FloatsOf(int paramIndex) const;
    void WriteFloats(int paramIndex, const std::vector<float>& values);
    std::vector<SmartComponent*> Parts() const;

    std::vector<int> mParamIds;
    std::vector<std::string> mTitles;
    std::int64_t mSelectionCount = 0;
    std::unique_ptr<Combobox> mSelector;
    std::unique_ptr<Button> mResetButton;
    std::unique_ptr<Button> mExportButton;
    std::unique_ptr<Button> mImportButton;
    std::vector<std::unique_ptr<DispersionSlider>> mSliders;
    std::vector<std::unique_ptr<Led>> mLeds;
    bool mUpdatingFromModel = false;
    std::unique_ptr<juce::FileChooser> mDialog;
};

} // namespace Corvane::JuceCorvaneLib
