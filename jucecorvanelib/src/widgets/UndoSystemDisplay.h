#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Undo/IUndoSystem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class Button;
class IUndoSystemGetter;
namespace DeclarativeUI
{
class UIBuilder;
}

/** The Undo and Redo buttons of the plug-in's history ("undosystemdisplay"):
    a group around its children "Undo", "Redo" and "ShowHistory" that enables
    Undo and Redo only when there is a step to take and names the step in
    their tooltips. GUI thread only. */
class UndoSystemDisplay : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public IUndoSystem::Listener
{
public:
    static constexpr std::int64_t kDefaultTooltipMaxLength = 150;

    UndoSystemDisplay(const std::string& name, IUndoSystemGetter* getter, std::int64_t tooltipMaxLength);
    ~UndoSystemDisplay() override;

    /** The creator of "undosystemdisplay". Throws CException. */
    static std::unique_ptr<UndoSystemDisplay> Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder);

    /** The text as a tooltip of at most the maximum length: its first bytes
        (never half a character) followed by "...". */
    std::string LimitTooltip(const std::string& text) const;
    /** Enablement and tooltips from the history. */
    void Refresh();

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void OnUndoSystemChanged() override;

private:
    IUndoSystem* History() const;

    IUndoSystemGetter* mGetter;
    Button* mUndo = nullptr;
    Button* mRedo = nullptr;
    Button* mShowHistory = nullptr;
    std::int64_t mMaxLength;
    std::uint64_t mKeptLength;
    bool mRegistered = false;
};

} // namespace Corvane::JuceCorvaneLib
