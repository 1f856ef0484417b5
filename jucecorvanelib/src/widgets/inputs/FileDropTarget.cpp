// GCC 12 with the sanitizers reports the regular-expression library's
// states as "may be used uninitialized"; they are initialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/inputs/FileDropTarget.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/panels/OpenGLRenderedSmartComponent.h"

#include "basictools/exception/CException.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

// Builds the settings in one pass. A pattern comes either from a wildcard list or from a regular
// expression, and both end up as one compiled, case-insensitive expression.
FileDropTargetAttributes FileDropTargetAttributes::Read(const XmlNode& node, DeclarativeUI::SShared& context)
{
    const NodeReader r = NodeReader::For(node, context);
    FileDropTargetAttributes a;
    a.acceptFile = r.Bool("accept-file", true);
    a.acceptFolder = r.Bool("accept-folder", false);
    a.acceptMultiple = r.Bool("accept-multiple", false);
    a.useBgColour = r.Bool("use-bg-color", false);
    a.useOpenGLOverlay = r.Bool("use-opengl-overlay", false);
    const std::optional<std::string> wildcard = r.Expanded("wildcard");
    const std::optional<std::string> regex = r.Expanded("regex");
    if (wildcard && regex)
        CORVANE_THROW("filedroptarget: pattern and regex are mutually exclusive.");
    if (wildcard || regex)
    {
        const std::string expression = wildcard ? WildcardToRegex(*wildcard) : *regex;
        try
        {
            // The constructor throws on a malformed expression. The error is turned into the
            // exception type callers expect and quotes the text as written in the XML, not the
            // translated wildcard.
            a.pattern.emplace(expression, std::regex::ECMAScript | std::regex::icase);
        }
        catch (const std::regex_error& e)
        {
            CORVANE_THROW(std::string(wildcard ? "Bad wildcard" : "Bad regex") + " in filedroptarget: \"" +
                          (wildcard ? *wildcard : *regex) + "\" : " + e.what());
        }
        // Set only once the pattern is compiled, since Accepts dereferences the optional whenever
        // this flag is true.
        a.usePattern = true;
    }
    a.dragColour = r.Colour("fg-color-drag").value_or(juce::Colour(0x00000000u));
    a.dragText = r.Text("drag-text");
    return a;
}

// Translates character by character: "*.wav;*.aif" becomes ".*\.wav|.*\.aif". The result is meant
// for a match of the whole path, so a wildcard without a leading "*" does not find a file by its
// bare name.
std::string FileDropTargetAttributes::WildcardToRegex(const std::string& wildcard)
{
    std::string expression;
    for (const char c : wildcard)
    {
        switch (c)
        {
        case ';':
            expression += '|';
            break;
        case '*':
            expression += ".*";
            break;
        case '?':
            expression += '.';
            break;
        // These characters have a meaning in regular expressions or may delimit them, so they are
        // escaped to stand for themselves.
        case '\\':
        case '^':
        case '.':
        case '$':
        case '(':
        case ')':
        case '[':
        case ']':
        case '+':
        case '/':
        case '{':
        case '}':
        case '|':
            expression += '\\';
            expression += c;
            break;
        default:
            expression += c;
        }
    }
    return expression;
}

FileDropTarget::FileDropTarget(const std::string& name, FileDropTargetAttributes attributes)
    : SmartComponentOver(name), FileDropTargetAttributes(std::move(attributes))
{
    RegisterSignal("FileDropped", &mFileDropped);
    RegisterSignal("FileDroppedCoords", &mFileDroppedCoords);
    RegisterSignal("FileDroppedVoid", &mFileDroppedVoid);
    RegisterSignal("MultipleFilesDropped", &mMultipleFilesDropped);
}

std::unique_ptr<FileDropTarget> FileDropTarget::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<FileDropTarget>(name, FileDropTargetAttributes::Read(node, builder.GetContext()));
}

