/*
 * Shows the tip region of one wrapped control and lets the user create or remove it. Create builds
 * the container, reads its settings and registers it with the overlay; UpdateAfterChildrenLoading
 * then finds the control and starts listening, and InitAfterAllGUILoaded finds the label, so the
 * stages must run in that order. Afterwards parameter changes arrive in UpdateViewFromModel, which
 * refreshes the display from the parameter values. Edits travel the other way: toggling the Edit
 * button changes the region, directly or through the control. Mouse events drive a separate local
 * hover flag, which can reveal the Edit button before a region exists.
 */
#include "jucecorvanelib/src/widgets/HighlightContainer.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/HighlightOverlay.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"
#include "jucecorvanelib/src/widgets/sliders/Highlightable.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Two 4-byte floats, min and then max. GetRegion takes a shorter block for no region, and
// WriteRegion produces exactly this size.
constexpr std::size_t kRegionBytes = 8;

std::vector<std::string> ExpectedTitles()
{
    // The order must match the Role values, which index the parameter ids: "highlight-hover" is
    // third and kHover is 2.
    return {"highlight-on", "highlight-edit", "highlight-hover", "highlighted-region"};
}

std::string WithoutBg(std::string name)
{
    // Erasing a match can join the text around it into a new one, so each search starts again from
    // the front. "Cutoff bg" becomes "Cutoff".
    for (auto at = name.find(" bg"); at != std::string::npos; at = name.find(" bg"))
        name.erase(at, 3);
    return name;
}

juce::Colour HalfAlpha(juce::Colour colour)
{
    // Halves round up: alpha 255 gives 127.5 and so 128, while alpha 100 gives 50.
    const int alpha = std::min(255, static_cast<int>(std::lround(colour.getAlpha() / 2.0)));
    return colour.withAlpha(static_cast<juce::uint8>(alpha));
}
} // namespace

HighlightContainer::HighlightContainer(const std::string& name,
                                       DeclarativeUI::IParameterControllerGenerator* generator,
                                       DeclarativeUI::ParamListInfo info, DeclarativeUI::SShared* context)
    : SmartComponent(name),
      IViewControlledWithParamList(generator, this, info.AddExpectedNames(ExpectedTitles())),
      ISmartComponentListener(name),
      mContext(context),
      mEditButton(name + " Edit", true)
{
    // The region role is not checked, since it may stay unbound and the knob method later takes
    // its id from the control.
    CheckRequiredParam(kOn);
    CheckRequiredParam(kEdit);
    CheckRequiredParam(kHover);
    mEditButton.SetText(kEditGlyph);
    mEditButton.setVisible(false);
    RegisterSignal(kHasHighlightSignal, &mHasHighlightSignal);
    RegisterSlot<void()>(kRemoveHighlightSlot, [this] { RemoveHighlight(); });
}

HighlightContainer::~HighlightContainer()
{
    // Neither registry may keep a dangling container.
    if (mGlobalListener)
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
    // Null when SetAttributes did not get as far as registering, or when the overlay went first
    // and called ForgetOverlay.
    if (mOverlay != nullptr)
        mOverlay->Unregister(this);
    mEditButton.RemoveListener(this);
    // Undoes the registration of UpdateAfterChildrenLoading, so that descendants still attached do
    // not keep a destroyed listener.
    ListenToDescendants(*this, false);
}

std::unique_ptr<HighlightContainer> HighlightContainer::Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    auto container = std::make_unique<HighlightContainer>(name, &builder, std::move(info), &context);
    container->mEditButton.SetToggleAttributes(Button::GetToggleAttribute(node, builder));
    // If this throws, the unique_ptr destroys the container, and the destructor copes with the
    // stages not reached.
    container->SetAttributes(node, builder);
    return container;
}

