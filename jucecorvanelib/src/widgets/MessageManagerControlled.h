#pragma once

#include "jucecorvanelib/src/widgets/MessageManager.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The parameter-bound message bar: the value of the described parameter is
    a text the plug-in side writes. The bar writes the parameter's id into
    its request parameter (index 0) every 20 ms and shows the answer
    parameter's text (index 1). An answer ending with '@' is completed by
    the next description text. Message thread only. */
class MessageManagerControlled : public MessageManager, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kRequestTimer = 0;
    static constexpr int kRequestMs = 20;
    static constexpr const char* kWaiting = "waitingforengine";

    explicit MessageManagerControlled(const std::string& name,
                                      DeclarativeUI::IParameterControllerGenerator* generator = nullptr,
                                      const std::vector<int>& paramIds = {});
    ~MessageManagerControlled() override;

    void SetDescriptionText(const std::string& text) override;
    void SetDescriptionRecords(const std::vector<DeclarativeUI::ParamInfo>& records,
                               juce::Component* anchor) override;
    void SetDescribedParameter(DeclarativeUI::IViewControlled* binding) override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback(int timerId) override;

    int GetDescribedId() const { return mDescribedId; }
    DeclarativeUI::IViewControlled* GetDescribed() const { return mDescribed; }
    const std::string& GetValueText() const { return mValueText; }
    const std::string& GetNumericText() const { return mNumericText; }

private:
    bool HasControllerAt(std::size_t index) const;
    bool IsIncomplete() const { return !mValueText.empty() && mValueText.back() == '@'; }

    DeclarativeUI::IViewControlled* mDescribed = nullptr;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mDescribedComponent;
    std::string mName;
    std::string mValueText;
    std::string mNumericText;
    std::string mParamText;
    int mDescribedId = -1;
};

} // namespace Corvane::JuceCorvaneLib
