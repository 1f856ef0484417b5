// The tutorial editor's construction, the loading of a tutorial into steps,
// and the steps' selection, addition and removal.
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/ISpellChecker.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/debug/SpellCheck/SpellCheckText.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/xml/XmlFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
// Reads the bytes unchanged, without newline translation. A file that cannot be opened gives an
// empty string, not an exception.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TutoEditorController::TutoEditorController(IPresetManager* presetManager, TutorialAction* tutorialAction,
                                           TutoZoneSelection* zoneOverlay, DeclarativeUI::UIBuilder* builder,
                                           bool skinMode, const std::string& systemDictionaryFolder)
    : ISmartComponentListener("Tuto Editor Listener"),
      SmartComponent("Tuto Editor"),
      mPresetManager(presetManager),
      mDocument(std::make_unique<XmlDocument>()),
      mTutoAction(tutorialAction),
      mZoneOverlay(zoneOverlay),
      mBuilder(builder),
      mSkinMode(skinMode)
{
    mTutoPresetSubPath = "/" + GetInstrumentFullName(kProductInstrumentType, true) + "/Tutorials";
    std::string root = GetPresetsFolder();
    // "/a/b//" becomes "/a/b", so the sub path's own leading slash is the only separator. A root
    // of "/" becomes empty and leaves mTutoPresetFolder empty.
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    // No presets root, no folder: never one at the file system's root.
    if (!root.empty())
        mTutoPresetFolder = root + mTutoPresetSubPath;
    mSpellChecker = MakeEnglishSpellChecker(Resources::GetInstance(), systemDictionaryFolder);
}

TutoEditorController::~TutoEditorController()
{
    // The components are not owned and can outlive the editor, so their highlights are switched
    // off here. A slot without a component is tolerated by SetHighlight.
    for (DeclarativeUI::SmartComponent* component : mHighlighted)
        SetHighlight(component, false);
    for (auto& [slot, record] : mSlots)
        SetHighlight(record.component, false);
    mSlots.clear();
    if (mZoneOverlay != nullptr)
        mZoneOverlay->setVisible(false);
}

void TutoEditorController::InitAfterAllGUILoaded()
{
    if (mBuilder == nullptr)
        return;
    mRootComponent = mBuilder->GetRootComponent();
    mTopToolbar = mBuilder->FindComponent("Toolbar_Container");
    mMainViewport = mBuilder->FindComponent("Main Viewport");
    mBottomToolbar = mBuilder->FindComponent("Toolbar_bottom_BG");
}

void TutoEditorController::LoadTutoFromName(const std::string& name)
{
    if (mTutoAction == nullptr)
    {
        CLOG("gui", CLog::kError, "[LoadTutoFromName] mTutoAction is null");
        return;
    }
    // The id is cut to 8 bits, so -1 becomes 255, the value of kNoTutorial. An id beyond the list
    // opens the first tutorial instead, and LoadTutoFromPath then sets the id again from the path.
    mCurrentTutoId = static_cast<std::uint8_t>(mTutoAction->GetTutoIdFromName(name));
    const std::vector<Tutorial>& tutorials = mTutoAction->GetTutorials();
    if (mCurrentTutoId < tutorials.size())
        LoadTutoFromPath(tutorials[mCurrentTutoId].path);
    else if (!tutorials.empty())
        LoadTutoFromPath(tutorials.front().path);
}

