/*
 * Gives a filter view of banks its right-click menu and carries out the chosen item.
 * onSmartComponentClicked turns the click into a bank name, BuildMenu decides which items that
 * bank gets, and OnMenuChosen passes the answer on to a popup, the toolbar, the file chooser or
 * SetBankImage. Deleting and renaming happen only from a popup's callback, through
 * ConfirmDeleteBank and RenameBankFromPopup. Callbacks that touch this test a SafePointer first,
 * because the view can be deleted while a menu, popup or chooser is open. SetPopupsBuilder has to
 * be called before InitAfterAllGUILoaded, which looks the popups up.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/BankImageChooser.h"
#include "jucecorvanelib/src/PresetBrowser/BankImageFile.h"
#include "jucecorvanelib/src/PresetBrowser/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfo.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledAttributes.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledController.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/PopupsHelper.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A bank filter view (over SmartFilledComponent or SmartFilledWithImage)
    whose right click opens the bank's menu: delete with confirmation,
    rename through the browser's checks, export, import a square image,
    delete the image. Menus and the chooser are asynchronous; their answers
    are dropped when the view is gone. GUI thread only. */
template <typename Base>
class ISmartFilledBank : public Base, public PopupsHelper
{
public:
    enum MenuItem : int
    {
        // Ids start at 1 because JUCE answers 0 for a dismissed menu; an item numbered 0 could not
        // be told from that.
        kDeleteBank = 1,
        kRenameBank = 2,
        kExportBank = 3,
        kImportImage = 4,
        kDeleteImage = 5
    };
    // Handed to the rename popup as the characters it accepts. Slash, backslash and colon are not
    // among them, nor are accented letters.
    static constexpr const char* kRenameCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
    static constexpr std::size_t kRenameLength = 24;

    ISmartFilledBank(const std::string& name, const SmartFilledAttributes& attributes) : Base(name, attributes)
    {
        MakeIcon(mDeleteIcon, "\xee\xa8\x8a");      // U+EA0A
        MakeIcon(mRenameIcon, "\xee\xa7\xbe");      // U+E9FE
        MakeIcon(mExportIcon, "\xee\xa8\x9a");      // U+EA1A
        MakeIcon(mImportImageIcon, "\xee\xa8\x9b"); // U+EA1B
    }

    /** The builder that finds the shared popups once the GUI is built. */
    void SetPopupsBuilder(DeclarativeUI::UIBuilder* builder) { mPopupsBuilder = builder; }

    void InitAfterAllGUILoaded() override
    {
        // Without a builder the popups are not looked up here, which is why the methods that show
        // one test its pointer first. A second call skips the lookup too, as the pointer is
        // cleared below.
        if (mPopupsBuilder != nullptr)
            PopupsHelper::Init(*mPopupsBuilder);
        mPopupsBuilder = nullptr; // the builder is not kept beyond the build
        Base::InitAfterAllGUILoaded();
    }

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override
    {
        // isPopupMenu also covers a control-click on macOS. Such a click ends in this method: Base
        // does not see it, so it cannot change the filter's selection as well.
        if (!e.mods.isPopupMenu())
        {
            Base::onSmartComponentClicked(component, e);
            return;
        }
        // The click may come from a part of the view that is not a bank button; that one has no
        // bank to act on and opens nothing.
        auto* item = dynamic_cast<EditableButton*>(component);
        if (item == nullptr)
            return;
        const std::string bank = item->GetText();
        if (IsReservedBankName(bank))
            return;
        juce::PopupMenu menu = BuildMenu(bank);
        // The menu answers after this method has returned, so the lambda keeps its own copies of
        // both names instead of reaching back to the button, which may be gone by then.
        juce::Component::SafePointer<juce::Component> self(this);
        const std::string itemName = item->getName().toStdString();
        MenuRunner::Show(menu,
                         juce::PopupMenu::Options().withTargetComponent(item).withMinimumWidth(item->getWidth()),
                         [this, self, bank, itemName](int chosen) {
                             if (self != nullptr)
                                 OnMenuChosen(chosen, bank, itemName);
                         });
    }

