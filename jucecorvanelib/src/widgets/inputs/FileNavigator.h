#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** Picks a file, several files or a folder with the system's file dialog
    ("file_navigator") and announces the choice through signals. A bound
    data parameter keeps the folder where the next dialog opens. Opened by
    its slots or by a click on its selector component.

    The dialogs are asynchronous (the host's run loop drives the message
    thread): each operation opens one and returns; the choice is applied
    when the dialog answers, and nothing happens when the navigator is gone
    by then. GUI thread only. */
class FileNavigator : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    enum class Mode
    {
        kFile,
        kMultipleFiles,
        kFolder,
        /** A file to write, with a warning before overwriting one. */
        kSave
    };

    /** What a dialog is asked to show. */
    struct Request
    {
        Mode mode = Mode::kFile;
        std::string title;
        juce::File initialLocation;
        std::string patterns;
    };
    using Answer = std::function<void(const juce::Array<juce::File>& chosen)>;
    /** Shows a dialog and answers with the chosen items (none: cancelled).
        Tests replace the toolkit's dialog; an empty chooser restores it. */
    using Chooser = std::function<void(const Request& request, Answer answer)>;
    static void SetChooser(Chooser chooser);
    /** Shows a dialog through the chooser set, else through the toolkit's
        dialog, which `dialog` keeps alive until it answers. */
    static void ShowChooser(const Request& request, Answer answer, std::unique_ptr<juce::FileChooser>& dialog);

    /** Every stored folder path fits in this many bytes. */
    static constexpr std::size_t kPathBytes = 256;

    FileNavigator(const std::string& name, const std::string& wildcard,
                  DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);
    ~FileNavigator() override;

    /** The creator behind "file_navigator". Throws CException. */
    static std::unique_ptr<FileNavigator> Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder);

    /** Each opens its dialog; false when one is already open. */
    virtual bool OpenFileBrowser(bool notify);
    virtual bool OpenMultiFileBrowser(bool notify);
    virtual bool OpenFolderBrowser(bool notify);

    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    bool TryRegisterSlot(const std::string& name) override;

    const juce::File& GetDefaultPath() const { return mDefaultPath; }
    const juce::File& GetLastPath() const { return mLastPath; }
    const std::string& GetSelectedPath() const { return mSelectedPath; }
    const std::string& GetWildcard() const { return mWildcard; }

private:
    bool Open(Mode mode, bool notify);
    void ApplyChoice(Mode mode, bool notify, const juce::Array<juce::File>& chosen);
    void StoreFolder(const juce::File& item);
    std::string Patterns() const;

    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mSelector;
    std::string mSelectorName;
    std::string mFileTitle = "Please select a file to load...";
    std::string mMultiFileTitle = "Please select one or multiple files to load...";
    std::string mFolderTitle = "Please select a folder to load...";
    juce::File mDefaultPath;
    juce::File mLastPath;
    std::string mWildcard;
    std::string mSelectedPath;
    bool mUseDefaultPath = false;
    DeclarativeUI::SShared* mContext = nullptr;
    std::unique_ptr<juce::FileChooser> mDialog;
    bool mDialogOpen = false;
    boost::signals2::signal<void(const std::string&)> mFileChanged;
    boost::signals2::signal<void(const std::string&)> mMultiFileChanged;
    boost::signals2::signal<void(const std::string&)> mFolderChanged;
    boost::signals2::signal<void()> mFileChangedVoid;
};

} // namespace Corvane::JuceCorvaneLib
