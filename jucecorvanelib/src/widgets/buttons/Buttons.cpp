// The composed buttons of "ibutton": the four features, their attribute
// tables and the element's creator.
#include "jucecorvanelib/src/widgets/buttons/Buttons.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"
#include "jucecorvanelib/src/widgets/buttons/PrefixedAttributes.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace ButtonNames = WidgetNames::IButton;

std::string NameOf(const IButton& button)
{
    return button.getName().toStdString();
}

} // namespace

// Disabled wins over hovered: a button that is on, disabled and under the mouse gets kOnDisable.
ButtonFeature::Look ButtonFeature::CurrentLookIndex() const
{
    const bool on = mButton.GetToggleState();
    if (mButton.IsDisabled())
        return on ? kOnDisable : kOffDisable;
    if (mButton.IsHovered())
        return on ? kOnHover : kOffHover;
    return on ? kOn : kOff;
}

// -- Mouse-over group -------------------------------------------------------------------------

void WithMouseOverGroup::MouseOverListener::OnGroupEntered()
{
    // The hover flag is set before the repaint, so that the repaint already picks the hover look.
    // A button that doesn't repaint on mouse activity still gets the flag.
    mButton.SetSimulatedHover(true);
    if (mButton.IsRepaintingOnMouseActivity())
        mButton.Repaint();
}

void WithMouseOverGroup::MouseOverListener::OnGroupExited()
{
    mButton.SetSimulatedHover(false);
    if (mButton.IsRepaintingOnMouseActivity())
        mButton.Repaint();
}

void WithMouseOverGroup::SetAttributes(const XmlNode&, const XmlNode*, DeclarativeUI::SShared&)
{
    // No attribute is read here. The listener exists only from this call on, and a second call
    // replaces it.
    mListener = std::make_unique<MouseOverListener>(mButton);
}

// -- Toggle switch ----------------------------------------------------------------------------

WithToggleSwitch::WithToggleSwitch(IButton& button) : ButtonFeature(button)
{
    // The looks form a chain: the on variants fall back on kOn, and kOn and the off variants on
    // kOff. What is set for the off look thus serves all the others until they set their own.
    mLooks[kOffHover].SetParent(&mLooks[kOff]);
    mLooks[kOffDisable].SetParent(&mLooks[kOff]);
    mLooks[kOn].SetParent(&mLooks[kOff]);
    mLooks[kOnHover].SetParent(&mLooks[kOn]);
    mLooks[kOnDisable].SetParent(&mLooks[kOn]);
    for (ZDrawable& look : mLooks)
        look.SetRepaintHandler(&button);
    mShadow.mEnabled = true;
    mShadow.mColour = juce::Colours::black;
}

// Places a knob of w by h in a button of W by H, with the smaller of the two centring margins on
// both axes. A 16 by 16 knob in 40 by 20 has margin 2: sides 1 and 4 give (2, 2) and side 8 gives
// (22, 2). Any mask other than these four single sides gives the origin.
juce::Point<float> WithToggleSwitch::KnobPosition(float W, float H, float w, float h, int sides)
{
    const float m = std::min((H - h) / 2.0f, (W - w) / 2.0f);
    switch (sides)
    {
    case 1:
    case 4:
        return {m, m};
    case 2:
        return {m, H - h - m};
    case 8:
        return {W - w - m, m};
    default:
        return {0.0f, 0.0f};
    }
}

void WithToggleSwitch::SetAttributes(const XmlNode& node, const XmlNode* style, DeclarativeUI::SShared& context)
{
    // The off look inherits from the button's own drawable. Parent and reference bounds are in
    // place before the attributes are read.
    mLooks[kOff].SetParent(static_cast<ZDrawable*>(&mButton));
    mLooks[kOff].SetReferenceBounds(mButton.getLocalBounds().toFloat());
    // kPrefixes runs parallel to the looks, so both must keep the same order.
    for (std::size_t i = 0; i < kLookCount; ++i)
        mLooks[i].InitFromXML(&node, style, context, kPrefixes[i], true);
    // Reading the shadow may change mEnabled even when "switch-shadow" isn't given. The earlier
    // setting is saved here and put back in that case.
    const bool shadowDefault = mShadow.mEnabled;
    mShadow.InitFromXML(&node, style, context, "switch-");
    if (XMLUtils::FindAttribute("switch-shadow", &node, style) == nullptr)
        mShadow.mEnabled = shadowDefault;
    const NodeReader r{node, style, context};
    if (const std::string pos = r.Text("switch-pos"); !pos.empty())
        mSwitchPos = ZDrawable::GetSidesFromAttribute(pos, NameOf(mButton), 1);
    if (const std::string pos = r.Text("switch-active-pos"); !pos.empty())
        mSwitchActivePos = ZDrawable::GetSidesFromAttribute(pos, NameOf(mButton), 1);
    // Needs the sizes that the looks have just read, so it stays at the end.
    PlaceKnobs();
}

