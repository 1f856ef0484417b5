/*
 * Keeps a local block of bytes in step with the buttons and two parameters. Construction rejects
 * parameters of the wrong kind and parses the allowed lengths; UpdateAfterChildrenLoading then
 * gathers the buttons and listens to them. A click changes the block and may write it out, a
 * changed pattern parameter is copied into the block and buttons and selects the matching length,
 * and a changed length goes into byte 0, is written back and enables the buttons below it.
 */
#include "jucecorvanelib/src/widgets/RhythmicPatternEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <charconv>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// The order must match Role, whose values index the parameter list.
const std::vector<std::string> kRoleNames{"pattern", "length"};

} // namespace

RhythmicPatternEditor::RhythmicPatternEditor(const std::string& name,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             DeclarativeUI::ParamListInfo info)
    : SmartComponent(name),
      IViewControlledWithParamList(generator, this, info.AddExpectedNames(kRoleNames)),
      ISmartComponentListener(name + "_Listener")
{
    const std::string prefix = "[RhythmicPatternEditor] " + name + ": ";
    CheckRequiredParam(kPattern);
    if (!GetParameterControllerAt(kPattern).IsData())
        CORVANE_THROW(prefix + "needs to have a data parameter");
    if (ids[kLength] == -1 || !GetParameterControllerAt(kLength).IsDiscrete())
        CORVANE_THROW(prefix + "needs to have a discrete parameter for the pattern length");
    // A length has to be the whole item text and fit a byte: "16" passes, while "16 steps", "-1"
    // and "256" throw.
    for (const std::string& text : GetParameterControllerAt(kLength).GetItems())
    {
        int length = -1;
        const char* end = text.data() + text.size();
        const auto [last, error] = std::from_chars(text.data(), end, length);
        if (error != std::errc() || last != end || text.empty() || length < 0 || length > 255)
            CORVANE_THROW(prefix + "the length parameter must have integer discrete values");
        // Positions here equal the parameter's discrete indexes, which both change handlers rely
        // on.
        mAllowedLengths.push_back(static_cast<std::uint8_t>(length));
    }
}

RhythmicPatternEditor::~RhythmicPatternEditor() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> RhythmicPatternEditor::Create(XmlNode& node, const std::string& name,
                                                                             DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    return std::make_unique<RhythmicPatternEditor>(name, &builder, std::move(info));
}

void RhythmicPatternEditor::CollectSteps(juce::Component& parent)
{
    for (int i = 0; i < parent.getNumChildComponents(); ++i)
    {
        juce::Component* child = parent.getChildComponent(i);
        // The block holds 16 steps: later buttons are not steps.
        if (auto* button = dynamic_cast<Button*>(child); button != nullptr && mSteps.size() < kMaxSteps)
            mSteps.push_back(button);
        // The search goes down through nested children, so step order is the depth-first order of
        // the components.
        CollectSteps(*child);
    }
}

void RhythmicPatternEditor::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // Starting empty keeps a second load from collecting the same buttons twice.
    mSteps.clear();
    CollectSteps(*this);
    for (Button* step : mSteps)
        step->AddListener(this);
}

void RhythmicPatternEditor::WriteBlock()
{
    SetParamData(GetParamIdFromIdx(static_cast<int>(kPattern)), std::vector<std::uint8_t>(mBlock.begin(), mBlock.end()),
                 false);
}

void RhythmicPatternEditor::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    const auto found = std::find(mSteps.begin(), mSteps.end(), component);
    if (found == mSteps.end())
        return;
    const std::size_t i = static_cast<std::size_t>(found - mSteps.begin());
    // Step i lives at byte 1 + i. With a length of 8, i = 7 is written out at once and i = 8
    // changes just the local block.
    mBlock[1 + i] = (*found)->GetToggleState() ? 1 : 0;
    // Steps past the length wait for the next write.
    if (i < mBlock[0])
        WriteBlock();
}

void RhythmicPatternEditor::UpdateViewFromModel(int paramId)
{
    if (paramId == GetParamIdFromIdx(static_cast<int>(kPattern)))
        OnPatternChanged();
    else if (paramId == GetParamIdFromIdx(static_cast<int>(kLength)))
        OnLengthChanged();
}

void RhythmicPatternEditor::OnPatternChanged()
{
    const IParameterController::DataBytes value = GetParameterControllerAt(kPattern).GetDataValue();
    if (value.data == nullptr || value.size == 0)
        return;
    // Short data overwrites the front of the block and leaves the rest; longer data is cut at 17
    // bytes. The check for size 0 above keeps size - 1 from wrapping round.
    const std::size_t size = std::min(value.size, kBlockSize);
    std::copy(value.data, value.data + size, mBlock.begin());
    const std::size_t steps = std::min(size - 1, mSteps.size());
    for (std::size_t i = 0; i < steps; ++i)
        mSteps[i]->SetToggleState(mBlock[1 + i] == 1);

    // With lengths 4, 8 and 16 allowed, a byte 0 of 8 selects index 1. A length that is not in the
    // list sends the parameter to the top of its normalised range.
    const int lengthId = GetParamIdFromIdx(static_cast<int>(kLength));
    const auto allowed = std::find(mAllowedLengths.begin(), mAllowedLengths.end(), mBlock[0]);
    if (allowed != mAllowedLengths.end())
        SetParamDiscreteIndex(lengthId, static_cast<int>(allowed - mAllowedLengths.begin()), false);
    else
        SetParamNormValue(lengthId, 1.0, false);
}

void RhythmicPatternEditor::OnLengthChanged()
{
    const int index = GetParameterControllerAt(kLength).GetDiscreteIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= mAllowedLengths.size())
        return;
    const std::uint8_t length = mAllowedLengths[static_cast<std::size_t>(index)];
    // Selecting the length that the block already holds ends here, so the two parameters do not
    // keep setting each other.
    if (length == mBlock[0])
        return;
    // Byte 0 must be set first, as WriteBlock sends the block as it stands.
    mBlock[0] = length;
    WriteBlock();
    for (std::size_t i = 0; i < mSteps.size(); ++i)
        mSteps[i]->setEnabled(i < length);
}

} // namespace Corvane::JuceCorvaneLib
