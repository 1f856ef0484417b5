/*
 * Runs the editor's outermost component from construction to teardown. The view and its builder
 * point at each other: SetBuilder makes the link and the destructor undoes it. ScheduleRebuild
 * starts a timer whose callback leads to RunRebuild, which puts the debug window away, calls the
 * virtual Rebuild and reopens the window on whichever builder is then set. While the loaded flag
 * is false, DrawBorder paints an error panel.
 */
#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace fs = std::filesystem;

BaseView::BaseView(UIBuilder* builder, ViewComp* viewComp, bool loaded)
    : SmartComponent("JUCE_BASE_VIEW"), mViewComp(viewComp), mLoaded(loaded)
{
    CLOG("gui", CLog::kNotice, "CTOR BaseView");
    SetBuilder(builder);
    // Read once per view: later edits of the file do not reach this list. An empty path opens no
    // file and gives an empty list.
    mXmlFilesToCopy = ReadCopyList(GetCopyListPath());
}

BaseView::~BaseView()
{
    // The root view must still exist here or have been set to null through SetViewComp.
    if (mViewComp != nullptr)
        mViewComp->DestroyOpenGLContext();
    CLOG("gui", CLog::kNotice, "DTOR BaseView");
    mRebuildHelper.stopTimer();
    // Clears the back pointer only if it is still ours, so a view registered with the same builder
    // since then keeps its link.
    if (mBuilder != nullptr && mBuilder->GetBaseView() == this)
        mBuilder->SetBaseView(nullptr);
}

void BaseView::SetBuilder(UIBuilder* builder)
{
    mBuilder = builder;
    if (mBuilder != nullptr)
        mBuilder->SetBaseView(this);
}

// -- Developer copy list -----------------------------------------------------------

std::string BaseView::GetCopyListPath()
{
    // Without a user data folder there is no list: never one of the working folder.
    const std::string folder = Resources::GetInstance().GetUserDataFolder();
    // The folder has to end with a separator, as none is added: "/data/" gives
    // "/data/tmp/xml_files.txt".
    return folder.empty() ? std::string() : folder + "tmp/xml_files.txt";
}

BaseView::CopyList BaseView::ReadCopyList(const std::string& path)
{
    CopyList list;
    try
    {
        std::ifstream file(fs::u8path(path));
        if (!file)
            return list;
        // Only a real read error throws and gets logged; reaching the end of the file just ends
        // the loop. Entries read before an error are kept.
        file.exceptions(std::ios::badbit);
        std::string line;
        while (std::getline(file, line))
        {
            // A file with CRLF line ends would otherwise leave the '\r' in the destination's file
            // name.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Splits at the first semicolon, so any further one belongs to the destination.
            // "a.xml;b.xml" adds "b.xml" to the set of "a.xml", and a repeated line changes
            // nothing.
            const std::size_t separator = line.find(';');
            if (separator == std::string::npos)
                continue;
            list[line.substr(0, separator)].insert(line.substr(separator + 1));
        }
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "Error while reading xml_files.txt ", e.what());
    }
    return list;
}

void BaseView::CopyXMLFiles()
{
    for (const auto& [source, destinations] : mXmlFilesToCopy)
        for (const std::string& destination : destinations)
        {
            // Copied beside the destination first: a failed copy leaves it as it was.
            const fs::path target = fs::u8path(destination);
            fs::path temporary = target;
            // Appending to the whole name keeps the temporary in the destination's folder
            // ("ui/main.xml.copying"), so the rename need not cross file systems.
            temporary += ".copying";
            std::error_code error;
            fs::copy_file(fs::u8path(source), temporary, fs::copy_options::overwrite_existing, error);
            if (!error)
                fs::rename(temporary, target, error);
            if (error)
            {
                fs::remove(temporary, error);
                CLOG("gui", CLog::kError, "Error while copying xml file ", source, " to ", destination,
                     error.message());
            }
        }
}