    /** The menu of a bank, as it is shown. */
    juce::PopupMenu BuildMenu(const std::string& bank)
    {
        juce::PopupMenu menu;
        menu.addItem(kDeleteBank, juce::String::fromUTF8(("Delete bank " + bank).c_str()), true, false,
                     mDeleteIcon.createCopy());
        // GetBrowser belongs to a base that depends on the template parameter, so this-> is needed
        // for the compiler to look it up there. The same holds for mImageCache and mController.
        PresetBrowserController* browser = this->GetBrowser();
        if (browser == nullptr)
            return menu;
        // Deleting is offered for whatever bank was clicked, the rest only for banks in this list.
        // A bank outside it gets one item; a listed bank gets four, or five when its image file
        // exists.
        const std::vector<std::string> userBanks = browser->GetBankNames(1);
        if (std::find(userBanks.begin(), userBanks.end(), bank) == userBanks.end())
            return menu;
        // The menu takes ownership of the drawable it is given, so it gets a copy and the member
        // stays usable for the next menu.
        menu.addItem(kRenameBank, juce::String::fromUTF8(("Rename bank " + bank).c_str()), true, false,
                     mRenameIcon.createCopy());
        menu.addItem(kExportBank, juce::String::fromUTF8(("Export bank " + bank).c_str()), true, false,
                     mExportIcon.createCopy());
        menu.addItem(kImportImage, "Import image", true, false, mImportImageIcon.createCopy());
        if (juce::File(juce::String::fromUTF8(browser->GetBankImagePath(bank).c_str())).existsAsFile())
            menu.addItem(kDeleteImage, "Delete image", true, false, mDeleteIcon.createCopy());
        return menu;
    }

    /** Runs the chosen menu item (0: dismissed). */
    void OnMenuChosen(int chosen, const std::string& bank, const std::string& itemName)
    {
        switch (chosen)
        {
        case kDeleteBank:
            CLOG("gui", CLog::kInfo, "Right-Click - Delete ", itemName);
            AskDeleteBank(bank);
            break;
        case kRenameBank:
            AskRenameBank(bank);
            break;
        case kExportBank:
            CLOG("gui", CLog::kInfo, "Right-Click - Export ", itemName);
            // Both the browser and its toolbar can be null; the export is then skipped after the
            // log line.
            if (PresetBrowserController* browser = this->GetBrowser(); browser != nullptr && browser->GetToolbar())
                browser->GetToolbar()->ExportBank(bank);
            break;
        case kImportImage:
            CLOG("gui", CLog::kInfo, "Right-Click - Import Pack Image ", itemName);
            ImportImage(bank);
            break;
        case kDeleteImage:
            if (PresetBrowserController* browser = this->GetBrowser())
                SetBankImage(bank, browser->GetBankImagePath(bank), {});
            break;
        default:
            break;
        }
    }

    /** Writes or deletes the bank's image, then refreshes the views. */
    void SetBankImage(const std::string& bank, const std::string& path, const juce::Image& image)
    {
        std::string error;
        if (!StoreBankImage(path, image, error))
        {
            // The validity of the image tells which of the two was tried, and so which message
            // fits the failure.
            if (image.isValid())
                LogBankImageError(path, error);
            else
                CLOG("preset", CLog::kError, "could not delete bank image : ", path, ". error : ", error);
        }
        // The old picture may still sit in several caches under the same path or bank name. They
        // are emptied before the views refresh, otherwise a refresh could bring the old picture
        // back. This also runs after a failed store.
        CorvaneImageManager::GetInstance().ClearCacheForPath(path);
        juce::ImageCache::releaseUnusedImages();
        this->mImageCache.erase(bank);
        // The hover picture has an entry of its own: for a bank "Pads" both "Pads" and
        // "Pads_hover" have to go.
        this->mImageCache.erase(bank + "_hover");
        if (image.isValid())
            OnBankImageChanged(path);
        else if (this->mController != nullptr)
            this->mController->RefreshViews();
    }

    // Takes the bank from mPendingDeleteBank, set by AskDeleteBank, not from an argument. The
    // result is the popup button's answer: false only when there is no browser.
    bool ConfirmDeleteBank()
    {
        PresetBrowserController* browser = this->GetBrowser();
        if (browser == nullptr)
            return false;
        browser->DeleteBank(mPendingDeleteBank);
        return true;
    }

    // Returns true both for a rename and for a refused one, since the user has then been told the
    // reason; false means only that there was no browser to ask.
    bool RenameBankFromPopup(const std::string& oldName, const std::string& newName)
    {
        PresetBrowserController* browser = this->GetBrowser();
        if (browser == nullptr)
            return false;
        // Source and target get the same instrument key, that of the current preset, so the check
        // compares two banks that differ in name alone.
        const std::string instrument = std::to_string(browser->GetCurrentPresetId().instrumentType);
        PresetInfo target;
        target.packName = newName;
        target.instrumentKey = instrument;
        PresetInfo source;
        source.packName = oldName;
        source.instrumentKey = instrument;
        std::string reason;
        // The check refuses a bad bank name before any other rule, whatever
        // the selection of the result list.
        if (browser->CanMovePresetsToBank(target, source, reason))
            browser->RenameBank(oldName, newName);
        else
            ShowOperationCanceled("Operation canceled", reason);
        return true;
    }