void HighlightContainer::SetAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const NodeReader r = NodeReader::For(node, context);
    const std::string name = getName().toStdString();
    // Without the attribute the colour already in the settings stays, which at first is the
    // default from Settings.
    mSettings.highlightColour = r.Colour("highlight-color").value_or(mSettings.highlightColour);
    mSettings.highlightedBackground = r.Colour("highlighted-bg-color").value_or(mSettings.highlightedBackground);
    // Both names can be derived: a container called "Cutoff bg" wraps "Cutoff" and looks for the
    // label "Cutoff Text".
    mSettings.comp = r.Text("comp", WithoutBg(name));
    mSettings.label = r.Text("label", mSettings.comp + " Text");

    // An absent method means the knob method, but a misspelt one throws rather than falling back
    // to it.
    const std::string method = r.Text("highlight-method");
    if (method.empty() || method == "knob")
        mSettings.method = Method::kKnob;
    else if (method == "border")
        mSettings.method = Method::kBorder;
    else if (method == "none")
        mSettings.method = Method::kNone;
    else
        CORVANE_THROW(name + ": highlight-method unknown: " + method);
    const std::string labelMethod = r.Text("label-highlight-method");
    if (labelMethod.empty() || labelMethod == "text-colour")
        mSettings.labelMethod = LabelMethod::kTextColour;
    else if (labelMethod == "toggle")
        mSettings.labelMethod = LabelMethod::kToggle;
    else if (labelMethod == "open-close")
        mSettings.labelMethod = LabelMethod::kOpenClose;
    else
        CORVANE_THROW(name + ": highlight-method unknown: " + labelMethod);
    mSettings.hoverOnly = r.Bool("hover-only", false);
    // -1 marks a missing number. SetEnableArea replaces each negative one on its own, so an
    // element may give just a width.
    mSettings.editArea = {r.Int("enable-x", -1), r.Int("enable-y", -1), r.Int("enable-w", -1), r.Int("enable-h", -1)};

    mEditButton.SetOnTextColour(mSettings.highlightColour);
    mEditButton.SetOffTextColour(HalfAlpha(mSettings.highlightColour));

    const std::string overlayName = HighlightOverlay::kName;
    DeclarativeUI::SmartComponent* found = nullptr;
    // The overlay may go by either of two names; the first one with a non-null component wins,
    // even if its type then proves wrong.
    for (const char* candidate : {HighlightOverlay::kName, HighlightOverlay::kOtherName})
    {
        const auto it = context.components.find(candidate);
        if (it != context.components.end() && it->second != nullptr)
        {
            found = it->second;
            break;
        }
    }
    if (found == nullptr)
        CORVANE_THROW("highlightcontainer: can't find component \"" + overlayName + "\"");
    auto* overlay = dynamic_cast<HighlightOverlay*>(found);
    if (overlay == nullptr)
        CORVANE_THROW("highlightcontainer: component \"" + overlayName + "\" doesn't have the right type.");
    mOverlay = overlay;
    // Registration comes last, so no earlier throw can leave the overlay holding a container that
    // failed to set up.
    mOverlay->Register(this);
}

void HighlightContainer::ForgetOverlay(HighlightOverlay* overlay)
{
    // A different overlay must not clear the pointer, because the destructor still has to
    // unregister from the current one.
    if (mOverlay == overlay)
        mOverlay = nullptr;
}

void HighlightContainer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The control is looked up among the descendants, so it can be found only once the children
    // exist. A missing control is an error, unlike a missing label.
    mComp = FindChildRecursive(mSettings.comp, true);
    if (mComp == nullptr)
        CORVANE_THROW("HighlightContainer: can't find component '" + mSettings.comp + "'");
    switch (mSettings.method)
    {
    case Method::kKnob:
    {
        mHighlightable = DeclarativeUI::AsHighlightable(mComp);
        if (mHighlightable == nullptr)
            CORVANE_THROW("HighlightContainer: comp '" + mSettings.comp + "' is not highlightable.");
        // The control names the parameter that holds its region. Its id goes into the region role
        // first, because UpdateViewFromModel and GetRegion both work from the ids of the roles.
        const int id = mHighlightable->GetHighlightParamId();
        SetParamIdAt(static_cast<int>(kRegion), id);
        SetParamIdForIndex(static_cast<int>(kRegion), id);
        UpdateViewFromModel(id);
        break;
    }
    case Method::kBorder:
    {
        // A control with its own border gets that colour back when the highlight ends. One without
        // gets a fully transparent border, so that highlighting later only has to change the
        // colour.
        ZDrawable& drawable = mComp->GetCurrentDrawable();
        if (drawable.GetInheritedBorderEnabled())
            mRememberedBorder = drawable.GetBorder().GetInheritedColour();
        else
        {
            drawable.SetBorderEnabled(true);
            // With a thickness of 0 the highlight colour would have nothing to paint.
            if (drawable.GetBorder().GetInheritedThickness() == 0.0f)
                drawable.GetBorder().SetThickness(2.0f);
            drawable.SetBorderColour(juce::Colour(0x00ffffffu));
            mRememberedBorder = juce::Colour(0x00ffffffu);
        }
        break;
    }
    case Method::kNone:
        break;
    }
    SetEnableArea();
    mEditButton.GetCurrentDrawable().SetParent(&GetCurrentDrawable());
    // Unlike addAndMakeVisible, this keeps the button hidden; UpdateEditButton decides when it
    // appears.
    addChildComponent(mEditButton);
    mEditButton.AddListener(this);
    // The Edit button is already a child here but is skipped by the walk, having been given the
    // listener just above.
    ListenToDescendants(*this, true);
}