void WithToggleSwitch::PlaceKnobs()
{
    const auto W = static_cast<float>(mButton.getWidth());
    const auto H = static_cast<float>(mButton.getHeight());
    // Only the plain off and on looks are placed, each on its own side. The size is kept and only
    // the position changes.
    for (const auto& [look, sides] : {std::pair{kOff, mSwitchPos}, std::pair{kOn, mSwitchActivePos}})
    {
        ZDrawable& knob = mLooks[look];
        const juce::Rectangle<float> bounds = knob.GetDrawingBounds();
        knob.SetBounds(juce::Rectangle<float>(bounds.getWidth(), bounds.getHeight())
                           .withPosition(KnobPosition(W, H, bounds.getWidth(), bounds.getHeight(), sides)));
    }
}

void WithToggleSwitch::UpdateChildrenBounds()
{
    // Attaches the off look to the button if SetAttributes hasn't done so yet. The reference
    // bounds are renewed on each call, so they follow the button's size.
    if (mLooks[kOff].GetParent() == nullptr)
        mLooks[kOff].SetParent(static_cast<ZDrawable*>(&mButton));
    mLooks[kOff].SetReferenceBounds(mButton.getLocalBounds().toFloat());
}

void WithToggleSwitch::Draw(juce::Graphics& g)
{
    ZDrawable& look = CurrentLook();
    const float scale = look.GetViewScale();
    // The scaled radius is cut to a whole number, so a radius of 0.8 at scale 1 draws no shadow.
    // The shadow is painted before the look and so lies under it.
    if (mShadow.mEnabled && mShadow.mColour.getAlpha() > 0 && static_cast<int>(mShadow.mRadius * scale) > 0)
        mShadow.DrawForShape(g, look.GetShape(), scale, true);
    look.Draw(g);
}

// -- Icon -------------------------------------------------------------------------------------

WithIcon::WithIcon(IButton& button) : ButtonFeature(button)
{
    // The off icon inherits from the button's text drawable, and through the chain below the other
    // icon looks do too.
    mLooks[kOff].SetParent(&button.GetTextDrawable());
    mLooks[kOffHover].SetParent(&mLooks[kOff]);
    mLooks[kOffDisable].SetParent(&mLooks[kOff]);
    mLooks[kOn].SetParent(&mLooks[kOff]);
    mLooks[kOnHover].SetParent(&mLooks[kOn]);
    mLooks[kOnDisable].SetParent(&mLooks[kOn]);
    for (TextDrawable& look : mLooks)
        look.SetRepaintHandler(&button);
}

void WithIcon::SetAttributes(const XmlNode& node, const XmlNode* style, DeclarativeUI::SShared& context)
{
    for (std::size_t i = 0; i < kLookCount; ++i)
        mLooks[i].InitFromXML(&node, style, context, kPrefixes[i], false);
    const NodeReader r{node, style, context};
    mLinkedTextColours = r.Bool("icon-linked-text-colors", mLinkedTextColours);
    if (const std::string side = r.Text("icon-auto-position"); !side.empty())
    {
        const int mask = ZDrawable::GetSidesFromAttribute(side, NameOf(mButton), 1);
        // The icon has to stand on one particular side of the text, so the mask for all sides is
        // refused.
        if (mask == ZDrawable::kAllSides)
            CORVANE_THROW("[WithIcon] Cannot use '1' as a valid icon-auto-position. Must either be 't', 'b', 'l' "
                          "or 'r'.");
        mAutoPosition = mask;
    }
    mAutoPositionPadding = r.Float("icon-auto-position-padding", mAutoPositionPadding);
}

// Centres icon and text as one group with the padding between them. For W = 100, text 40 wide,
// icon 16, padding 4 and side 4, the margin is 20, the icon starts at 20 and the text at 40. On
// side 8 the text starts at 20 and the icon at 64.
WithIcon::Placement WithIcon::Layout(float W, float H, juce::Point<float> text, juce::Point<float> icon,
                                     float padding, int side)
{
    const float tw = text.x, th = text.y, iw = icon.x, ih = icon.y;
    if (side == 4 || side == 8)
    {
        // When the group is wider than the button the margin stops at 0 and the text gives way:
        // with the same sizes and W = 50, the text starts at 20 and gets 30 instead of 40.
        const float m = std::max((W - (tw + iw + padding)) / 2.0f, 0.0f);
        if (side == 4)
            return {{m, 0.0f, iw, H}, {iw + m + padding, 0.0f, std::min(W - (iw + m + padding), tw), H}};
        return {{W - m - iw, 0.0f, iw, H}, {m, 0.0f, std::min(W - 2.0f * m - iw, tw), H}};
    }
    // Sides 1 and 2 use the same scheme from top to bottom, with the icon above the text for 1 and
    // below it for any other value.
    const float m = std::max((H - (th + ih + padding)) / 2.0f, 0.0f);
    if (side == 1)
        return {{0.0f, m, W, ih}, {0.0f, ih + m + padding, W, std::min(H - (ih + m + padding), th)}};
    return {{0.0f, H - m - ih, W, ih}, {0.0f, m, W, std::min(H - 2.0f * m - ih, th)}};
}