// Records the resting look once the element is loaded, so that fileDragExit can restore it. In
// overlay mode it also builds a hidden copy of this component that carries the drag look.
void FileDropTarget::UpdateAfterChildrenLoading()
{
    FilledDrawable& part = useBgColour ? GetBackground() : GetForeground();
    mSavedColour = part.GetInheritedColour();
    // Tells a colour set on this part from one it inherits; restoring an inherited colour as its
    // own would cut it off from later changes of its source.
    mSavedOwnColour = part.HasOwnColour();
    mSavedText = GetText();
    if (!useOpenGLOverlay)
        return;
    auto overlay = std::make_unique<OpenGLRenderedSmartComponent>(getName().toStdString() + "_OpenGLOverlay");
    // Copied first, so that the drag colour and drag text set below replace the copied values.
    overlay->CopyFrom(*this);
    if (useBgColour)
        overlay->SetBackgroundColour(dragColour);
    else
        overlay->GetForeground().SetColour(dragColour);
    overlay->SetText(dragText);
    // The plain pointer is kept before release() hands ownership to the named children.
    mOverlay = overlay.get();
    addAndMakeVisible(*mOverlay);
    AddNamedChild(overlay.release());
    // Stays hidden until fileDragEnter shows it.
    mOverlay->Hide();
}

bool FileDropTarget::Accepts(const std::string& path) const
{
    namespace fs = std::filesystem;
    // The overload with an error code does not throw. A path that cannot be read yields a status
    // that is neither file nor folder and is refused below.
    std::error_code error;
    // Links are followed: a broken one has no kind and is refused.
    const fs::file_status status = fs::status(fs::u8path(path), error);
    const bool file = fs::is_regular_file(status);
    const bool folder = fs::is_directory(status);
    if (!file && !folder)
        return false;
    // When files and folders are both accepted, neither of these two tests applies.
    if (acceptFile && !acceptFolder && !file)
        return false;
    if (acceptFolder && !acceptFile && !folder)
        return false;
    // Folders skip the pattern, so "*.wav" with folders accepted still lets in a folder of any
    // name.
    if (usePattern && file && !std::regex_match(path, *pattern))
        return false;
    return true;
}

// The drag is judged as a whole: one refused path refuses all of them. The cheap tests on
// modality, kind and count run before the file system is asked about each path.
bool FileDropTarget::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (isCurrentlyBlockedByAnotherModalComponent() || (!acceptFile && !acceptFolder))
        return false;
    if (files.size() > 1 && !acceptMultiple)
        return false;
    for (const juce::String& file : files)
        if (!Accepts(file.toStdString()))
            return false;
    return true;
}

// Sets or clears the colour of the same part whose state was saved; no colour means inherit again.
void FileDropTarget::SetDragLook(std::optional<juce::Colour> colour, const std::string& text)
{
    FilledDrawable& part = useBgColour ? GetBackground() : GetForeground();
    if (colour)
        part.SetColour(*colour);
    else
        part.ClearColour();
    SetText(text);
    Repaint();
}

void FileDropTarget::fileDragEnter(const juce::StringArray&, int, int)
{
    // In overlay mode this component's own colour and text stay untouched; only the overlay's
    // visibility changes.
    if (useOpenGLOverlay)
    {
        if (mOverlay != nullptr)
            mOverlay->Show();
        return;
    }
    SetDragLook(dragColour, dragText);
}

void FileDropTarget::fileDragExit(const juce::StringArray&)
{
    if (useOpenGLOverlay)
    {
        if (mOverlay != nullptr)
            mOverlay->Hide();
        return;
    }
    // An inherited colour is inherited again.
    SetDragLook(mSavedOwnColour ? std::optional<juce::Colour>(mSavedColour) : std::nullopt, mSavedText);
}

// Announces each path twice, without and with coordinates, then sends one signal without arguments
// and one with all paths joined, as in "/a/x.wav;/a/y.wav".
void FileDropTarget::filesDropped(const juce::StringArray& files, int x, int y)
{
    // The drop ends the hover, so the resting look is restored before listeners run.
    fileDragExit(files);
    // Any listener may delete this component, so the pointer is tested after each signal that is
    // followed by more work.
    juce::Component::SafePointer<juce::Component> self(this);
    std::string all;
    for (const juce::String& file : files)
    {
        const std::string path = file.toStdString();
        mFileDropped(path);
        if (self == nullptr)
            return;
        mFileDroppedCoords(path, x, y);
        if (self == nullptr)
            return;
        // The separator goes only between paths, so the list has no trailing semicolon.
        all += (all.empty() ? "" : ";") + path;
    }
    mFileDroppedVoid();
    if (self == nullptr)
        return;
    mMultipleFilesDropped(all);
}

} // namespace Corvane::JuceCorvaneLib
