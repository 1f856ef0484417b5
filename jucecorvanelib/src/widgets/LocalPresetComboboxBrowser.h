#pragma once

#include "jucecorvanelib/src/widgets/inputs/ComboboxView.h"
#include "jucecorvanelib/src/widgets/LocalPresetManager.h"
#include "jucecorvanelib/src/widgets/LocalPresetPopupItem.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IMessagePopup;
class ITextInputPopup;
namespace DeclarativeUI
{
class SShared;
class UIBuilder;
} // namespace DeclarativeUI

/** A drop-down over the local presets of one target of a local preset
    manager ("localpresetcombobrowser"): its menu lists the factory presets,
    then the user presets under their folder headers (each with a delete
    glyph), then optional Save, Save As and custom entries; a choice loads,
    saves, asks to delete or signals. The manager links itself to the
    browser and reports the target's name changes. Menus are asynchronous:
    an answer reaches the browser only while it lives. GUI thread only. */
class LocalPresetComboboxBrowser : public ComboboxView, public LocalPresetManager::GuiHandler
{
public:
    static constexpr std::size_t kMaxNameLength = 256;
    static constexpr const char* kNameCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
    static constexpr juce::juce_wchar kSaveAsGlyph = 0xEA1C;
    static constexpr const char* kGlobalName = "Global";

    LocalPresetComboboxBrowser(const std::string& name, DeclarativeUI::SShared& shared);
    ~LocalPresetComboboxBrowser() override;

    /** The creator of "localpresetcombobrowser". Throws CException. */
    static std::unique_ptr<LocalPresetComboboxBrowser> Create(XmlNode& node, const std::string& name,
                                                              DeclarativeUI::UIBuilder& builder);
    /** Reads the browser's own attributes (node first, then its style). */
    void ReadAttributes(const XmlNode& node, DeclarativeUI::SShared& context);

    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    bool TryRegisterSignal(const std::string& name) override;
    void OnPresetNameChanged(std::uint64_t target, const std::string& name) override;

    /** The menu as it would open now: item id − 1 is a preset's combined
        index; Save, Save As and the custom item follow the N presets as
        N + 1, N + 2 and N + 3. Drops a selection whose name went stale. */
    juce::PopupMenu BuildMenu(const LocalPresetPopupItem::Look& look,
                              const std::shared_ptr<LocalPresetPopupItem::MenuRecord>& record);
    /** Acts on an answer of a menu built over `total` presets (0: dismissed). */
    void HandleMenuResult(int result, bool deleteRequested, int total);
    /** Loads the preset of that combined index into the target. */
    bool LoadPreset(int index);
    /** Saves the target under the name; false when the manager refused. */
    bool Save(const std::string& name, bool refuseExisting);
    void Refresh(bool keepName = false);

    int GetSelectedIndex() const { return mSelectedIndex; }
    const std::string& GetCurrentPresetName() const { return mCurrentPresetName; }
    int GetTargetId() const { return mTargetId; }
    bool IsUsingGlobal() const { return mUseGlobal; }

protected:
    void PaintOverlay(juce::Graphics&) override {}
    void SetTargetId(int target) { mTargetId = target; }

private:
    LocalPresetPopupItem::Look MenuLook();
    std::uint64_t FactoryCount() const;
    /** The combined index of the first user preset of that name, −1 without. */
    int UserIndexOf(const std::string& name) const;
    void SetSelectedFromName(const std::string& name);
    void ShowError();
    void AskDelete(int index);
    void AskSaveAs();

    DeclarativeUI::SShared* mShared;
    std::string mCurrentPresetName;
    int mSelectedIndex = -1;
    juce::Colour mTextColour{kUnsetColourArgb};
    juce::Colour mHoverColour{kUnsetColourArgb};
    std::string mHeader;
    bool mShowPresetName = false;
    bool mShowSave = false;
    std::string mNoneText = "None";
    std::string mCustomItem;
    bool mUseGlobal = false;
    int mTargetId = 0;
    ITextInputPopup* mSavePopup = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    int mPendingDeleteIndex = -1;
    std::unique_ptr<boost::signals2::signal<void()>> mCustomItemClicked;
    std::unique_ptr<boost::signals2::signal<void(int)>> mGlobalPresetClicked;
};

} // namespace Corvane::JuceCorvaneLib
