/*
 * Lets one button act on two parameters, its own value and a mod amount, depending on whether
 * modulation edit mode is on. Outside edit mode presses go to the inherited handling; inside it
 * they flip the mod amount. Parameter updates are sorted by id in UpdateViewFromModel, and an
 * optional feedback parameter decides whether the button is enabled and which image and tooltip
 * text it shows. The mod amount is not cached: it is read from its controller whenever it is
 * needed.
 */
#include "jucecorvanelib/src/widgets/buttons/ModulableButton.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonLearnOverlay.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

// The order of the ids is fixed: entry 0 is the value, 1 the mod amount, 2 the feedback. The count
// is checked first because the later checks index into the list.
ModulableButton::ModulableButton(const std::string& name, bool latching,
                                 DeclarativeUI::IParameterControllerGenerator* generator,
                                 const std::vector<int>& paramIds)
    : ButtonControlled(name, latching, generator, paramIds)
{
    if (GetParamCount() < 2)
        CORVANE_THROW("ModulableButton need a param for the on/off value and a param for the modulation.");
    const auto hasValues = [this](std::size_t index, int n) {
        const IParameterController& c = GetParameterControllerAt(index);
        return c.IsDiscrete() && c.GetNbItems() == n;
    };
    if (!hasValues(1, 2))
        CORVANE_THROW("ModulableButton: Mod Amount must be a On/Off parameter.");
    mHasFeedback = GetParamCount() > 2;
    if (mHasFeedback && !hasValues(2, 4))
        CORVANE_THROW("ModulableButton: Feedback param must have 4 discrete values: Off, Not Assigned Off, Note "
                      "Assigned On, and On.");
    RegisterSignal("HasModulation", &mHasModulationSignal);
}

std::unique_ptr<ModulableButton> ModulableButton::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    std::vector<int> ids = params.paramIndices;
    // A lone parameter still gives a list of one, which the constructor then rejects for lacking a
    // mod amount.
    if (ids.empty() && params.paramIndex >= 0)
        ids.push_back(params.paramIndex);
    const ToggleAttributes toggle = Button::GetToggleAttribute(node, builder);
    auto button = std::make_unique<ModulableButton>(name, toggle.toggleable, &builder, ids);
    button->SetToggleAttributes(toggle);
    BindToBuilder(*button, node, name, builder, params);
    button->SetButtonControlledAttributes(node, builder);
    const NodeReader r = NodeReader::For(node, context);
    if (const auto colour = r.Colour("mod-color"))
        button->mModColour = *colour;
    // The assigned looks are optional: a missing file leaves the state images.
    for (const char* key : {"img-assigned-on", "img-assigned-off"})
        if (const std::string image = r.Text(key); !image.empty())
            button->SetImage(key, image, true);
    return button;
}

// Feedback 1 and 2 mean that an assignment drives the value, so the button is disabled for them.
// Edit mode enables it regardless, since a click then changes the mod amount and not the driven
// value.
void ModulableButton::UpdateEnablement()
{
    setEnabled(mModEditMode || mFeedback == 0 || mFeedback == 3);
}

void ModulableButton::SetModulationEditMode(bool on)
{
    if (on == mModEditMode)
        return;
    // Set before the calls below, as both read it. On entering, the update sends the current
    // modulation through "HasModulation"; on leaving, it sends nothing, so the 0 at the end tells
    // listeners to drop their mark.
    mModEditMode = on;
    UpdateViewFromModel(ModAmount().mParamId);
    UpdateEnablement();
    Repaint();
    if (!on)
        mHasModulationSignal(0);
}

