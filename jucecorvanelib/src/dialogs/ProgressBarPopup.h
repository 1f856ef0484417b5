#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IStatusBar;

/** A progress bar ("<name> ProgressBar") with a "Cancel" button
    ("progressbar-popup"). The caller drives the bar, sets the cancel
    callback, reads the cancelled flag and shows and hides the popup.
    Message thread only. */
class ProgressBarPopup : public ZTopLevelComponent, public IMessagePopup
{
public:
    static constexpr const char* kTypeName = "ProgressBarPopup";

    explicit ProgressBarPopup(const std::string& name);

    static std::unique_ptr<ProgressBarPopup> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);

    ZTopLevelComponent& GetComponent() override { return *this; }
    const ZTopLevelComponent& GetComponent() const override { return *this; }
    void Init() override;
    std::string GetTypeName() const override { return kTypeName; }

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    IStatusBar* GetProgressBar() const { return mProgressBar; }
    void SetCancelCallback(std::function<void()> callback) { mCancelCallback = std::move(callback); }
    bool IsCancelled() const { return mCancelled; }
    void SetCancelled(bool cancelled) { mCancelled = cancelled; }

private:
    bool OnCancel();

    IStatusBar* mProgressBar = nullptr;
    std::function<void()> mCancelCallback;
    bool mCancelled = false;
};

} // namespace Corvane::JuceCorvaneLib
