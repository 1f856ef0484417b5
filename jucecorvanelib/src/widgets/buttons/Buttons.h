/*
 * Builds button variants by pairing IButton with one feature object that lives inside
 * ButtonComposer. The composer's drawing, layout and attribute overrides run the IButton version
 * first and then the feature's hook, which reaches the button through the reference it was
 * constructed with. Value queries give the feature priority: it answers with an optional, and
 * IButton's answer counts when that is empty. The attribute description of a composition starts
 * from IButton's, gains a type constant and then the feature's own attributes, whose accessors
 * cast the holder back to the composed type.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"
#include "jucecorvanelib/src/graphics/TextDrawable.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "jucecorvanelib/src/widgets/buttons/PrefixedAttributes.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
// A forward declaration is enough, since CreateIButton takes the builder by reference.
class UIBuilder;
}

/** One feature a composed button adds to IButton: attributes, drawing or
    value logic. The hooks run after IButton's own. */
class ButtonFeature
{
public:
    explicit ButtonFeature(IButton& button) : mButton(button) {}
    virtual ~ButtonFeature() = default;
    // A copied feature would keep its reference to the first button, so copying is ruled out.
    ButtonFeature(const ButtonFeature&) = delete;
    ButtonFeature& operator=(const ButtonFeature&) = delete;

    IButton& GetComponent() const { return mButton; }

    // ButtonComposer calls this only with a node and a context, hence the references. The style
    // node stays a pointer because it may be null.
    virtual void SetAttributes(const XmlNode&, const XmlNode*, DeclarativeUI::SShared&) {}
    virtual void Draw(juce::Graphics&) {}
    virtual void UpdateChildrenBounds() {}
    virtual void PreDraw() {}
    /** A value of its own for the state, else IButton's. */
    virtual std::optional<float> ValueForState(bool) const { return std::nullopt; }
    // An empty result leaves the decision to IButton, while a contained false is a real answer and
    // is used as such.
    virtual std::optional<bool> OnForValue(int) const { return std::nullopt; }

    /** The six looks of a state-following part, in the order of their
        attribute prefixes. */
    enum Look : std::size_t
    {
        // The order is shared with the kPrefixes arrays, because AddAttributes uses one index for
        // both. The on looks repeat the off looks three places later: kOffHover is 1 and kOnHover
        // is 4.
        kOff,
        kOffHover,
        kOffDisable,
        kOn,
        kOnHover,
        kOnDisable,
        kLookCount
    };
    /** The look of the button's state: disabled, else hovered, else plain. */
    Look CurrentLookIndex() const;

    /** A side mask as the attribute editor writes it, and back. */
    static std::string SideText(int mask);
    static int SideMask(const std::string& text, const std::string& holder);

protected:
    IButton& mButton;
};

/** The hover look holds while the pointer is over the button or any of its
    children. */
class WithMouseOverGroup : public ButtonFeature
{
public:
    // Empty, but it has to exist because ButtonComposer calls AddAttributes on its feature type
    // unconditionally.
    template <typename Composed>
    static void AddAttributes(AttributesDescription&)
    {
    }

    class MouseOverListener : public DeclarativeUI::MouseEnterGroup
    {
    public:
        explicit MouseOverListener(IButton& button) : MouseEnterGroup(button), mButton(button) {}
        // The event is dropped here, so the group logic can also be run by a caller that has no
        // mouse event.
        void OnMouseEnterGroup(const juce::MouseEvent&) override { OnGroupEntered(); }
        void OnMouseExitGroup(const juce::MouseEvent&) override { OnGroupExited(); }
        void OnGroupEntered();
        void OnGroupExited();

    private:
        IButton& mButton;
    };

    using ButtonFeature::ButtonFeature;
    void SetAttributes(const XmlNode& node, const XmlNode* style, DeclarativeUI::SShared& context) override;
    // Null after construction, because the inherited constructor creates no listener; check the
    // result before using it.
    MouseOverListener* GetListener() const { return mListener.get(); }

private:
    std::unique_ptr<MouseOverListener> mListener;
};

