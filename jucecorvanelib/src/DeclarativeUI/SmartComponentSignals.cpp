// SmartComponent: the base signals and slots registered on demand, and the
// slots that write named attributes.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponentBaseSignals.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"

#include "basictools/log/CLog.h"

#include <cctype>
#include <functional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// A row's position in the table doubles as its BaseSignal value: TryRegisterSignal casts the index
// to the enum. The rows must therefore keep the enum's order, and the table needs at least
// kBaseSignalCount of them.
struct BaseSignalName
{
    const char* name;
    // Picks which of the three holder arrays (voids, ints or texts) gets the signal object.
    SignalType type;
};

// In the order the names are compared.
constexpr BaseSignalName kBaseSignalNames[] = {
    {"ComponentChanged", e_void_string},  {"MouseDown", e_void_string},
    {"MouseDownVoid", e_void_void},       {"MouseUpVoid", e_void_void},
    {"MouseClick", e_void_int},           {"MouseDoubleClickVoid", e_void_void},
    {"MouseHover", e_void_int},           {"IsVisible", e_void_void},
    {"IsNotVisible", e_void_void},        {"SwitchToVisible", e_void_void},
    {"SwitchToNotVisible", e_void_void},  {"HeightChanged", e_void_int},
    {"WidthChanged", e_void_int},         {"ComponentDraggedY", e_void_int},
    {"TextChanged", e_void_string},       {"TextChangedVoid", e_void_void},
    {"VisibilityChanged", e_void_int},    {"IsShown", e_void_int},
    {"EnablementChanged", e_void_int},    {"NewTooltipMessage", e_void_string},
};

/** A build context without constants: colour texts written at run time are
    literals, palette names or colour expressions over them. */
class RuntimeColourContext : public BasicShared
{
public:
    // Both lookups answer null, so an expression parsed with this context finds no connector by
    // name.
    Signals* FindConnectorSource(std::string_view) override { return nullptr; }
    Slots* FindConnectorDestination(std::string_view) override { return nullptr; }
};

// Shared by the colour slots below. The text is parsed on each call, not when the slot is
// registered.
juce::Colour ParseRuntimeColour(const std::string& text)
{
    // One context serves all calls, since it holds no state of its own. It is built on first use.
    static const RuntimeColourContext context;
    return ZColour::ParseColourExpression(context, text);
}
} // namespace

// -- Base signals -------------------------------------------------------------------

bool SmartComponent::HasBaseSignal(BaseSignal signal) const
{
    // mBaseSignals must exist here. EmitBase tests for that itself, so a component without the
    // holder can still emit.
    const BaseSignals& s = *mBaseSignals;
    return s.voids[signal] != nullptr || s.ints[signal] != nullptr || s.texts[signal] != nullptr;
}

// A signal has a holder once someone has asked for it by name through TryRegisterSignal. Until
// then emitting it costs two pointer tests and does nothing.
void SmartComponent::EmitBase(BaseSignal signal)
{
    if (mBaseSignals != nullptr && mBaseSignals->voids[signal] != nullptr)
        (*mBaseSignals->voids[signal])();
}

// The overload must match the type in the name table. Emitting MouseDownVoid with an int, for
// example, finds ints[signal] null and is dropped silently.
void SmartComponent::EmitBase(BaseSignal signal, int value)
{
    if (mBaseSignals != nullptr && mBaseSignals->ints[signal] != nullptr)
        (*mBaseSignals->ints[signal])(value);
}

void SmartComponent::EmitBase(BaseSignal signal, const std::string& value)
{
    if (mBaseSignals != nullptr && mBaseSignals->texts[signal] != nullptr)
        (*mBaseSignals->texts[signal])(value);
}

