#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class UIBuilder;
class ViewComp;

/** The editor's outermost component. It links the UI builder and the root
    view, paints an error screen when the GUI could not be loaded, rebuilds
    the whole GUI on a timer and keeps the developer's list of GUI files to
    copy before a rebuild. The editor view derives from it. Message thread
    only. */
class BaseView : public SmartComponent
{
public:
    /** Source path → destination paths. */
    using CopyList = std::unordered_map<std::string, std::set<std::string>>;

    BaseView(UIBuilder* builder, ViewComp* viewComp, bool loaded);
    ~BaseView() override;

    /** Asked before each OpenGL frame. */
    virtual bool CanRender() { return true; }
    /** Rebuilds the GUI; the editor view's business. */
    virtual void Rebuild() {}

    /** Copies every listed source over its destinations. */
    void CopyXMLFiles();
    /** Rebuilds after the delay; a new call restarts it. */
    void ScheduleRebuild(int delayMs);

    void DrawBorder(juce::Graphics& g) override;
    void PropagateUpdate() override;
    bool AnswersTrue() const override;

    UIBuilder* GetBuilder() const { return mBuilder; }
    /** A rebuild's new builder; it points back to this view. */
    void SetBuilder(UIBuilder* builder);
    ViewComp* GetViewComp() const { return mViewComp; }
    void SetViewComp(ViewComp* viewComp) { mViewComp = viewComp; }
    bool IsLoaded() const { return mLoaded; }
    void SetLoaded(bool loaded) { mLoaded = loaded; }
    const std::string& GetGLVersion() const { return mGLVersion; }
    void SetGLVersion(std::string version) { mGLVersion = std::move(version); }
    const CopyList& GetCopyList() const { return mXmlFilesToCopy; }
    /** Reads "source;destination" lines; others are skipped. */
    static CopyList ReadCopyList(const std::string& path);
    /** The developer's copy list in the user data folder. */
    static std::string GetCopyListPath();

private:
    class RebuildHelper : public juce::Timer
    {
    public:
        void timerCallback() override;
        BaseView* owner = nullptr;
    };

    void RunRebuild();

    CopyList mXmlFilesToCopy;
    ViewComp* mViewComp;
    UIBuilder* mBuilder = nullptr;
    bool mLoaded;
    std::string mGLVersion;
    RebuildHelper mRebuildHelper;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