// Runs on the current look, so a change of state or hover gets its own colour and placement.
void WithIcon::PreDraw()
{
    TextDrawable& text = mButton.GetCurrentDrawable().GetTextDrawable();
    TextDrawable& icon = CurrentLook();
    if (mLinkedTextColours)
    {
        const juce::Colour colour = text.GetInheritedTextColour();
        // The colour is set only if the icon has none of its own or a different one, so an icon
        // that already matches is left alone.
        if (!icon.HasOwnColour() || icon.GetInheritedTextColour() != colour)
            icon.SetColour(colour);
    }
    if (mAutoPosition == 0)
        return;
    const auto W = static_cast<float>(mButton.getWidth());
    const auto H = static_cast<float>(mButton.getHeight());
    // Both go back to the full button area before they are measured, so the bounds from an earlier
    // draw don't carry over into the new layout.
    text.SetBounds({0.0f, 0.0f, W, H});
    icon.SetBounds({0.0f, 0.0f, W, H});
    const juce::Rectangle<float> t = text.GetTextBounds(text.GetDisplayedText(), false);
    const juce::Rectangle<float> i = icon.GetTextBounds(icon.GetDisplayedText(), false);
    // The padding follows the button's scale, and a negative one counts as 0.
    const float pad = std::max(mButton.GetScale() * mAutoPositionPadding, 0.0f);
    const Placement placement = Layout(W, H, {t.getWidth(), t.getHeight()}, {i.getWidth(), i.getHeight()}, pad,
                                       mAutoPosition);
    icon.SetBounds(placement.icon);
    text.SetBounds(placement.text);
}

void WithIcon::Draw(juce::Graphics& g)
{
    CurrentLook().Draw(g);
}

// -- Parameter increment ----------------------------------------------------------------------

void WithParamIncrement::SetAttributes(const XmlNode& node, const XmlNode* style, DeclarativeUI::SShared& context)
{
    const std::string name = NameOf(mButton);
    // Binding is checked before the controller is fetched, and discreteness before the items are
    // counted. The rest of the feature works on item indices.
    if (!mButton.IsBound())
        CORVANE_THROW("[WithParamIncrement] " + name + " doesn't control any parameter.");
    const IParameterController& controller = mButton.GetParameterControllerAt(0);
    if (!controller.IsDiscrete())
        CORVANE_THROW("[WithParamIncrement] " + name + " doesn't control a discrete parameter.");
    const int n = controller.GetNbItems();
    mButton.SetMonostable(true);
    const NodeReader r{node, style, context};
    // The remainder keeps its sign: with 5 items, an increment of 7 becomes 2 and -7 becomes -2.
    mIncrement = r.Int("increment", mIncrement) % n;
    mWrap = r.Bool("wrap", mWrap);
    const std::vector<std::string> skipped = stlutils::Split(r.Text("skip-values"), ",");
    // Without entries mAllowed is left as it is. ValueForState takes an empty mAllowed to mean
    // that no value is skipped.
    if (skipped.empty())
        return;
    mAllowed.assign(static_cast<std::size_t>(n), 1);
    for (const std::string& entry : skipped)
    {
        // Entries may be arithmetic expressions. The result is cut towards zero, so 2.7 skips item
        // 2.
        const int index =
            static_cast<int>(std::trunc(ArithmeticExpression::Evaluate(entry, context.GetDoubleConstants())));
        if (index < 0 || index >= n)
            CORVANE_THROW("[WithParamIncrement] " + name + ": invalid skipped value " + std::to_string(index) +
                          ". Parameter only has " + std::to_string(n) + " discrete values.");
        mAllowed[static_cast<std::size_t>(index)] = 0;
    }
    // At least one value must stay allowed, because ValueForState searches for the first and last
    // allowed items and counts on finding them.
    if (std::find(mAllowed.begin(), mAllowed.end(), 1) == mAllowed.end())
        CORVANE_THROW("[WithParamIncrement] " + name + ": all its values are skipped, wtf bro ?");
}

