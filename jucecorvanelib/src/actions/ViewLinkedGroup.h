#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
}

/** The action "view_linked_group": parameters put into run-time groups
    ("ChangeGroupValue" (index, group), group 0 unlinked) follow the one
    edited, taking its value ("copy") or moving by the same amount
    ("offset", each member keeping a reference value that may leave 0..1).
    "SuspendLinks" (on) and a held modifier key ("suspend-link") bypass the
    link. Message thread only. */
class ViewLinkedGroup : public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::Slots
{
public:
    enum Mode
    {
        kCopy,
        kOffset
    };
    enum Bypass
    {
        kNoBypass,
        kAlt,
        kCtrlCmd,
        kShift
    };
    using ModifierSource = std::function<juce::ModifierKeys()>;

    static std::unique_ptr<ViewLinkedGroup> Create(XmlNode& node, const std::string& title,
                                                   DeclarativeUI::SShared& context);

    ViewLinkedGroup(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& paramIds);

    /** Offset mode takes every parameter's value as its reference. */
    void SetMode(Mode mode);
    void SetBypass(Bypass bypass) { mBypass = bypass; }
    /** The keys held now; the real-time keys of the toolkit by default. */
    void SetModifierSource(ModifierSource source) { mModifiers = std::move(source); }

    void UpdateViewFromModel(int paramId) override;

private:
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using DeclarativeUI::Slots::TryRegisterSlot;

    struct Member
    {
        int paramId;
        int group;
        float reference;
    };

    bool IsBypassed() const;
    void Link(int paramId);

    Mode mMode = kCopy;
    std::vector<Member> mMembers;
    Bypass mBypass = kNoBypass;
    bool mSuspended = false;
    bool mBusy = false;
    ModifierSource mModifiers = [] { return juce::ModifierKeys::getCurrentModifiersRealtime(); };
};

} // namespace Corvane::JuceCorvaneLib
