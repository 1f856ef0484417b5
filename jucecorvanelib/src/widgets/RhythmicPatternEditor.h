#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}
class Button;

/** A step pattern made of the buttons inside it ("rhythmic-pattern-editor"):
    each button is one step, on or off, kept in agreement with a 17-byte data
    parameter (byte 0 the length, bytes 1-16 the steps); a discrete length
    parameter enables the steps within the pattern. Draws nothing of its
    own. GUI thread only. */
class RhythmicPatternEditor : public DeclarativeUI::SmartComponent,
                              public DeclarativeUI::IViewControlledWithParamList,
                              public DeclarativeUI::ISmartComponentListener
{
public:
    enum Role : std::size_t
    {
        kPattern = 0,
        kLength = 1
    };
    static constexpr std::size_t kMaxSteps = 16;
    static constexpr std::size_t kBlockSize = kMaxSteps + 1;
    using Block = std::array<std::uint8_t, kBlockSize>;

    /** Throws CException when the parameters do not fit. */
    RhythmicPatternEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          DeclarativeUI::ParamListInfo info);
    ~RhythmicPatternEditor() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    const Block& GetBlock() const { return mBlock; }
    const std::vector<std::uint8_t>& GetAllowedLengths() const { return mAllowedLengths; }
    const std::vector<Button*>& GetSteps() const { return mSteps; }

private:
    void CollectSteps(juce::Component& parent);
    void WriteBlock();
    void OnPatternChanged();
    void OnLengthChanged();

    std::vector<std::uint8_t> mAllowedLengths;
    std::vector<Button*> mSteps;
    Block mBlock{};
};

} // namespace Corvane::JuceCorvaneLib
