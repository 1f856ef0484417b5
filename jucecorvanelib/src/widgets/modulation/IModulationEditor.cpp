/*
 * Runs the delayed opening and closing shared by the modulation pop-ups. An owner calls
 * OpenForOwner or StartClosing, each of which cancels the opposite timer and starts its own, and
 * timerCallback acts only if the hover state still agrees when the delay is over. That gap lets
 * the mouse travel between owner and editor without the pop-up vanishing.
 */
#include "jucecorvanelib/src/widgets/modulation/IModulationEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr unsigned kNoLimit = std::numeric_limits<unsigned>::max();

ModulationEditorAttributes ReadCounts(const XmlNode& node, DeclarativeUI::UIBuilder& builder)
{
    const auto& constants = builder.GetContext().GetDoubleConstants();
    ModulationEditorAttributes counts;
    counts.nbSrc = XMLUtils::GetRequiredAttributeAs<unsigned>("nb-src", &node, nullptr, constants, {}, kNoLimit);
    // Falls back to the source count: nb-src 8 without src-limit gives a limit of 8, so nb-src has
    // to be read first.
    counts.srcLimit = XMLUtils::GetAttribute<unsigned>("src-limit", &node, nullptr, counts.nbSrc, constants, kNoLimit);
    counts.nbDest = XMLUtils::GetRequiredAttributeAs<unsigned>("nb-dest", &node, nullptr, constants, {}, kNoLimit);
    return counts;
}
} // namespace

IModulationEditor::IModulationEditor(const XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
    : ModulationEditorAttributes(ReadCounts(node, builder)), OpenGLRenderedSmartComponent(name),
      DeclarativeUI::MouseEnterGroup(static_cast<DeclarativeUI::SmartComponent&>(*this))
{
}

IModulationEditor::~IModulationEditor()
{
    stopTimer(kOpenTimer);
    stopTimer(kCloseTimer);
}

void IModulationEditor::SetOwner(OwnerComp* owner)
{
    // Index and bounds are copied at this moment; an owner that moves later is seen at its old
    // place until SetOwner runs again.
    mOwner = owner;
    mOwnerIndex = owner != nullptr ? owner->GetIndex() : 0;
    mOwnerBounds = owner != nullptr ? owner->GetBoundsInEditorParent() : juce::Rectangle<int>();
}

void IModulationEditor::OpenForOwner(OwnerComp* owner)
{
    stopTimer(kCloseTimer);
    if (owner != mOwner)
    {
        // The previous owner's content must never show for the new one.
        Hide();
        // Fires before SetOwner, so a listener that asks for the owner still gets the previous
        // one.
        if (mOwnerChanged != nullptr)
            (*mOwnerChanged)();
    }
    SetOwner(owner);
    startTimer(kOpenTimer, kHandshakeMs);
}

void IModulationEditor::StartClosing()
{
    stopTimer(kOpenTimer);
    startTimer(kCloseTimer, kHandshakeMs);
}

bool IModulationEditor::IsBackOnOwner(const juce::MouseEvent& e) const
{
    // Converts the position to the editor's own space, then to its parent's, where mOwnerBounds
    // lives. For an untransformed editor at (100, 50), an event at (10, -5) becomes (110, 45).
    juce::Point<int> p = e.getEventRelativeTo(const_cast<IModulationEditor*>(this)).getPosition();
    if (const juce::Component* parent = getParentComponent())
        p = parent->getLocalPoint(this, p);
    else
        p += getPosition();
    return mOwnerBounds.contains(p);
}

void IModulationEditor::OnMouseEnterGroup(const juce::MouseEvent&)
{
    mEditorHovered = true;
    Show();
}

void IModulationEditor::OnMouseExitGroup(const juce::MouseEvent& e)
{
    mEditorHovered = false;
    // Back on the owner, the editor stays open; the owner starts the closing when the mouse leaves
    // it.
    if (IsBackOnOwner(e))
        return;
    StartClosing();
}

void IModulationEditor::timerCallback(int timerId)
{
    if (timerId == kOpenTimer)
    {
        // These timers repeat until stopped, so stopping first makes each one fire once per start.
        stopTimer(kOpenTimer);
        if (mOwner != nullptr && (mOwner->IsHovered() || mEditorHovered))
            Refresh();
    }
    else if (timerId == kCloseTimer)
    {
        stopTimer(kCloseTimer);
        if ((mOwner == nullptr || !mOwner->IsHovered()) && !mEditorHovered && isVisible())
            Hide();
    }
}

bool IModulationEditor::TryRegisterSignal(const std::string& name)
{
    if (name == "OwnerChanged")
    {
        // The signal exists only after someone asks for it, which is why OpenForOwner tests the
        // pointer.
        if (mOwnerChanged == nullptr)
        {
            mOwnerChanged = std::make_unique<boost::signals2::signal<void()>>();
            RegisterSignal("OwnerChanged", mOwnerChanged.get());
        }
        return true;
    }
    return OpenGLRenderedSmartComponent::TryRegisterSignal(name);
}

} // namespace Corvane::JuceCorvaneLib
