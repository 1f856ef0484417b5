#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponentOver.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <optional>
#include <regex>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** What a file drop target accepts and how it looks while a drag hovers. */
struct FileDropTargetAttributes
{
    bool acceptFile = true;
    bool acceptFolder = false;
    bool acceptMultiple = false;
    bool useBgColour = false;
    bool useOpenGLOverlay = false;
    /** Matched against a regular file's whole path, ignoring case. */
    std::optional<std::regex> pattern;
    bool usePattern = false;
    juce::Colour dragColour{0x00000000u};
    std::string dragText;

    /** Reads the element (or its predefined style). Throws CException. */
    static FileDropTargetAttributes Read(const XmlNode& node, DeclarativeUI::SShared& context);
    /** "*.wav;*.aif" as a regular expression. */
    static std::string WildcardToRegex(const std::string& wildcard);
};

/** An area ("filedroptarget") onto which files and folders are dragged
    from the system: it accepts a drag by kind, count and path pattern,
    changes its look while an accepted drag hovers (over its children) and
    announces what is dropped. Links are followed; devices, pipes, sockets
    and broken links are refused. GUI thread only. */
class FileDropTarget : public DeclarativeUI::SmartComponentOver,
                       public FileDropTargetAttributes,
                       public juce::FileDragAndDropTarget
{
public:
    FileDropTarget(const std::string& name, FileDropTargetAttributes attributes);

    static std::unique_ptr<FileDropTarget> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    DeclarativeUI::SmartComponent* GetOverlay() const { return mOverlay; }

private:
    bool Accepts(const std::string& path) const;
    void SetDragLook(std::optional<juce::Colour> colour, const std::string& text);

    juce::Colour mSavedColour;
    bool mSavedOwnColour = false;
    std::string mSavedText;
    /** Owned as a named child. */
    DeclarativeUI::SmartComponent* mOverlay = nullptr;
    boost::signals2::signal<void(const std::string&)> mFileDropped;
    boost::signals2::signal<void(const std::string&, int, int)> mFileDroppedCoords;
    boost::signals2::signal<void()> mFileDroppedVoid;
    boost::signals2::signal<void(const std::string&)> mMultipleFilesDropped;
};

} // namespace Corvane::JuceCorvaneLib