void HighlightContainer::ListenToDescendants(juce::Component& parent, bool listen)
{
    for (juce::Component* child : parent.getChildren())
    {
        // Plain JUCE components take no listener but are still descended into, so smart components
        // nested inside them are reached.
        if (auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(child); smart != nullptr && child != &mEditButton)
        {
            if (listen)
                smart->AddListener(this);
            else
                smart->RemoveListener(this);
        }
        ListenToDescendants(*child, listen);
    }
}

void HighlightContainer::SetEnableArea()
{
    // Runs from resized as well, which may come before the container has a size.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    const juce::Rectangle<int>& a = mSettings.editArea;
    // Each negative part gets its own default: (-1, 10, -1, 20) becomes x 6, y 10, width 24,
    // height 20.
    const int x = a.getX() < 0 ? 6 : a.getX();
    const int y = a.getY() < 0 ? 6 : a.getY();
    const int w = a.getWidth() < 0 ? 24 : a.getWidth();
    const int h = a.getHeight() < 0 ? 34 : a.getHeight();
    mEditButton.setBounds(x, y, w, h);
    juce::Font font;
    if (auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel()))
        font = look->GetFontAwesomeFont();
    TextDrawable& glyph = mEditButton.GetTextDrawable();
    glyph.SetFont(font);
    // For the default 24 by 34 button the font size is 40.8 and the glyph box is (-12, -17, 48,
    // 68), twice the button's size and still centred on it.
    glyph.SetFontSize(1.2f * static_cast<float>(h));
    // The glyph may overflow the button's small hit area.
    glyph.SetBounds({-0.5f * static_cast<float>(w), -0.5f * static_cast<float>(h), 2.0f * static_cast<float>(w),
                     2.0f * static_cast<float>(h)});
}

void HighlightContainer::resized()
{
    SmartComponent::resized();
    SetEnableArea();
}

void HighlightContainer::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    // The label is searched among all shared components, not just the descendants, and may be
    // absent; then just the border can show the highlight.
    mLabel = nullptr;
    if (mContext != nullptr)
    {
        const auto it = mContext->components.find(mSettings.label);
        if (it != mContext->components.end())
            mLabel = it->second;
    }
    // The normal colour must be read before the first UpdateHighlightDisplay below, or the
    // highlight colour could be remembered as the normal one.
    if (mLabel != nullptr)
    {
        if (auto* button = dynamic_cast<Button*>(mLabel))
            mRememberedText = button->GetOffTextColour();
        else
            mRememberedText = mLabel->GetCurrentDrawable().GetTextDrawable().GetInheritedTextColour();
    }
    UpdateHighlightDisplay();
    UpdateHasHighlight();
}

float HighlightContainer::ValueOf(std::size_t role) const
{
    // An unbound role reads as 0, the same as a switch that is off.
    if (role >= ParamList::ids.size() || ParamList::ids[role] == -1)
        return 0.0f;
    return GetParameterControllerAt(role).GetValue();
}

// Yields {-1, -1} for no region, also when the parameter is unbound or its block is null or too
// short.
std::pair<float, float> HighlightContainer::GetRegion() const
{
    if (ParamList::ids.size() <= kRegion || ParamList::ids[kRegion] == -1)
        return {-1.0f, -1.0f};
    const IParameterController::DataBytes block = GetParameterControllerAt(kRegion).GetDataValue();
    if (block.data == nullptr || block.size < kRegionBytes)
        return {-1.0f, -1.0f};
    float min = 0.0f;
    float max = 0.0f;
    // Copying the bytes avoids any demand on the alignment of the block.
    std::memcpy(&min, block.data, sizeof min);
    std::memcpy(&max, block.data + sizeof min, sizeof max);
    return {min, max};
}