void TutoEditorController::LoadTutoFromPath(const std::string& path)
{
    mTutoPath = path;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return;
    // The steps and mRoot point at nodes of the old document, and mCurrentStep at one of the
    // steps, so they are dropped before the document is replaced.
    mSteps.clear();
    mCurrentStep = nullptr;
    mRoot = nullptr;
    mDocument = std::make_unique<XmlDocument>();
    // Comments are kept so that a save writes them back.
    try
    {
        mDocument->Parse(ReadText(path), XmlParseMode::kKeepComments, path);
        mRoot = mDocument->RootNode();
    }
    catch (const std::exception& e)
    {
        // After a parse error mRoot stays null and the tutorial still opens, with no steps;
        // AddStep then creates a root.
        CLOG("gui", CLog::kError, "[LoadTutoFromPath] ", e.what());
    }
    mCurrentTutoId = kNoTutorial;
    if (mTutoAction != nullptr)
    {
        const std::vector<Tutorial>& tutorials = mTutoAction->GetTutorials();
        // The search stops before index 255, which would read as kNoTutorial in the 8-bit id.
        for (std::size_t i = 0; i < tutorials.size() && i < kNoTutorial; ++i)
            if (tutorials[i].path == path)
            {
                mCurrentTutoId = static_cast<std::uint8_t>(i);
                break;
            }
    }
    if (mRoot != nullptr)
        for (XmlNode* screen = mRoot->first_node("screen"); screen != nullptr; screen = screen->next_sibling("screen"))
        {
            try
            {
                // A screen whose constructor throws is logged and skipped: it gets no step, but
                // its element stays in the document. The index is the count of steps read so far,
                // so skipped screens leave no gap.
                mSteps.push_back(std::make_unique<StepController>(static_cast<std::int32_t>(mSteps.size()), screen,
                                                                  mZoneOverlay));
            }
            catch (const std::exception& e)
            {
                CLOG("gui", CLog::kError, "[LoadTutoFromPath] Failed to load tutorial", path, " : ", e.what());
            }
        }
    Renumber();
    mTutoOpen = true;
    mCurrentStep = mSteps.empty() ? nullptr : mSteps.front().get();
    ShowCurrentZones();
    RefreshStepComponents();
    Notify();
}

void TutoEditorController::SelectStep(std::int32_t index)
{
    const auto found = std::find_if(mSteps.begin(), mSteps.end(), [index](const auto& s) { return s->index == index; });
    if (found == mSteps.end())
        return;
    // Must come before mCurrentStep changes: the overlay holds the working copy of the zones, and
    // ShowCurrentZones is about to overwrite it.
    StoreOverlayZones();
    mCurrentStep = found->get();
    ShowCurrentZones();
    RefreshStepComponents();
    Notify();
}

void TutoEditorController::AddStep()
{
    if (!mTutoOpen || AreEditsPaused())
        return;
    if (mRoot == nullptr)
        mRoot = CreateXmlDocumentRoot(mDocument.get());
    StoreOverlayZones();
    auto step = std::make_unique<StepController>(static_cast<std::int32_t>(mSteps.size()), *mDocument, mZoneOverlay);
    auto position = mSteps.begin();
    // Relies on mCurrentStep being null or an entry of mSteps; otherwise find_if would return end
    // and the + 1 would step past it. With no current step the new one goes first.
    if (mCurrentStep != nullptr)
        position = std::find_if(mSteps.begin(), mSteps.end(), [this](const auto& s) { return s.get() == mCurrentStep; }) + 1;
    // The plain pointer is taken before the move empties the unique_ptr.
    StepController* added = step.get();
    position = mSteps.insert(position, std::move(step));
    const auto next = position + 1;
    // Keeps the elements in the order of the list. With steps A and B and A current, the list
    // becomes A, new, B, and the new element goes in before B's. Without a following step under
    // mRoot it is appended.
    if (next != mSteps.end() && (*next)->element != nullptr && (*next)->element->parent() == mRoot)
        mRoot->insert_node((*next)->element, added->element);
    else
        mRoot->append_node(added->element);
    Renumber();
    mCurrentStep = added;
    ShowCurrentZones();
    Notify();
    RefreshStepComponents();
}

void TutoEditorController::RemoveStep(std::int32_t index)
{
    if (AreEditsPaused())
        return;
    const auto found = std::find_if(mSteps.begin(), mSteps.end(), [index](const auto& s) { return s->index == index; });
    if (found == mSteps.end())
        return;
    StepController* removed = found->get();
    // Detaching takes the element out of the tree; its memory stays with the document.
    if (removed->element != nullptr && removed->element->parent() != nullptr)
        removed->element->parent()->remove_node(removed->element);
    removed->element = nullptr;
    // Position and wasCurrent are worked out before the erase, which invalidates the iterator and
    // destroys the step.
    const std::size_t position = static_cast<std::size_t>(found - mSteps.begin());
    const bool wasCurrent = removed == mCurrentStep;
    mSteps.erase(found);
    if (wasCurrent)
    {
        // The step before takes over: removing current step 2 selects step 1. Removing step 0
        // selects the new first step, or none when the list is empty.
        if (position == 0)
            mCurrentStep = mSteps.empty() ? nullptr : mSteps.front().get();
        else
            mCurrentStep = mSteps[position - 1].get();
    }
    Renumber();
    Notify();
    RefreshStepComponents();
    ShowCurrentZones();
}