// Creates a base signal the first time its name is requested and enters it in the component's
// signal table. Names outside the base table go to the listener. True means the name can now be
// connected.
bool SmartComponent::TryRegisterSignal(const std::string& name)
{
    for (int index = 0; index < kBaseSignalCount; ++index)
    {
        const BaseSignalName& entry = kBaseSignalNames[index];
        if (name != entry.name)
            continue;
        // A reference to the shared holders. The signal objects made below are owned here and live
        // as long as their unique_ptr is not replaced.
        BaseSignals& s = *mBaseSignals;
        // The table keeps its first entry: a holder it points to must stay.
        if (HasBaseSignal(static_cast<BaseSignal>(index)))
            return true;
        // One array is filled for the index and the other two stay null, which is what EmitBase
        // and HasBaseSignal rely on.
        switch (entry.type)
        {
        case e_void_void:
            s.voids[index] = std::make_unique<boost::signals2::signal<void()>>();
            // The signal table gets a raw pointer, so the holder must outlive its use there.
            RegisterSignal(name, s.voids[index].get());
            break;
        case e_void_int:
            s.ints[index] = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal(name, s.ints[index].get());
            break;
        // Takes e_void_string, the one other type in the table.
        default:
            s.texts[index] = std::make_unique<boost::signals2::signal<void(const std::string&)>>();
            RegisterSignal(name, s.texts[index].get());
            break;
        }
        return true;
    }
    // Without a listener an unknown name simply fails.
    return mSignalSlotListener != nullptr && mSignalSlotListener->TryRegisterSignal(this, name);
}

// -- Base slots -----------------------------------------------------------------------