// -- Rebuild -----------------------------------------------------------------------

void BaseView::ScheduleRebuild(int delayMs)
{
    mRebuildHelper.owner = this;
    mRebuildHelper.startTimer(delayMs);
}

void BaseView::RebuildHelper::timerCallback()
{
    // JUCE timers repeat, so this makes it a single shot. Stopping before the rebuild also keeps
    // alive a new delay that the rebuild itself may schedule.
    stopTimer();
    if (owner != nullptr)
        owner->RunRebuild();
}

void BaseView::RunRebuild()
{
    bool debugWindowOpen = false;
    bool debugFlag = false;
    juce::Rectangle<int> debugBounds;
    if (mBuilder != nullptr)
    {
        // Bounds and flag have to be taken before the window is closed below.
        if (juce::DocumentWindow* window = mBuilder->GetDebugWindow())
        {
            debugWindowOpen = true;
            debugBounds = window->getBounds();
            debugFlag = mBuilder->GetDebugWindowFlag();
        }
        mBuilder->CloseDebugWindow();
    }
    try
    {
        Rebuild();
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, "GUI rebuild failed: ", e.what());
    }
    catch (...)
    {
        CLOG("gui", CLog::kError, "GUI rebuild failed");
    }
    // The builder is tested again because Rebuild may have replaced it through SetBuilder.
    // Exceptions were caught above, so the window comes back after a failed rebuild too.
    if (debugWindowOpen && mBuilder != nullptr)
    {
        mBuilder->OpenDebugWindow(debugFlag);
        if (juce::DocumentWindow* window = mBuilder->GetDebugWindow())
            window->setBounds(debugBounds);
        if (isShowing())
            grabKeyboardFocus();
    }
}

// -- Updates and painting -------------------------------------------------------------

void BaseView::PropagateUpdate()
{
    for (const NamedChild& child : GetNamedChildren())
        if (child.component != nullptr)
            child.component->PropagateUpdate();
    if (mBuilder == nullptr)
        return;
    // The image resolution is selected before the root view updates. Without a builder the update
    // ends after the named children, with no repaint.
    mBuilder->SelectImageResolution();
    if (mViewComp != nullptr)
        mViewComp->PropagateUpdate();
    repaint();
}

bool BaseView::AnswersTrue() const
{
    return mViewComp == nullptr || !mViewComp->IsNoRootPaint();
}

void BaseView::DrawBorder(juce::Graphics& g)
{
    if (mLoaded)
        return;
    const int w = getWidth();
    const int h = getHeight();
    g.fillAll(juce::Colours::black.withAlpha(static_cast<juce::uint8>(128)));
    // At 800 x 600 the panel is 400 x 300 at (200, 150), its title row is 75 high, and the message
    // starts at x 250, y 225 with a width of 300, which leaves 50 on either side.
    const juce::Rectangle<int> panel(w / 4, h / 4, w / 2, h / 2);
    g.setColour(juce::Colours::black);
    g.fillRect(panel);
    g.setColour(juce::Colours::white);
    g.drawRect(panel, 1);
    g.drawText("Unexpected error on gui loading", juce::Rectangle<int>(w / 4, h / 4, w / 2, h / 8),
               juce::Justification::centred);
    const std::string message = mBuilder != nullptr ? mBuilder->GetLastError() : std::string("Unkwown error");
    if (message.empty())
        return;
    juce::GlyphArrangement text;
    const float left = static_cast<float>(w / 4 + w / 16);
    text.addJustifiedText(g.getCurrentFont(), juce::String(message), left, static_cast<float>(h / 4 + h / 8),
                          static_cast<float>(w / 2 - w / 8), juce::Justification::left);
    const juce::Rectangle<int> painted = g.getClipBounds();
    if (left >= static_cast<float>(painted.getX()) && left < static_cast<float>(painted.getRight()))
        text.draw(g);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
