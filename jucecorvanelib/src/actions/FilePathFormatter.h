#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The action "file-path-formatter": publishes four display forms of a file
    path (the text of a data parameter, or the text given to its slot
    "FormatFilePath"): "FilePath" with forward slashes, "FileNameWithExt",
    "FileName" (without the last extension) and "ParentFolderName". Both "\"
    and "/" separate path elements. With the existence check on, a path to
    nothing reads as empty; empty names are replaced by the element's texts.
    Message thread only; owned by the UI builder. */
class FilePathFormatter : public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::IViewControlled
{
public:
    /** Reads a "file-path-formatter" element; a bound parameter that is not a
        data throws "[FilePathFormatter] Parameter <name> is not a data.". */
    static std::unique_ptr<FilePathFormatter> Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::SShared& context);

    /** Unbound when paramId is −1: the slot "FormatFilePath" feeds it. */
    FilePathFormatter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /** Emits the four signals, always, in order. */
    void Format(const std::string& path);

    void onAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;

    void SetEmptyPathFileName(std::string text) { mEmptyPathFileName = std::move(text); }
    void SetEmptyPathParentFolderName(std::string text) { mEmptyPathParentFolderName = std::move(text); }
    void SetCheckIfPathExists(bool check) { mCheckIfPathExists = check; }

private:
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;

    void FormatParameter();

    boost::signals2::signal<void(const std::string&)> mFilePathSignal;
    boost::signals2::signal<void(const std::string&)> mFileNameWithExtSignal;
    boost::signals2::signal<void(const std::string&)> mFileNameSignal;
    boost::signals2::signal<void(const std::string&)> mParentFolderNameSignal;
    std::string mEmptyPathFileName;
    std::string mEmptyPathParentFolderName;
    bool mCheckIfPathExists = true;
    bool mBound = false;
};

} // namespace Corvane::JuceCorvaneLib