bool HighlightContainer::IsRegionSet() const
{
    const auto [min, max] = GetRegion();
    // One bound other than -1 is enough: {0, 1} and {-1, 0.5} both count as set, {-1, -1} does
    // not.
    return min != -1.0f || max != -1.0f;
}

bool HighlightContainer::IsTipShown() const
{
    const float edit = ValueOf(kEdit);
    // Hovering shows the tip by itself. With hoverOnly, on = 1 shows nothing while edit and hover
    // are 0, but does once edit is 1.
    return ValueOf(kHover) > 0.5f || (ValueOf(kOn) > 0.5f && (!mSettings.hoverOnly || edit > 0.5f));
}

void HighlightContainer::UpdateHasHighlight()
{
    const bool hoverBound = ParamList::ids[kHover] != -1;
    const bool has =
        IsRegionSet() && ((IsTipShown() && ValueOf(kEdit) > 0.5f) || (hoverBound && ValueOf(kHover) != 0.0f));
    // The signal reports changes only, so repeated model updates with the same outcome stay
    // silent.
    if (has == mHasHighlight)
        return;
    mHasHighlight = has;
    mHasHighlightSignal(has ? 1 : 0);
}

void HighlightContainer::UpdateBackground()
{
    ZDrawable& drawable = GetCurrentDrawable();
    // This is the hover parameter, not the local mouse flag mHovered. Without a region the
    // background stays transparent even while hovered.
    if (ValueOf(kHover) > 0.0f && IsRegionSet())
    {
        drawable.SetBackgroundColour(mSettings.highlightedBackground);
        drawable.SetRoundedCorners(0);
    }
    else
    {
        drawable.SetBackgroundColour(juce::Colours::transparentBlack);
        drawable.SetRoundedCorners(ZDrawable::kAllSides);
    }
    Repaint();
}

void HighlightContainer::UpdateEditButton()
{
    // In editing mode a control with a region keeps its button; one without shows it just under
    // the mouse, as the way to create a region.
    mEditButton.setVisible(IsTipShown() && ValueOf(kEdit) > 0.5f && (IsRegionSet() || mHovered));
    Repaint();
}

void HighlightContainer::UpdateHighlightDisplay()
{
    // Border and label share this one condition, so they light up and go back together.
    const bool lit = IsTipShown() && IsRegionSet();
    if (mSettings.method == Method::kBorder && mComp != nullptr)
    {
        mComp->GetCurrentDrawable().SetBorderColour(lit ? mSettings.highlightColour : mRememberedBorder);
        mComp->Repaint();
    }
    if (mLabel == nullptr)
        return;
    auto* button = dynamic_cast<Button*>(mLabel);
    switch (mSettings.labelMethod)
    {
    case LabelMethod::kTextColour:
    {
        const juce::Colour colour = lit ? mSettings.highlightColour : mRememberedText;
        if (button != nullptr)
            button->SetOffTextColour(colour);
        else
            mLabel->GetCurrentDrawable().SetTextColour(colour);
        break;
    }
    // A label that is not a button has no toggle state and is left as it is.
    case LabelMethod::kToggle:
        if (button != nullptr)
            button->SetToggleState(lit);
        break;
    case LabelMethod::kOpenClose:
        mLabel->setVisible(lit);
        break;
    }
    mLabel->Repaint();
}

void HighlightContainer::UpdateViewFromModel(int paramId)
{
    // The comparisons below index all four roles, so a shorter id list ends here.
    if (ParamList::ids.size() <= kRegion)
        return;
    const auto& ids = ParamList::ids;
    if (paramId == ids[kOn] || paramId == ids[kHover])
    {
        // Drops the local hover, so a button shown only because of the mouse disappears until
        // SetHovered(true) runs again.
        mHovered = false;
        UpdateBackground();
        UpdateEditButton();
        UpdateHighlightDisplay();
        UpdateHasHighlight();
    }
    else if (paramId == ids[kEdit])
    {
        mHovered = false;
        UpdateBackground();
        UpdateEditButton();
        // IsTipShown depends on the edit switch only with hoverOnly; otherwise the border and
        // label cannot change here.
        if (mSettings.hoverOnly)
            UpdateHighlightDisplay();
        UpdateHasHighlight();
    }
    else if (paramId == ids[kRegion])
    {
        UpdateBackground();
        UpdateEditButton();
        // Mirrors the model: the button's own toggle must not write it back.
        const bool wasSyncing = std::exchange(mSyncingEditButton, true);
        mEditButton.SetToggleState(IsRegionSet());
        mSyncingEditButton = wasSyncing;
        UpdateHighlightDisplay();
        UpdateHasHighlight();
    }
}