/** A switch knob drawn at one side when off and at another when on. */
class WithToggleSwitch : public ButtonFeature
{
public:
    // Indexed by Look, so entry 4, "switch-hover-active-", belongs to kOnHover. Reordering either
    // list alone would attach attributes to the wrong look.
    static constexpr std::array<const char*, kLookCount> kPrefixes{
        "switch-", "switch-hover-", "switch-disable-", "switch-active-", "switch-hover-active-",
        "switch-disable-active-"};

    explicit WithToggleSwitch(IButton& button);

    template <typename Composed>
    static void AddAttributes(AttributesDescription& d)
    {
        // Registers the full ZDrawable attribute set once per look. The index is captured by value
        // because the accessor is used after the loop has ended.
        for (std::size_t i = 0; i < kLookCount; ++i)
            AddPrefixedAttributes<Composed>(d, ZDrawable::Description(), kPrefixes[i], [i](Composed& b) -> ZDrawable& {
                return b.GetFeature().GetLook(static_cast<Look>(i));
            });
        // The pointer to member lets one getter and setter pair serve both sides, so each table
        // row needs just a name, a field and a default.
        struct Side
        {
            const char* name;
            int WithToggleSwitch::*pick;
            int byDefault;
        };
        for (const Side side : {Side{"switch-pos", &WithToggleSwitch::mSwitchPos, 4},
                                Side{"switch-active-pos", &WithToggleSwitch::mSwitchActivePos, 8}})
            AttributesHolder::AddStringAttribute(
                d, side.name, SideText(side.byDefault),
                [pick = side.pick](const AttributesHolder& h) {
                    return SideText(dynamic_cast<const Composed&>(h).GetFeature().*pick);
                },
                [pick = side.pick](AttributesHolder& h, const std::string& v) {
                    // The cast is on a reference, so a holder of another type throws std::bad_cast
                    // instead of giving null.
                    auto& b = dynamic_cast<Composed&>(h);
                    b.GetFeature().*pick = SideMask(v, b.getName().toStdString());
                    // Called after the mask is stored, since PlaceKnobs takes no argument and can
                    // see the new side only through the member.
                    b.GetFeature().PlaceKnobs();
                    b.Repaint();
                });
    }
    void SetAttributes(const XmlNode& node, const XmlNode* style, DeclarativeUI::SShared& context) override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;

    /** Where a knob of (w, h) sits in a button of (W, H) on that side. */
    static juce::Point<float> KnobPosition(float W, float H, float w, float h, int sides);
    // The index is not checked, so kLookCount itself must not be passed.
    ZDrawable& GetLook(Look look) { return mLooks[look]; }
    // Chosen from the button's state at the time of the call. A reference kept across a hover,
    // enable or toggle change may name a look that is no longer current.
    ZDrawable& CurrentLook() { return mLooks[CurrentLookIndex()]; }
    int GetSwitchPos() const { return mSwitchPos; }
    int GetSwitchActivePos() const { return mSwitchActivePos; }

    void PlaceKnobs();

    // These start values are repeated as defaults in AddAttributes. Change both together, or the
    // description reports a default that a new button does not have.
    int mSwitchPos = 4;
    int mSwitchActivePos = 8;

private:
    std::array<ZDrawable, kLookCount> mLooks;
    ShadowEffect mShadow;
};

/** An icon text per state, its colour following the button's text, and
    the icon and text placed side by side. */
class WithIcon : public ButtonFeature
{
public:
    // Same indexing rule as the switch prefixes: the position in the array is the Look value.
    static constexpr std::array<const char*, kLookCount> kPrefixes{"icon-",         "icon-hover-",
                                                                   "icon-disable-", "icon-active-",
                                                                   "icon-hover-active-", "icon-disable-active-"};
    struct Placement
    {
        juce::Rectangle<float> icon;
        juce::Rectangle<float> text;
    };

    explicit WithIcon(IButton& button);