void TutoEditorController::AddObserver(TutoCompObserver* observer)
{
    // Null and repeated registrations are ignored, so one RemoveObserver call is enough and no
    // observer is told twice in a pass.
    if (observer != nullptr && std::find(mObservers.begin(), mObservers.end(), observer) == mObservers.end())
        mObservers.push_back(observer);
}

void TutoEditorController::RemoveObserver(TutoCompObserver* observer)
{
    mObservers.erase(std::remove(mObservers.begin(), mObservers.end(), observer), mObservers.end());
}

// Only the sign of the direction counts, and 0 is refused. Observers are not told from here.
bool TutoEditorController::MoveCurrentStep(int direction)
{
    if (AreEditsPaused())
        return false;
    const auto current =
        std::find_if(mSteps.begin(), mSteps.end(), [this](const auto& s) { return s.get() == mCurrentStep; });
    if (current == mSteps.end() || (direction < 0 && current == mSteps.begin()) ||
        (direction > 0 && current + 1 == mSteps.end()) || direction == 0)
        return false;
    const auto other = direction < 0 ? current - 1 : current + 1;
    // The earlier element moves to directly after the later one.
    XmlNode* first = (direction < 0 ? *other : *current)->element;
    // With A, B, C and B current, +1 moves B's element after C's, giving A, C, B; -1 moves A's
    // after B's, giving B, A, C. Other nodes keep their order.
    XmlNode* second = (direction < 0 ? *current : *other)->element;
    if (first != nullptr && second != nullptr && first->parent() != nullptr && first->parent() == second->parent())
    {
        XmlNode* parent = first->parent();
        parent->remove_node(first);
        if (XmlNode* after = second->next_sibling())
            parent->insert_node(after, first);
        else
            parent->append_node(first);
    }
    // Swaps the owning pointers, not the steps themselves, so mCurrentStep still points at the
    // moved step.
    std::iter_swap(current, other);
    Renumber();
    return true;
}

void TutoEditorController::Notify()
{
    // An observer may remove itself while told.
    const std::vector<TutoCompObserver*> observers = mObservers;
    // Walks a copy, since callbacks may change mObservers, and looks each observer up again so
    // that one removed by an earlier callback is not called. One added during the pass is first
    // told in the next.
    for (TutoCompObserver* observer : observers)
        if (observer != nullptr && std::find(mObservers.begin(), mObservers.end(), observer) != mObservers.end())
            observer->OnTutoChanged();
}

void TutoEditorController::Renumber()
{
    // Positions, so that selecting or removing by index names one step.
    for (std::size_t i = 0; i < mSteps.size(); ++i)
        mSteps[i]->index = static_cast<std::int32_t>(i);
}

void TutoEditorController::StoreOverlayZones()
{
    // Without a current step the overlay's zones belong to no step and are left where they are.
    if (mCurrentStep != nullptr && mZoneOverlay != nullptr)
        mCurrentStep->zones = mZoneOverlay->zones;
}

void TutoEditorController::ShowCurrentZones()
{
    if (mZoneOverlay == nullptr)
        return;
    // Replaces whatever the overlay held, so edits to be kept must go through StoreOverlayZones
    // first.
    mZoneOverlay->zones = mCurrentStep != nullptr ? mCurrentStep->zones : std::vector<TutoZone>();
    mZoneOverlay->ZonesChanged();
}

void TutoEditorController::SetHighlight(DeclarativeUI::SmartComponent* component, bool on)
{
    if (component == nullptr)
        return;
    component->SetHighlighted(on);
    component->repaint();
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