// Stores min and max in the byte layout that GetRegion reads. An unbound region makes this do
// nothing.
void HighlightContainer::WriteRegion(float min, float max)
{
    if (ParamList::ids[kRegion] == -1)
        return;
    std::vector<std::uint8_t> bytes(kRegionBytes);
    std::memcpy(bytes.data(), &min, sizeof min);
    std::memcpy(bytes.data() + sizeof min, &max, sizeof max);
    SetParamData(ParamList::ids[kRegion], bytes, true);
    Repaint();
}

void HighlightContainer::RemoveHighlight() { WriteRegion(-1.0f, -1.0f); }

void HighlightContainer::onSmartComponentToggled(DeclarativeUI::SmartComponent* component, bool on)
{
    // Toggles of other descendants arrive here too, as do those caused by mirroring the model;
    // neither may change the region.
    if (component != &mEditButton || mSyncingEditButton)
        return;
    if (!on)
    {
        RemoveHighlight();
        return;
    }
    // The knob method leaves the choice of region to the control. The other methods start with the
    // full range from 0 to 1.
    if (mSettings.method == Method::kKnob && mHighlightable != nullptr)
        mHighlightable->CreateHighlight();
    else
        WriteRegion(0.0f, 1.0f);
}

void HighlightContainer::SetHovered(bool hovered)
{
    if (hovered == mHovered)
        return;
    mHovered = hovered;
    // Registration has its own flag because UpdateViewFromModel clears mHovered without
    // unregistering; comparing with mHovered could register twice.
    if (hovered != mGlobalListener)
    {
        if (hovered)
            juce::Desktop::getInstance().addGlobalMouseListener(this);
        else
            juce::Desktop::getInstance().removeGlobalMouseListener(this);
        mGlobalListener = hovered;
    }
    UpdateEditButton();
}

void HighlightContainer::mouseEnter(const juce::MouseEvent& e)
{
    if (!IsOwnEvent(e))
        return;
    const juce::Point<int> p = e.getEventRelativeTo(this).getPosition();
    const bool outside = p.x < 0 || p.y < 0 || p.x > getWidth() - 1 || p.y > getHeight() - 1;
    // Entering sets the hover, except when it is already set and the point lies outside; that
    // clears it.
    SetHovered(!(mHovered && outside));
    SmartComponent::mouseEnter(e);
}

void HighlightContainer::mouseExit(const juce::MouseEvent& e)
{
    const juce::Point<int> p = e.getEventRelativeTo(this).getPosition();
    // While hovered the full area counts, otherwise one pixel less on each side. In a container
    // 100 wide, x = 0 keeps a hover but does not start one.
    const juce::Rectangle<int> area = mHovered ? getLocalBounds() : getLocalBounds().reduced(1);
    SetHovered(area.contains(p));
    if (IsOwnEvent(e))
        SmartComponent::mouseExit(e);
}

void HighlightContainer::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    SetHovered(true);
}

void HighlightContainer::onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent& e)
{
    // Moving from a child into another container must end the hover even if the point is still
    // within these bounds, so the ancestors of the component under the mouse are searched first.
    juce::Component* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    for (juce::Component* c = under; c != nullptr; c = c->getParentComponent())
        if (auto* other = dynamic_cast<HighlightContainer*>(c); other != nullptr && other != this)
        {
            SetHovered(false);
            return;
        }
    SetHovered(getLocalBounds().reduced(1).contains(e.getEventRelativeTo(this).getPosition()));
}

void HighlightContainer::mouseMove(const juce::MouseEvent& e)
{
    // The global listener also delivers events of other components; this check, as in the handlers
    // below, keeps them from the base class.
    if (IsOwnEvent(e))
        SmartComponent::mouseMove(e);
}

void HighlightContainer::mouseDown(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        SmartComponent::mouseDown(e);
}

void HighlightContainer::mouseDrag(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        SmartComponent::mouseDrag(e);
}

void HighlightContainer::mouseUp(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        SmartComponent::mouseUp(e);
}

void HighlightContainer::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (IsOwnEvent(e))
        SmartComponent::mouseDoubleClick(e);
}

void HighlightContainer::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (IsOwnEvent(e))
        SmartComponent::mouseWheelMove(e, wheel);
}

} // namespace Corvane::JuceCorvaneLib