bool SmartComponent::RegisterBaseSlot(const std::string& name)
{
    using Text = const std::string&;
    // The three helpers wrap a body that takes the component as an argument. They capture name by
    // reference, which works because they run before this function returns. The inner lambda
    // outlives the call, so it copies body and keeps this.
    auto onText = [this, &name](std::function<void(SmartComponent&, Text)> body) {
        RegisterSlot<void(Text)>(name, [this, body](Text text) { body(*this, text); });
    };
    auto onInt = [this, &name](std::function<void(SmartComponent&, int)> body) {
        RegisterSlot<void(int)>(name, [this, body](int v) { body(*this, v); });
    };
    // The slot holds a plain this pointer, so it must not be called after the component is gone.
    auto onVoid = [this, &name](std::function<void(SmartComponent&)> body) {
        RegisterSlot<void()>(name, [this, body]() { body(*this); });
    };

    // At most one branch runs, and its slot keeps the exact name asked for. The on/off slots read
    // an int above 0 as on, so 0 and negative values mean off. SetAlpha maps 0 to 255 onto 0 to 1:
    // 128 gives about 0.502.
    if (name == "SetImage")
        onText([](SmartComponent& c, Text n) { c.SetImageFromFile("image", n); });
    else if (name == "SetBackgroundImage" || name == "SetBackgroundImageHover")
    {
        // The key is chosen at registration and copied into the slot, because name is no longer
        // available when the slot runs.
        const std::string key = name == "SetBackgroundImage" ? "bg-image" : "bg-image-hover";
        onText([key](SmartComponent& c, Text n) {
            // An empty file name takes the image away instead of loading one.
            if (!n.empty())
                c.SetImage(key, n, true);
            else
                c.RemoveImage(key);
            c.Repaint();
        });
    }
    else if (name == "SetBackgroundAndHoverImages")
        onText([](SmartComponent& c, Text n) {
            // An empty name clears both images, matching the two single-image slots.
            if (!n.empty())
                c.SetBackgroundAndHoverImages(n);
            else
            {
                c.RemoveImage("bg-image");
                c.RemoveImage("bg-image-hover");
            }
        });
    else if (name == "UpdateOnColorChanged")
        onVoid([](SmartComponent& c) { c.UpdateOnColorChanged(); });
    else if (name == "SetText")
        onText([](SmartComponent& c, Text t) { c.SetText(t); });
    else if (name == "SetTextUpperCase")
        onText([](SmartComponent& c, Text t) {
            std::string upper = t;
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF. The text is converted byte by byte, so characters encoded in several
            // bytes are not treated as a unit.
            for (char& ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            c.SetText(upper);
        });
    else if (name == "SetTextColor")
        onText([](SmartComponent& c, Text t) {
            c.SetTextColour(ParseRuntimeColour(t));
            c.Repaint();
        });
    else if (name == "SetTextDisableColor")
        onText([](SmartComponent& c, Text t) {
            // Changes the drawable for the disabled state and leaves the normal text colour as it
            // is.
            c.mDisabledDrawable.SetTextColour(ParseRuntimeColour(t));
            c.Repaint();
        });
    else if (name == "SetBackgroundColor")
        onText([](SmartComponent& c, Text t) {
            c.SetBackgroundColour(ParseRuntimeColour(t));
            c.Repaint();
        });
    else if (name == "SetBorderColor")
        onText([](SmartComponent& c, Text t) {
            c.SetBorderColour(ParseRuntimeColour(t));
            c.Repaint();
        });
    else if (name == "DisplayBorder")
        onInt([](SmartComponent& c, int v) {
            c.SetBorderEnabled(v > 0);
            c.Repaint();
        });
    else if (name == "SetForegroundColor")
        onText([](SmartComponent& c, Text t) {
            c.GetForeground().SetColour(ParseRuntimeColour(t));
            c.Repaint();
        });
    else if (name == "OpenComponent" || name == "CloseComponent")
    {
        // Decided once at registration, so the slot compares no strings when it runs. The text the
        // signal carries is ignored.
        const bool open = name == "OpenComponent";
        onText([open](SmartComponent& c, Text) { open ? c.Show() : c.Hide(); });
    }
    else if (name == "OpenComponentVoid" || name == "CloseComponentVoid")
    {
        // The same pair for signals without an argument.
        const bool open = name == "OpenComponentVoid";
        onVoid([open](SmartComponent& c) { open ? c.Show() : c.Hide(); });
    }
    else if (name == "OpenOrCloseVoid")
        onVoid([](SmartComponent& c) { c.CloseOrOpen(c.isVisible() ? 1 : 0); });
    else if (name == "OpenOrClose")
        onInt([](SmartComponent& c, int v) { c.OpenOrClose(v); });
    else if (name == "CloseOrOpen")
        onInt([](SmartComponent& c, int v) { c.CloseOrOpen(v); });
    else if (name == "SetHeight")
        onInt([](SmartComponent& c, int v) { c.SetHeight(v); });
    else if (name == "SetWidth")
        onInt([](SmartComponent& c, int v) { c.SetWidth(v); });
    else if (name == "SimulateMouseClick")
        onVoid([](SmartComponent& c) {
            // A handler run by mouseDown may delete this component. The safe pointer then turns
            // null and the mouseUp is skipped instead of running on a dead object.
            juce::Component::SafePointer<juce::Component> self(&c);
            c.mouseDown(c.DefaultMouseEvent());
            if (self != nullptr)
                c.mouseUp(c.DefaultMouseEvent());
        });
    else if (name == "SimulateMouseDown")
        onVoid([](SmartComponent& c) { c.mouseDown(c.DefaultMouseEvent()); });
    else if (name == "SimulateMouseUp")
        onVoid([](SmartComponent& c) { c.mouseUp(c.DefaultMouseEvent()); });
    else if (name == "SimulateMouseHover")
        onInt([](SmartComponent& c, int v) {
            // The enter or exit handler may delete the component as well, so the members below are
            // touched only after the check.
            juce::Component::SafePointer<juce::Component> self(&c);
            if (v > 0)
                c.mouseEnter(c.DefaultMouseEvent());
            else
                c.mouseExit(c.DefaultMouseEvent());
            if (self == nullptr)
                return;
            // Stored after the handlers have run, so during mouseEnter or mouseExit the flag still
            // has its earlier value.
            c.mSimulatedHover = v > 0;
            if (c.IsRepaintingOnMouseActivity())
                c.Repaint();
        });
    else if (name == "SetEnabled")
        onInt([](SmartComponent& c, int v) { c.setEnabled(v > 0); });
    else if (name == "SetDisabled")
        onInt([](SmartComponent& c, int v) { c.setEnabled(v <= 0); });
    else if (name == "SetEnabledVoid")
        onVoid([](SmartComponent& c) { c.setEnabled(true); });
    else if (name == "SetDisabledVoid")
        onVoid([](SmartComponent& c) { c.setEnabled(false); });
    else if (name == "SetAlpha")
        onInt([](SmartComponent& c, int v) { c.SetAlpha(static_cast<float>(v) * 0.003921569f, false); });
    else if (name == "SetInterceptMouseClick")
        onInt([](SmartComponent& c, int v) { c.setInterceptsMouseClicks(v > 0, v > 0); });
    else if (name == "SetInterceptMouseClickAllowClickOnChildren")
        onInt([](SmartComponent& c, int v) { c.setInterceptsMouseClicks(v > 0, true); });
    else if (name == "SetNotInterceptMouseClickAllowClickOnChildren")
        onInt([](SmartComponent& c, int v) { c.setInterceptsMouseClicks(v == 0, true); });
    else if (name == "SetUnderlined")
        onInt([](SmartComponent& c, int v) {
            c.GetTextDrawable().SetUnderline(v > 0);
            c.Repaint();
        });
    else
        return false;
    // Reached from every branch that registered a slot.
    return true;
}

// Tries the sources in a fixed order: base slots, effect switches, the tooltip switch, the
// listener, then attributes. An earlier source hides a later one, so SetText reaches the base slot
// even if an attribute named text exists.
bool SmartComponent::TryRegisterSlot(const std::string& name)
{
    if (RegisterBaseSlot(name))
        return true;
    const std::string fxPrefix = "ActivateComponentFX_";
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    if (mFXStack != nullptr && name.rfind(fxPrefix, 0) == 0)
    {
        // Effect numbers start at 1. With three effects, the suffixes 1 to 3 are accepted, while 4
        // matches none and falls through to the later sources. A suffix of 01 does not match
        // either, since whole names are compared.
        const std::size_t count = mFXStack->GetEffects().size();
        for (std::size_t n = 1; n <= count; ++n)
        {
            if (name != fxPrefix + std::to_string(n))
                continue;
            RegisterSlot<void(int)>(name, [this, n](int v) {
                // The stack is checked again on each call because it may have been removed or have
                // shrunk since registration.
                if (mFXStack == nullptr || n > mFXStack->GetEffects().size())
                    return;
                // The name counts from 1 and the vector from 0: suffix 1 switches element 0.
                mFXStack->GetEffects()[n - 1]->SetOn(v > 0);
                Repaint();
            });
            return true;
        }
    }
    if (name == "TooltipDisplayOnlyParamName")
    {
        RegisterSlot<void(int)>(name, [this](int v) { mTooltip.onlyParamName = v > 0; });
        return true;
    }
    // The listener comes before the attributes, so it can take over a Set name. It also spares
    // such a name the warning logged when no attribute fits.
    if (mSignalSlotListener != nullptr && mSignalSlotListener->TryRegisterSlot(this, name))
        return true;
    return TryRegisterAttributeSlot(name);
}

// -- Attribute slots ----------------------------------------------------------------------

std::string SmartComponent::AttributeNameFromSlotName(const std::string& name)
{
    // Turns camel case into the hyphenated lower-case form of attribute names: BackgroundColor
    // becomes background-color. A run of capitals stays one word, so FXStackName becomes
    // fx-stack-name.
    std::string result;
    // Leaves room for four hyphens without a second allocation. More still work, as the string
    // grows.
    result.reserve(name.size() + 4);
    bool previousUpper = false;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        const char c = name[i];
        const bool upper = c >= 'A' && c <= 'Z';
        // The first character never gets a hyphen, so a name cannot start with one.
        if (i == 0)
        {
            result.push_back(upper ? static_cast<char>(c - 'A' + 'a') : c);
            previousUpper = upper;
            continue;
        }
        if (!upper)
        {
            previousUpper = false;
            result.push_back(c);
            continue;
        }
        // True for anything but a capital, digits included. In FXStack the S is followed by t, so
        // it starts a new word although X before it is a capital. The last character has no
        // successor and gives false: SizeXY becomes size-xy.
        const bool nextIsLower =
            i + 1 < name.size() && !(name[i + 1] >= 'A' && name[i + 1] <= 'Z');
        // A capital starts a word after a non-capital, or as the last capital of a run. X in
        // FXStack meets neither condition and joins the F.
        if (!previousUpper || nextIsLower)
            result.push_back('-');
        result.push_back(static_cast<char>(c - 'A' + 'a'));
        previousUpper = true;
    }
    return result;
}

