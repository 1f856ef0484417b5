#pragma once

#include "jucecorvanelib/src/widgets/cables/CableOutput.h"
#include "jucecorvanelib/src/widgets/cables/IStackableCableIO.h"

namespace Corvane::JuceCorvaneLib
{

/** A cable output ("stackable_cableoutput") that feeds up to a maximum
    number of stacked cables and can draw a highlight ring; the cable
    manager patches it as a plain output. GUI thread only. */
class StackableCableOutput : public CableOutput, public IStackableCableIO
{
public:
    static constexpr std::uint32_t kDefaultHighlight = 0x9900FF29u;

    StackableCableOutput(const std::string& name, std::string outTarget, int stackMax = 1);
    ~StackableCableOutput() override;

    int Stack() override;
    void Unstack() override;
    bool CanStack() const override { return mCount < mStackMax; }
    int GetStackSize() const override { return mCount; }
    int GetStackMax() const { return mStackMax; }

    void Draw(juce::Graphics& g) override;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::SShared& context);

private:
    void RegisterHighlightSlot();

    int mCount = 0;
    int mStackMax;
};

} // namespace Corvane::JuceCorvaneLib