// Returns the value a state change should write. One of the two states returns the current value
// unchanged, so a full click steps the parameter once: with click on mouse down the step belongs
// to state true, otherwise to false.
std::optional<float> WithParamIncrement::ValueForState(bool state) const
{
    const IParameterController& controller = mButton.GetParameterControllerAt(0);
    const float v = controller.GetValue();
    if (state == !mButton.GetClickOnMouseDown())
        return v;
    const int n = controller.GetNbItems();
    if (n < 1)
        return v;
    const int c = std::clamp(static_cast<int>(static_cast<float>(n) * v), 0, n - 1);
    int lo = 0;
    int hi = n - 1;
    if (!mAllowed.empty())
    {
        // Finds the first and last allowed items. With 5 items and 0 and 4 skipped, lo is 1 and hi
        // is 3, so a step without wrapping stops at a value that may be used.
        lo = static_cast<int>(std::find(mAllowed.begin(), mAllowed.end(), 1) - mAllowed.begin());
        hi = n - 1 - static_cast<int>(std::find(mAllowed.rbegin(), mAllowed.rend(), 1) - mAllowed.rbegin());
    }
    // Adding n before the second remainder brings negative indices back into range: with n = 5, -1
    // becomes 4.
    const auto limit = [&](int t) { return mWrap ? ((t % n) + n) % n : std::clamp(t, lo, hi); };
    int t = limit(c + mIncrement);
    // Walks on one item at a time, in the direction of the increment, until it meets an allowed
    // one. From item 1 of 5 with increment 1 and item 2 skipped, it goes on to 3 and returns 3/4 =
    // 0.75. The visit count bounds the walk.
    for (int visited = 0; !mAllowed.empty() && mAllowed[static_cast<std::size_t>(t)] == 0 && visited < n; ++visited)
    {
        const int next = limit(mIncrement < 1 ? t - 1 : t + 1);
        // At a limit the next step stays on the same item, so going on would change nothing.
        if (next == t)
            break;
        t = next;
    }
    return n - 1 == 0 ? 0.0f : static_cast<float>(t) / static_cast<float>(n - 1);
}

// -- Attribute tables -------------------------------------------------------------------------

std::string ButtonFeature::SideText(int mask)
{
    // Turns a mask back into the attribute's letter. No side, or a mix of sides short of all four,
    // gives an empty text.
    switch (mask)
    {
    case 1:
        return "t";
    case 2:
        return "b";
    case 4:
        return "l";
    case 8:
        return "r";
    default:
        return mask == ZDrawable::kAllSides ? "a" : "";
    }
}

int ButtonFeature::SideMask(const std::string& text, const std::string& holder)
{
    // Empty text means no side and gives 0, the counterpart of the empty text SideText returns for
    // 0.
    return text.empty() ? 0 : ZDrawable::GetSidesFromAttribute(text, holder, 1);
}

// -- The element ------------------------------------------------------------------------------

namespace
{
// A negative id means the element names no parameter, and the button is then built without id or
// generator.
template <typename Composed>
std::unique_ptr<IButton> Make(const std::string& name, int paramId, DeclarativeUI::UIBuilder& builder)
{
    if (paramId < 0)
        return std::make_unique<Composed>(name);
    return std::make_unique<Composed>(name, paramId, &builder);
}
} // namespace

// Picks the composed class from the type attribute; an unknown type throws before anything is
// bound. An empty type gives the plain IButton.
std::unique_ptr<IButton> CreateIButton(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const NodeReader r = NodeReader::For(node, context);
    const std::string type = r.Text(ButtonNames::kType);
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const int id = params.paramIndex;
    std::unique_ptr<IButton> button;
    if (type.empty())
        button = Make<IButton>(name, id, builder);
    else if (type == ButtonNames::kTypeMouseGroup)
        button = Make<MouseGroupIButton>(name, id, builder);
    else if (type == ButtonNames::kTypeToggleSwitch)
        button = Make<ToggleSwitchIButton>(name, id, builder);
    else if (type == ButtonNames::kTypeIcon)
        button = Make<IconIButton>(name, id, builder);
    else if (type == ButtonNames::kTypeIncrement)
        button = Make<IncrementIButton>(name, id, builder);
    else
        CORVANE_THROW("IButton: Button unknown type='" + type + "'");
    // Uses the same test on the id as Make, so only a button built with a parameter is bound,
    // given a tooltip and made assignable.
    if (id >= 0)
    {
        DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *button, false);
        DeclarativeUI::ParametersAttributes::RegisterParamTooltip(button.get(), *button, context.paramTooltipManager,
                                                                  params);
        button->InitMidiAssignables(builder.GetMidiConfigManager(), button.get());
    }
    // On request, records the element's name and, for a typed button, a second name that includes
    // the type.
    if (context.dumpUsedNames)
    {
        context.usedNames.insert("IButton");
        if (!type.empty())
            context.usedNames.insert("IButton_" + type);
    }
    return button;
}

} // namespace Corvane::JuceCorvaneLib