// The common end of all attribute slots. It looks the attribute up by name on each call, and an
// unknown or read-only one is logged and dropped, leaving the component unchanged. slotName serves
// the log messages.
void SmartComponent::SetAttributeValue(const std::string& slotName, const std::string& attribute,
                                       const AttributeValue& value)
{
    const AttributeDescriptor* descriptor = GetAttributesDescription().Find(attribute);
    if (descriptor == nullptr)
    {
        CLOG("gui", CLog::kError, "Slot ", slotName, ": attribute '", attribute, "' not found in component ",
             getName().toStdString());
        return;
    }
    // Needed here as well as at registration: the SetAttribute slots receive the attribute name
    // with the call, so nothing has checked it before.
    if ((descriptor->flags & AttributeFlags::kNotWritableByName) != 0)
    {
        CLOG("gui", CLog::kError, "Slot ", slotName, ": attribute '", attribute, "' is read only in component ",
             getName().toStdString());
        return;
    }
    // Setters take the component through its ZDrawable base.
    descriptor->setter(static_cast<ZDrawable&>(*this), value);
}

// Two kinds of slot end up here. Four fixed names take the attribute as their first argument, and
// any other name starting with Set has the attribute built into it.
bool SmartComponent::TryRegisterAttributeSlot(const std::string& name)
{
    using Text = const std::string&;
    // These four names must be tested before the general rule, which would otherwise read
    // SetAttributeInt as an attribute called attribute-int.
    if (name == "SetAttributeInt")
    {
        RegisterSlot<void(Text, int)>(name, [this, name](Text a, int v) { SetAttributeValue(name, a, v); });
        return true;
    }
    if (name == "SetAttributeDouble")
    {
        RegisterSlot<void(Text, double)>(name, [this, name](Text a, double v) { SetAttributeValue(name, a, v); });
        return true;
    }
    if (name == "SetAttributeStr")
    {
        // Builds a string of its own for the value, so it does not refer to the caller's text.
        RegisterSlot<void(Text, Text)>(name,
                                       [this, name](Text a, Text v) { SetAttributeValue(name, a, std::string(v)); });
        return true;
    }
    if (name == "SetAttributeColor")
    {
        RegisterSlot<void(Text, Text)>(
            name, [this, name](Text a, Text v) { SetAttributeValue(name, a, ParseRuntimeColour(v)); });
        return true;
    }
    // The length test rejects a bare Set, which would leave an empty attribute name.
    if (name.size() <= 3 || name.compare(0, 3, "Set") != 0)
        return false;
    // SetBorderWidth loses its first three characters and gives border-width.
    const std::string attribute = AttributeNameFromSlotName(name.substr(3));
    const AttributeDescriptor* descriptor = GetAttributesDescription().Find(attribute);
    // Unlike the fixed names, this form knows its attribute already, so a bad name fails at
    // registration and no slot is made.
    if (descriptor == nullptr)
    {
        CLOG("gui", CLog::kWarning, "Slot ", name, ": attribute '", attribute, "' not found in component '",
             getName().toStdString(), "'");
        return false;
    }
    if ((descriptor->flags & AttributeFlags::kNotWritableByName) != 0)
    {
        CLOG("gui", CLog::kError, "Slot ", name, ": attribute '", attribute, "' is read only in component '",
             getName().toStdString(), "'");
        return false;
    }
    // The attribute's type fixes the slot's signature, and a signal connected to it has to carry
    // that argument. The lambdas copy name and attribute because both are locals or parameters of
    // this call.
    switch (descriptor->type)
    {
    case AttributeType::kDouble:
        RegisterSlot<void(double)>(name, [this, name, attribute](double v) { SetAttributeValue(name, attribute, v); });
        break;
    case AttributeType::kString:
        RegisterSlot<void(Text)>(name,
                                 [this, name, attribute](Text v) { SetAttributeValue(name, attribute, std::string(v)); });
        break;
    // Colours arrive as text and are parsed when the slot runs.
    case AttributeType::kColour:
        RegisterSlot<void(Text)>(
            name, [this, name, attribute](Text v) { SetAttributeValue(name, attribute, ParseRuntimeColour(v)); });
        break;
    // All remaining types are written through an int.
    default:
        RegisterSlot<void(int)>(name, [this, name, attribute](int v) { SetAttributeValue(name, attribute, v); });
        break;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