    template <typename Composed>
    static void AddAttributes(AttributesDescription& d)
    {
        for (std::size_t i = 0; i < kLookCount; ++i)
            AddPrefixedAttributes<Composed>(d, TextDrawable::Description(), kPrefixes[i],
                                            [i](Composed& b) -> TextDrawable& {
                                                return b.GetFeature().GetLook(static_cast<Look>(i));
                                            });
        AttributesHolder::AddBoolAttribute(
            d, "icon-linked-text-colors", true,
            [](const AttributesHolder& h) { return dynamic_cast<const Composed&>(h).GetFeature().mLinkedTextColours; },
            [](AttributesHolder& h, bool v) { dynamic_cast<Composed&>(h).GetFeature().mLinkedTextColours = v; });
        // The mask is stored as an int and crosses the attribute interface as text, so the getter
        // and the default both go through SideText and the setter through SideMask.
        AttributesHolder::AddStringAttribute(
            d, "icon-auto-position", SideText(4),
            [](const AttributesHolder& h) {
                return SideText(dynamic_cast<const Composed&>(h).GetFeature().mAutoPosition);
            },
            [](AttributesHolder& h, const std::string& v) {
                auto& b = dynamic_cast<Composed&>(h);
                b.GetFeature().mAutoPosition = SideMask(v, b.getName().toStdString());
                b.Repaint();
            });
        // The getter widens the stored float to double for the attribute, while the setter
        // receives a float again.
        DrawableAttributes::AddNumber<Composed>(
            d, "icon-auto-position-padding", 10.0,
            [](const Composed& b) { return static_cast<double>(b.GetFeature().mAutoPositionPadding); },
            [](Composed& b, float v) { b.GetFeature().mAutoPositionPadding = v; });
    }
    void SetAttributes(const XmlNode& node, const XmlNode* style, DeclarativeUI::SShared& context) override;
    void Draw(juce::Graphics& g) override;
    void PreDraw() override;

    /** Icon and text of the measured sizes side by side in (W, H). */
    static Placement Layout(float W, float H, juce::Point<float> text, juce::Point<float> icon, float padding,
                            int side);
    TextDrawable& GetLook(Look look) { return mLooks[look]; }
    TextDrawable& CurrentLook() { return mLooks[CurrentLookIndex()]; }
    int GetAutoPosition() const { return mAutoPosition; }

    // The start values of these three fields match the defaults registered in AddAttributes (true,
    // side 4, padding 10) and must be kept equal to them.
    bool mLinkedTextColours = true;
    int mAutoPosition = 4;
    float mAutoPositionPadding = 10.0f;

private:
    std::array<TextDrawable, kLookCount> mLooks;
};

/** Each click steps a discrete parameter by a fixed increment, wrapping or
    not, over the values not skipped. */
class WithParamIncrement : public ButtonFeature
{
public:
    using ButtonFeature::ButtonFeature;

    template <typename Composed>
    static void AddAttributes(AttributesDescription& d)
    {
        DrawableAttributes::AddInt<Composed>(
            d, "increment", 1, [](const Composed& b) { return b.GetFeature().mIncrement; },
            [](Composed& b, int v) { b.GetFeature().mIncrement = v; });
        DrawableAttributes::AddBool<Composed>(
            d, "wrap", true, [](const Composed& b) { return b.GetFeature().mWrap; },
            [](Composed& b, bool v) { b.GetFeature().mWrap = v; });
    }

    void SetAttributes(const XmlNode& node, const XmlNode* style, DeclarativeUI::SShared& context) override;
    // The composer asks here before using IButton's value, so a returned value replaces the one
    // IButton derives from the state.
    std::optional<float> ValueForState(bool state) const override;
    // Never empty, so IButton's own test is not reached for this feature: the button's toggle
    // state decides, whatever parameter index is asked about.
    std::optional<bool> OnForValue(int) const override { return mButton.GetToggleState(); }

    int mIncrement = 1;
    bool mWrap = true;
    /** Per value: 1 reachable, 0 skipped; empty when all are reachable. */
    std::vector<std::uint8_t> mAllowed;
};

