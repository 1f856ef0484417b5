#pragma once

#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/IStackableCableIO.h"

namespace Corvane::JuceCorvaneLib
{

/** A cable input ("stackable_cableinput") that takes one stacked cable and
    can draw a highlight ring; the cable manager patches it as a plain
    input. GUI thread only. */
class StackableCableInput : public CableInput, public IStackableCableIO
{
public:
    static constexpr std::uint32_t kDefaultHighlight = 0x99FF0000u;

    explicit StackableCableInput(const std::string& name);
    StackableCableInput(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                        int paramId);
    ~StackableCableInput() override;

    int Stack() override;
    void Unstack() override;
    bool CanStack() const override { return mFree; }
    int GetStackSize() const override { return mFree ? 0 : 1; }

    void Draw(juce::Graphics& g) override;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::SShared& context);

private:
    void RegisterHighlightSlot();

    bool mFree = true;
};

} // namespace Corvane::JuceCorvaneLib
