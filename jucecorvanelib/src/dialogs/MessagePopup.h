#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IBrowserPopups.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class TextBox;

/** The editor's plain message popup ("message-popup"): title, icon,
    message, up to three buttons and an optional details text box named
    "<name>_Message_Details". Fitted to its message, the popup shows the
    details below the message and above the buttons, at the box's own
    height and its distance from the message in the GUI file. A click on
    the darkening layer never closes it. Message thread only. */
class MessagePopup : public ZTopLevelComponent, public IMessagePopup, public IBrowserMessagePopup
{
public:
    static constexpr const char* kTypeName = "MessagePopup";

    explicit MessagePopup(const std::string& name);

    /** The "message-popup" row: darkening and centred, placed by its
        stored geometry times the parent's scale. */
    static std::unique_ptr<MessagePopup> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    ZTopLevelComponent& GetComponent() override { return *this; }
    const ZTopLevelComponent& GetComponent() const override { return *this; }
    void SetKind(int kind) override;
    void Init() override;
    std::string GetTypeName() const override { return kTypeName; }

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void Show() override { ZTopLevelComponent::Show(); }

    void SetTitle(const std::string& title) override { SetTitleText(title); }
    void ShowMessage(const std::string& text) override { IMessagePopup::ShowMessage(text); }

    /** Shows an error under the title with one "Ok" that only closes it. */
    void ShowError(const std::string& title, const std::string& text);

    TextBox* GetDetails() const { return mDetails; }
    /** Shows the text in the details box (empty: hides it) and fits the popup. */
    void ShowDetails(const std::string& text);

protected:
    int BelowMessageHeight() const override;
    void PlaceBelowMessage(int messageBottom) override;

private:
    /** The box's distance from the message and its height at the current view scale. */
    int DetailsGap() const;
    int DetailsHeight() const;

    TextBox* mDetails = nullptr;
    /** At a view scale of 1: the GUI file's values, which the current
        scale turns into pixels. */
    float mDetailsHeight = 0.0f;
    float mDetailsGap = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