    void ShowOperationCanceled(const std::string& title, const std::string& message)
    {
        if (mMessagePopup == nullptr)
            return;
        mMessagePopup->SetKind(IMessagePopup::kInfo);
        mMessagePopup->SetTitleText(title);
        // The qualified name picks IMessagePopup's own ShowMessage, whatever the popup's class
        // declares under that name. Show comes last, once kind, texts and button are set.
        mMessagePopup->IMessagePopup::ShowMessage(message);
        mMessagePopup->SetButton(0, "Ok", [] { return true; });
        mMessagePopup->Show();
    }

    void LogBankImageError(const std::string& path, const std::string& error)
    {
        CLOG("preset", CLog::kError, "could not find bank image for : ", path, ". error : ", error);
    }

    /** After a bank image was written. */
    virtual void OnBankImageChanged(const std::string& path) = 0;

    const std::string& GetPendingDeleteBank() const { return mPendingDeleteBank; }

protected:
    void AskDeleteBank(const std::string& bank)
    {
        // The Ok callback carries no bank name; ConfirmDeleteBank reads this member, so a later
        // question replaces the bank of an earlier one.
        mPendingDeleteBank = bank;
        if (mMessagePopup == nullptr)
            return;
        juce::Component::SafePointer<juce::Component> self(this);
        mMessagePopup->SetKind(IMessagePopup::kDelete);
        mMessagePopup->IMessagePopup::ShowMessage("Are you sure you want to delete bank " + bank +
                                                  " ? This will delete any presets it contains. This process "
                                                  "cannot be undone.");
        // self is tested first and && stops there when it is null, so ConfirmDeleteBank is not
        // called on a deleted view.
        mMessagePopup->SetButton(0, "Ok", [this, self] { return self != nullptr && ConfirmDeleteBank(); });
        mMessagePopup->SetButton(1, "Cancel", [] { return true; });
        mMessagePopup->Show();
    }

    void AskRenameBank(const std::string& bank)
    {
        if (mTextInputPopup == nullptr)
            return;
        juce::Component::SafePointer<juce::Component> self(this);
        mTextInputPopup->SetTitle("Please choose a new name for this bank :");
        mTextInputPopup->SetIconText("\xee\xa7\xbe"); // U+E9FE
        mTextInputPopup->SetText(bank);
        mTextInputPopup->SetInputRestrictions(kRenameLength, kRenameCharacters);
        // The old name travels in the lambda, unlike the delete question, which goes through a
        // member. The text given to Ok is the new name.
        mTextInputPopup->SetOkCallback([this, self, bank](const std::string& text) {
            return self != nullptr && RenameBankFromPopup(bank, text);
        });
        mTextInputPopup->SetCancelCallback([] {});
        mTextInputPopup->Show();
    }

    void ImportImage(const std::string& bank)
    {
        juce::Component::SafePointer<juce::Component> self(this);
        BankImageChooser::Show("Import png Image", "*.png", [this, self, bank](const juce::File& file) {
            // An empty File means the chooser was closed without a choice. The browser is asked
            // for only after the view is known to exist.
            if (self == nullptr || file == juce::File())
                return;
            PresetBrowserController* browser = this->GetBrowser();
            if (browser == nullptr)
                return;
            const std::string path = browser->GetBankImagePath(bank);
            try
            {
                // JUCE returns an invalid image for a file it cannot decode. It must not reach
                // SetBankImage, where an invalid image means delete: a bad file would cost the
                // bank its present picture.
                const juce::Image square = CutCentredSquare(juce::ImageFileFormat::loadFrom(file));
                if (square.isValid())
                    SetBankImage(bank, path, square);
            }
            catch (const std::exception& error)
            {
                LogBankImageError(path, error.what());
            }
        });
    }

private:
    // Failing to get the font is caught here, so the constructor that calls this still completes
    // and the view works without icons.
    static void MakeIcon(juce::DrawableText& icon, const char* glyph)
    {
        icon.setText(juce::String::fromUTF8(glyph));
        icon.setJustification(juce::Justification::centred);
        try
        {
            icon.setFont(ZFont::GetInstance().GetFont("Corvane.ttf"), true);
        }
        catch (const std::exception&)
        {
            // Without the icon font the menu shows its texts alone.
        }
    }

    std::string mPendingDeleteBank;
    juce::DrawableText mDeleteIcon;
    juce::DrawableText mRenameIcon;
    juce::DrawableText mExportIcon;
    juce::DrawableText mImportImageIcon;
    // Not owned. Held only from SetPopupsBuilder until InitAfterAllGUILoaded, then null.
    DeclarativeUI::UIBuilder* mPopupsBuilder = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