void ModulableButton::UpdateViewFromModel(int paramId)
{
    if (GetParamCount() < 2)
        return;
    // Returns in either mode, so a change of the mod amount never reaches the base class as a
    // change of the value.
    if (paramId == ModAmount().mParamId)
    {
        if (mModEditMode)
        {
            mHasModulationSignal(HasModulation() ? 1 : 0);
            Repaint();
        }
        return;
    }
    // An id of -1 refreshes the feedback and then continues to the base class, while the
    // feedback's own id stops here.
    if (mHasFeedback && (paramId == GetParameterControllerAt(2).mParamId || paramId == -1))
    {
        const int c = GetParameterControllerAt(2).GetDiscreteIndex();
        if (c != mFeedback)
        {
            mFeedback = c;
            UpdateEnablement();
            Repaint();
        }
        if (paramId != -1)
            return;
    }
    ButtonControlled::UpdateViewFromModel(paramId);
}

void ModulableButton::ToggleModAmount()
{
    ModAmount().OnGuiValueChanged(HasModulation() ? 0.0f : 1.0f, true);
}

void ModulableButton::mouseDown(const juce::MouseEvent& e)
{
    if (!IsAllowed() || InterceptPress(e))
        return;
    if (!mModEditMode)
    {
        PressFromUser(e);
        return;
    }
    // Press and release test opposite conditions, so a full click flips the amount once, at the
    // moment the button's mode calls for.
    if (SwitchesOnPress())
        ToggleModAmount();
    SmartComponent::mouseDown(e);
}

void ModulableButton::mouseUp(const juce::MouseEvent& e)
{
    if (!IsAllowed() || mPressConsumed)
        return;
    if (!mModEditMode)
    {
        ReleaseFromUser(e);
        return;
    }
    if (!SwitchesOnPress())
        ToggleModAmount();
    SmartComponent::mouseUp(e);
}

void ModulableButton::Draw(juce::Graphics& g)
{
    juce::Image image;
    // Feedback 2 asks for the assigned-on image and 1 for the assigned-off one. If that image is
    // missing, or feedback is 0 or 3, the plain state image is used.
    if (mFeedback == 2)
        image = GetImage("img-assigned-on");
    else if (mFeedback == 1)
        image = GetImage("img-assigned-off");
    if (!image.isValid())
        image = GetStateImage(mState);
    DrawStateImage(g, image);
    // The colour fills the whole shape over the image, so the border is drawn again on top.
    if (mModEditMode && HasModulation())
    {
        g.setColour(mModColour);
        g.fillPath(GetCurrentDrawable().GetShape().ToPath());
        GetCurrentDrawable().DrawBorder(g);
    }
    if (IsAllowed())
        PaintButtonLearnOverlay(g, *this, image, mOverlayAlpha, getLocalBounds(),
                                [&] { g.fillRect(getLocalBounds()); });
}

void ModulableButton::AppendParamInfo(std::vector<DeclarativeUI::ParamInfo>& list) const
{
    // While an assignment drives the value, the list is emptied and gets one entry worded from the
    // feedback. Feedback 2 outside edit mode reads "On (Controlled by an ASSIGN source)"; in edit
    // mode it is just "On".
    if (mFeedback == 1 || mFeedback == 2)
    {
        list.clear();
        DeclarativeUI::ParamInfo info;
        info.paramId = GetParameterControllerAt(0).mParamId;
        info.name = GetTooltipName(-1);
        info.paramName = GetParamName(-1);
        info.colour = GetTooltipColour();
        info.text = std::string(mFeedback == 2 ? "On" : "Off") +
                    (mModEditMode ? "" : " (Controlled by an ASSIGN source)");
        info.value = GetParamValueString(-1);
        list.push_back(std::move(info));
    }
    else
        IViewControlled::AppendParamInfo(list);
    // Appended after the branch above, so the clearing there cannot remove it. In edit mode the
    // mod amount therefore follows the value's entry.
    if (mModEditMode)
    {
        DeclarativeUI::ParamInfo info;
        info.paramId = ModAmount().mParamId;
        info.name = ModAmount().GetName();
        info.paramName = info.name;
        info.text = HasModulation() ? "On" : "Off";
        info.value = info.text;
        list.push_back(std::move(info));
    }
}

} // namespace Corvane::JuceCorvaneLib
