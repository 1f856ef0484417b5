// The welcome and update tours offered once when the editor opens.
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalSlotEntry.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include "basictools/log/CLog.h"

#include <boost/any.hpp>

#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kTourStartPreference = "StartTutoOnLaunch";
constexpr const char* kNewsPreference = "StartNewsTuto";
constexpr const char* kTourPopupName = "First Start MessagePopup";
constexpr int kNewsOffered = 3;
constexpr const char* kTourIconGlyph = "\xEE\xA4\x80"; // U+E900

float Preference(IPresetManager& presets, const char* name)
{
    float value = 0.0f;
    return presets.GetPreferenceValue(name, value, 0) ? value : 0.0f;
}
} // namespace

TutorialAction::Tour TutorialAction::DueTour() const
{
    // Offered once: where the mark that it was cannot be kept (no data
    // folder), a tour would come back at every start.
    if (mPresetManager == nullptr || !mPresetManager->KeepsPreferences())
        return Tour::kNone;
    const bool newsDue =
        !mNewsTutoName.empty() && static_cast<int>(Preference(*mPresetManager, kNewsPreference)) != kNewsOffered;
    // A plug-in reopened with a host project is not greeted again.
    const bool welcomeDue = Preference(*mPresetManager, kTourStartPreference) > 0.0f &&
                            !mPresetManager->GetCurrentPresetId().restoredFromHostState;
    if (welcomeDue)
        return Tour::kWelcome;
    return newsDue ? Tour::kUpdate : Tour::kNone;
}

void TutorialAction::OfferTour()
{
    const Tour tour = DueTour();
    if (tour == Tour::kNone || mContext == nullptr)
        return;

    const auto found = mContext->components.find(kTourPopupName);
    auto* popup = found != mContext->components.end() ? dynamic_cast<MessagePopup*>(found->second) : nullptr;
    if (popup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kTourPopupName + " not found");

    popup->SetKind(IMessagePopup::kInfo);
    if (tour == Tour::kWelcome)
    {
        popup->SetTitleText("Welcome");
        popup->ShowMessage("Hello! Thank you for installing this Corvane plugin. \n Would you like to take a quick "
                           "tour of some of its features?");
    }
    else
    {
        popup->SetTitleText("Thank You For Updating!");
        popup->ShowMessage("Hello! This update brings exciting new features and improvements to enhance your "
                           "musical adventures. \n Would you like a quick tour of the latest features? ");
    }
    popup->SetIconText(kTourIconGlyph);
    popup->SetButton(0, "Yes", [this, tour] { return AcceptTour(tour == Tour::kUpdate); });
    popup->SetButton(1, "No", [] { return true; });

    DeclarativeUI::SmartComponent* parent = nullptr;
    for (juce::Component* up = popup->getParentComponent(); up != nullptr && parent == nullptr;
         up = up->getParentComponent())
        parent = dynamic_cast<DeclarativeUI::SmartComponent*>(up);
    if (parent == nullptr)
        return; // the offer stays pending for the next opening

    mPresetManager->SetPreferenceValue(kTourStartPreference, 0.0f, true, 0);
    mPresetManager->SetPreferenceValue(kNewsPreference, static_cast<float>(kNewsOffered), true, 0);

    popup->Show();
    const int x = (parent->getWidth() - popup->getWidth()) / 2;
    const int y = (parent->getHeight() - popup->getHeight()) / 2;
    popup->setTopLeftPosition(x, y);
    parent->UpdateChildRelativeBounds(popup, x, y, popup->getWidth(), popup->getHeight());
}

bool TutorialAction::AcceptTour(bool update)
{
    DeclarativeUI::Signals* toolbar = mContext != nullptr ? mContext->FindConnectorSource("ToolbarPreset") : nullptr;
    DeclarativeUI::SignalSlotEntry entry;
    if (toolbar == nullptr || !toolbar->GetSignal("TutoClicked", entry) || entry.type != DeclarativeUI::e_void_void)
        return true;
    // Opens the tutorial list as the toolbar's own tutorial button does.
    if (auto* const* clicked = boost::any_cast<boost::signals2::signal<void()>*>(&entry.holder);
        clicked != nullptr && *clicked != nullptr)
        (**clicked)();

    if (update)
    {
        const int id = GetTutoIdFromName(mNewsTutoName);
        if (id != -1 && id != mCurrentTutoIndex)
        {
            CloseTuto();
            LoadTuto(id);
        }
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