// This and the next three structs are tags for ButtonComposer's B argument. Their kType becomes
// the value of the "type" attribute and the end of the description name, as in
// "ibutton_mousegroup".
struct MouseGroupButton
{
    static constexpr const char* kType = "mousegroup";
};
struct ToggleSwitch
{
    static constexpr const char* kType = "toggle-switch";
};
struct IconButton
{
    static constexpr const char* kType = "icon";
};
struct IncrementButton
{
    static constexpr const char* kType = "increment";
};

/** IButton with one feature; B names the instance. */
template <typename B, typename F>
class ButtonComposer : public IButton
{
public:
    // The IButton base is complete when the feature receives the reference, but the feature itself
    // is not. A feature constructor must therefore not call GetFeature or the virtuals overridden
    // below, which would use mFeature too early.
    explicit ButtonComposer(const std::string& name) : IButton(name), mFeature(*this) {}
    ButtonComposer(const std::string& name, int paramId, DeclarativeUI::IParameterControllerGenerator* generator)
        : IButton(name, paramId, generator), mFeature(*this)
    {
    }

    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override
    {
        IButton::SetAttributes(node, styleNode, context);
        // The hook takes references, so a null node or context skips the feature, while IButton
        // has already received the null.
        if (node != nullptr && context != nullptr)
            mFeature.SetAttributes(*node, styleNode, *context);
    }
    void Draw(juce::Graphics& g) override
    {
        // IButton paints first, so whatever the feature draws lies on top of it.
        IButton::Draw(g);
        mFeature.Draw(g);
    }
    void UpdateChildrenBounds() override
    {
        IButton::UpdateChildrenBounds();
        mFeature.UpdateChildrenBounds();
    }
    void PreDraw(juce::Graphics& g) override
    {
        IButton::PreDraw(g);
        mFeature.PreDraw();
    }
    float GetValueForState(bool state) const override
    {
        // The argument of value_or is evaluated before the choice is made, so IButton's version
        // runs even when the feature supplies the value.
        return mFeature.ValueForState(state).value_or(IButton::GetValueForState(state));
    }
    bool IsOnForValue(int paramIndex) const override
    {
        // The condition tests whether the feature has an answer, not what it is; a contained false
        // is returned as false.
        if (const std::optional<bool> own = mFeature.OnForValue(paramIndex))
            return *own;
        return IButton::IsOnForValue(paramIndex);
    }
    const AttributesDescription& GetAttributesDescription() const override
    {
        // One static per template instantiation, built on the first call and shared by its
        // buttons. The accessors hold no button and receive the holder as an argument, which makes
        // the sharing possible.
        static const AttributesDescription description = [] {
            AttributesDescription d = IButton::IButtonDescription();
            d.name = std::string("ibutton_") + B::kType;
            AttributesHolder::AddConstantAttribute(d, "type", std::string(B::kType));
            // Passing the composer's own type lets the accessors cast to a class that has
            // GetFeature.
            F::template AddAttributes<ButtonComposer>(d);
            return d;
        }();
        return description;
    }

    // Public because the attribute accessors are written in the feature classes, outside this
    // template.
    F& GetFeature() { return mFeature; }
    const F& GetFeature() const { return mFeature; }

private:
    // As a member it is destroyed before the IButton base, so the button part is still alive while
    // the feature and anything it owns are torn down.
    F mFeature;
};

using MouseGroupIButton = ButtonComposer<MouseGroupButton, WithMouseOverGroup>;
using ToggleSwitchIButton = ButtonComposer<ToggleSwitch, WithToggleSwitch>;
using IconIButton = ButtonComposer<IconButton, WithIcon>;
using IncrementIButton = ButtonComposer<IncrementButton, WithParamIncrement>;

/** The "ibutton" creator: a plain IButton or the composition "type"
    names, bound when the node names a parameter. Throws CException. */
std::unique_ptr<IButton> CreateIButton(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

} // namespace Corvane::JuceCorvaneLib
