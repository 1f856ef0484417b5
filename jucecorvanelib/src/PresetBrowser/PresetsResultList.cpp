// The preset result list: construction, rows, drawing of the icons, mouse
// releases and keys.

#include "jucecorvanelib/src/PresetBrowser/PresetsResultList.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <exception>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// These match the juce::Justification flags: 32 for vertically centred, plus 4 for horizontally
// centred or 1 for left.
constexpr int kCentred = 36;
constexpr int kCentredLeft = 33;
// The 8-bit type picks the 0 to 255 overload of Colour::withAlpha, so 51 means 51/255, one fifth
// opaque.
constexpr std::uint8_t kUnlikedAlpha = 51;

ResultListColumn Column(float width, float margin, int justification)
{
    ResultListColumn column;
    column.widthFraction = width;
    column.marginFraction = margin;
    column.justification = justification;
    return column;
}

// A mode other than the first two gets the three-column layout, so an unknown value still yields
// columns.
std::vector<ResultListColumn> ColumnsOfMode(int mode)
{
    if (mode == PresetsResultList::kNameOnly)
        return {Column(1.0f, 0.0f, kCentred)};
    if (mode == PresetsResultList::kTwoColumns)
        return {Column(0.64f, 0.11f, kCentredLeft), Column(0.5f, 0.04f, kCentredLeft)};
    return {Column(0.36f, 0.07f, kCentredLeft), Column(0.3f, 0.02f, kCentredLeft),
            Column(0.3f, 0.02f, kCentredLeft)};
}
} // namespace

// ResultList is the first base, so it receives this before the row storage and the members are
// constructed.
PresetsResultList::PresetsResultList(const std::string& name, std::unique_ptr<PresetsResultListController> controller,
                                     const ResultListAttributes& attributes, int columnMode, const std::string& text)
    : ResultList(name, attributes, this), mController(std::move(controller)), mColumnMode(columnMode)
{
    // A default row exists before any results arrive, so a row index can be valid in mRows while
    // the model has no entry for it. EntryOf therefore checks against the model itself.
    mRows.emplace_back();
    SetColumns(ColumnsOfMode(columnMode));
    SetDragEnabled(true);
    SetRightClicksReported(true);
    // Its keys (arrows, tags, likes) need the focus, which ShowAndFocus gives.
    setWantsKeyboardFocus(true);
    if (!text.empty())
        SetText(text);
    RegisterSignal("StartDraggingPreset", &mStartDraggingPreset);
    RegisterSignal("StartDraggingPresetRestricted", &mStartDraggingPresetRestricted);
    RegisterSignal("StartDraggingPresetList", &mStartDraggingPresetList);
    RegisterSignal("PresetDropped", &mPresetDropped);
    RegisterSignal("OpenRecommendation", &mOpenRecommendation);
    RegisterSignal("EscapePressed", &mEscapePressed);
    RegisterSignal("CreateNewPlaylist", &mCreateNewPlaylist);
    RegisterSignal("NbPresetsChanged", &mNbPresetsChanged);
    // The slot shares its name with the signal above. Calling the slot runs the method, which
    // fires that signal and then scrolls to the selection.
    RegisterSlot<void()>("OpenRecommendation", [this] { OpenRecommendationForSelection(); });
}

PresetsResultList::~PresetsResultList()
{
    // The braced list needs a single element type, so the two signals that carry an argument are
    // disconnected separately below.
    for (auto* signal : {&mStartDraggingPreset, &mStartDraggingPresetRestricted, &mPresetDropped,
                         &mOpenRecommendation, &mEscapePressed, &mCreateNewPlaylist})
        signal->disconnect_all_slots();
    mStartDraggingPresetList.disconnect_all_slots();
    mNbPresetsChanged.disconnect_all_slots();
}

//--- Rows --------------------------------------------------------------------------------------------

void PresetsResultList::OnRowsChanged()
{
    // The hovered index refers to the previous rows, so it is dropped first. The new size is set
    // before mListChanged and the count go out, so their receivers find the list already resized.
    ResetHover();
    ResizeToRows();
    repaint();
    mListChanged();
    NotifyPresetCount();
}

void PresetsResultList::NotifyPresetCount()
{
    const int n = GetNbRows();
    // The plural starts at two: 1 gives "1 preset", 2 gives "2 presets", and 0 keeps the singular.
    mNbPresetsChanged(std::to_string(n) + " preset" + (n >= 2 ? "s" : ""));
}

// Row i of the list stands for results[i] of the model, so both must keep the same order. The
// pointer leads into the model's results and must not be kept across a change to them.
const PresetListEntry* PresetsResultList::EntryOf(int row) const
{
    const PresetBrowserModel* model = Model();
    if (model == nullptr || row < 0 || static_cast<std::size_t>(row) >= model->results.size())
        return nullptr;
    return &model->results[static_cast<std::size_t>(row)];
}

PresetDataId PresetsResultList::GetPresetIdentity(int row) const
{
    const PresetListEntry* entry = EntryOf(row);
    return entry == nullptr ? PresetDataId() : entry->id;
}

// Tags are merged in a set while paths keep the order of the rows. Two rows tagged {A} and {A, B}
// give the tags {A, B} and two paths. Rows without an entry, a name or a file path are skipped, so
// there may be fewer paths than rows.
PresetsResultList::TagsAndPaths PresetsResultList::GetPresetsTagsAndPaths(const std::vector<int>& rows)
{
    TagsAndPaths result;
    PresetBrowserModel* model = Model();
    if (model == nullptr)
        return result;
    for (int row : rows)
    {
        const PresetListEntry* entry = EntryOf(row);
        if (entry == nullptr || entry->id.name.empty() || entry->filePath.empty())
            continue;
        result.second.push_back(entry->filePath);
        for (const std::string& tag : model->GetPresetTags(entry->filePath))
            result.first.insert(tag);
    }
    return result;
}

// Updates the rows in memory, then hands copies keyed by row index to the listeners, which do the
// storing. Out-of-range rows are skipped and a repeated row appears once in the map.
void PresetsResultList::SetRowsLiked(const std::vector<int>& rows, bool liked)
{
    std::unordered_map<int, SBrowserRow> changed;
    for (int row : rows)
    {
        if (row < 0 || row >= GetNbRows())
            continue;
        mRows[static_cast<std::size_t>(row)].liked = liked;
        // Copied after the change, so listeners see the new liked state.
        changed[row] = mRows[static_cast<std::size_t>(row)];
    }
    // Listeners are held as the base interface; those that do not implement the preset one are
    // passed over.
    for (ResultList::IListener* listener : GetListeners())
        if (auto* presets = dynamic_cast<IListener*>(listener))
            presets->OnRowsLiked(changed);
    repaint();
}

//--- Geometry ----------------------------------------------------------------------------------------

int PresetsResultList::PaddingPixels() const
{
    return GetColumns().empty() ? 0 : GetColumns().front().x;
}

int PresetsResultList::GetLikeIconCentre() const
{
    if (GetColumns().empty())
        return 0;
    const ResultListColumn& c0 = GetColumns().front();
    // Halfway between the column's left edge and its text. With x = 10 and textX = 50 the centre
    // is 40 / 2 + 10 = 30. The header centres its favorites button by the same formula, so change
    // both together.
    return (c0.textX - c0.x) / 2 + PaddingPixels();
}

int PresetsResultList::GetFeaturedIconX() const
{
    if (GetColumns().empty())
        return 0;
    const int h = GetRowHeightPixels();
    // Subtracting half a row height turns the icon's centre into the left edge of its square. With
    // padding 10, width 300, row height 40, scale 1 and offset 40 the edge is 250 and the centre
    // 270.
    return PaddingPixels() + GetColumns().front().width - h / 2 -
           static_cast<int>(GetScale() * static_cast<float>(mFeaturedIconOffset));
}

// The hit zone is about half a row height wide and excludes its ends: centre 30 and row height 40
// accept x from 21 to 39.
bool PresetsResultList::IsOnLikeIcon(int x) const
{
    const int c = GetLikeIconCentre();
    const int quarter = GetRowHeightPixels() / 4;
    return c - quarter < x && x < c + quarter;
}

int PresetsResultList::GetColumnTextWidth(int column) const
{
    if (column < 0 || column >= static_cast<int>(GetColumns().size()))
        return 0;
    // Keeps one row height free, the width of one icon square, so a 200 pixel text area with 40
    // pixel rows leaves 160 for text.
    return GetColumns()[static_cast<std::size_t>(column)].textWidth - GetRowHeightPixels();
}

//--- Drawing -----------------------------------------------------------------------------------------

void PresetsResultList::AdjustRowColours(juce::Colour& primary, juce::Colour& secondary, int row)
{
    // The loaded preset's row reads like a hovered one.
    if (row >= 0 && row == mPaintCurrentRow)
        primary = secondary = GetTextHoverColour();
}

void PresetsResultList::DrawIcon(juce::Graphics& g, const juce::Font& font, const char* glyph,
                                 juce::Rectangle<int> square, juce::Colour colour)
{
    // The recorder receives the glyph, square and colour before they are drawn, and can stay
    // unset.
    if (mIconRecorder)
        mIconRecorder(glyph, square, colour);
    g.setColour(colour);
    g.setFont(font);
    // The glyphs are UTF-8 byte sequences, so they need CharPointer_UTF8; a plain char pointer is
    // meant for ASCII in juce::String.
    g.drawText(juce::String(juce::CharPointer_UTF8(glyph)), square, juce::Justification::centred, false);
}

void PresetsResultList::Draw(juce::Graphics& g)
{
    // AdjustRowColours compares against this cached row, so it must be current before the base
    // class draws. The icons follow on top of what the base has drawn.
    mPaintCurrentRow = GetCurrentPresetRow();
    ResultList::Draw(g);
    if (!IsLoaded() || GetColumns().empty())
        return;
    const int w = getWidth();
    const int h = GetRowHeightPixels();
    if (h <= 0)
        return;
    const juce::Rectangle<int> clip = g.getClipBounds();
    const juce::Colour textColour = GetCurrentDrawable().GetTextDrawable().GetInheritedTextColour();
    // The icon size follows the list's width: 400 pixels and a ratio of 0.03 give 15.6 points. The
    // lower bound of 1 keeps the height positive for a very narrow list.
    const juce::Font font = mIconFont.withPointHeight(std::max(1.0f, 1.3f * static_cast<float>(w) * GetFontSizeRatio()));
    const int likeX = GetLikeIconCentre() - h / 2;
    const int featuredX = GetFeaturedIconX();
    const std::vector<int>& selection = GetSelection();
    // The recommendation icon belongs to one row: the selected one if exactly one is selected,
    // otherwise the loaded preset's. As the row must also be selected, a multiple selection shows
    // the icon only if it includes the loaded preset.
    int current = -1;
    if (mRecommendationEnabled)
        current = selection.size() == 1 ? selection.front() : mPaintCurrentRow;
    // Capped at the row count so that the loop does not index past the rows.
    const int last = std::min(GetLastVisibleRow(), GetNbRows());
    for (int i = GetFirstVisibleRow(); i < last; ++i)
    {
        if (!juce::Rectangle<int>(0, i * h, w, h).intersects(clip))
            continue;
        const SBrowserRow& row = mRows[static_cast<std::size_t>(i)];
        const bool selected = IsSelected(i);
        juce::Colour colour = textColour;
        // Selection takes precedence over hover and highlight.
        if (selected)
            colour = GetTextActiveColour();
        else if (i == GetHoveredRow() || i == GetHighlightedRow())
            colour = GetTextHoverColour();
        if (row.featured)
            DrawIcon(g, font, kFeaturedGlyph, {featuredX, i * h, h, h}, colour);
        // A liked row shows its icon permanently; an unliked one shows a faint icon just while
        // hovered, as a hint that it can be clicked.
        if (row.liked)
            DrawIcon(g, font, kLikedGlyph, {likeX, i * h, h, h}, colour);
        else if (i == GetHoveredRow())
            DrawIcon(g, font, kUnlikedGlyph, {likeX, i * h, h, h}, GetTextHoverColour().withAlpha(kUnlikedAlpha));
        if (mRecommendationEnabled && selected && i == current)
            DrawIcon(g, font, kRecommendGlyph, {w - h, i * h, h, h}, colour);
    }
}

//--- Focus and loading -------------------------------------------------------------------------------

void PresetsResultList::InitAfterAllGUILoaded()
{
    ResultList::InitAfterAllGUILoaded();
    try
    {
        mIconFont = ZFont::GetInstance().GetFont(kIconFontFile);
    }
    catch (const std::exception& e)
    {
        // The rows still show; their icons fall back to the default font.
        CLOG("gui", CLog::kWarning, "[PresetsResultList] ", e.what());
    }
    // The pointer is cleared as it is used, so a second call does not initialise the popups again.
    if (mPopupsSource != nullptr)
        PopupsHelper::Init(*std::exchange(mPopupsSource, nullptr));
    // Gives slots connected by now a first count without waiting for the rows to change.
    NotifyPresetCount();
}

void PresetsResultList::focusGained(FocusChangeType cause)
{
    UpdateAccessibleTitle(mController->GetTags().GetCurrentTagName(), false);
    SmartComponent::focusGained(cause);
    NotifyPresetCount();
}

// With no selection the title states the count, such as "Bass presets, 12 presets found" for the
// prefix "Bass". Otherwise the last selected row supplies the title and the prefix is unused.
// Texts are announced only while this component itself, not a child, has the focus.
void PresetsResultList::UpdateAccessibleTitle(const std::string& prefix, bool force)
{
    const std::vector<int>& selection = GetSelection();
    const bool announce = hasKeyboardFocus(false);
    if (selection.empty())
    {
        std::string title = prefix.empty() ? std::string() : prefix + " presets, ";
        title += std::to_string(GetNbRows()) + " presets found";
        const std::string help = getHelpText().toStdString();
        SetAccessibilityTexts(title, help, "", announce);
        return;
    }
    const int last = selection.back();
    // A selection can outlast the rows it pointed to; the previous texts then stay.
    if (last >= GetNbRows())
        return;
    const SBrowserRow& row = mRows[static_cast<std::size_t>(last)];
    const std::string title = row.text0 + (row.liked ? ", liked" : "");
    // An unchanged title is not set again unless forced, which avoids repeated announcements.
    if (title != getTitle().toStdString() || force)
        SetAccessibilityTexts(title, "", "", announce);
}

//--- Mouse -------------------------------------------------------------------------------------------

void PresetsResultList::mouseUp(const juce::MouseEvent& e)
{
    // The order of the tests matters: a release that ends a drag must not also count as a menu,
    // recommendation or like click, wherever the mouse is.
    if (IsDragging())
    {
        mPresetDropped();
        if (dropAction)
        {
            // The action runs from the message queue, after the base class has handled this
            // release. The list may be gone by then, hence the SafePointer.
            juce::Component::SafePointer<PresetsResultList> self(this);
            juce::MessageManager::callAsync([self] {
                if (self == nullptr || !self->dropAction)
                    return;
                // Taken out before the call, so it runs once and may itself set a new drop action.
                auto action = std::exchange(self->dropAction, nullptr);
                action();
            });
        }
        ResultList::mouseUp(e);
        return;
    }
    // JUCE still reports the released button in the modifiers of a mouse-up event.
    if (e.mods.isRightButtonDown())
    {
        ShowContextMenu(e);
        return;
    }
    const int w = getWidth();
    const int h = GetRowHeightPixels();
    const int margin = GetColumns().empty() ? 0 : GetColumns().front().textX - GetColumns().front().x;
    // With width 400, padding 10, row height 40 and margin 40 the zone starts beyond 400 - 10 - 10
    // - 20 = 360, about where the icon's square begins.
    if (mRecommendationEnabled && e.x > w - PaddingPixels() - h / 4 - margin / 2)
    {
        const int row = GetRowAtY(e.y);
        // Only a selected row can show the icon, so elsewhere in this zone the release is an
        // ordinary click.
        if (!IsSelected(row))
            ResultList::mouseUp(e);
        else
            OpenRecommendationForSelection();
        return;
    }
    if (IsOnLikeIcon(e.x))
    {
        // A like click leaves the selection as it is.
        const int row = GetRowAtY(e.y);
        // The flag makes RowClicked toggle the like instead of selecting. It is cleared again
        // after the call because RowClicked returns early, without clearing it, when the row is
        // out of range.
        mLikeClickInProgress = true;
        RowClicked(kClick, row, e.x, e.mods);
        mLikeClickInProgress = false;
        return;
    }
    ResultList::mouseUp(e);
}

void PresetsResultList::RowClicked(int kind, int row, int x, juce::ModifierKeys mods)
{
    if (row < 0 || row >= GetNbRows())
        return;
    if (mLikeClickInProgress)
    {
        // The clicked row decides for the whole selection: clicking an unliked row in a mixed
        // selection likes all of its rows.
        const bool liked = !mRows[static_cast<std::size_t>(row)].liked;
        // The conditional produces a copy of the selection, so the rows stay the same even if a
        // listener alters the selection.
        SetRowsLiked(IsSelected(row) ? GetSelection() : std::vector<int>{row}, liked);
        mLikeClickInProgress = false;
        return;
    }
    ResultList::RowClicked(kind, row, x, mods);
}

void PresetsResultList::OpenRecommendationForSelection()
{
    if (IsDragging())
        return;
    mOpenRecommendation();
    // Read after the signal, whose slots run synchronously and may have changed the selection. The
    // view then scrolls to the first selected row.
    const std::vector<int>& selection = GetSelection();
    if (!selection.empty() && GetContainer() != nullptr)
        GetContainer()->GetViewport().setViewPosition(0, GetRowY(selection.front()));
}

//--- Keys --------------------------------------------------------------------------------------------

bool PresetsResultList::keyPressed(const juce::KeyPress& key)
{
    if (mController->browser != nullptr)
    {
        // Comparing a KeyPress with a key code also requires that no modifier is down, so Shift+Up
        // is passed on as kOtherKey.
        const int browserKey = key == juce::KeyPress::upKey     ? PresetBrowserController::kUpKey
                               : key == juce::KeyPress::downKey ? PresetBrowserController::kDownKey
                                                                : PresetBrowserController::kOtherKey;
        if (mController->browser->HandleKeyPress(browserKey))
            return true;
    }
    const juce::ModifierKeys mods = key.getModifiers();
    const int code = key.getKeyCode();
    // Plain Escape emits the signal and still reaches the base class, whose answer is returned.
    if (code == juce::KeyPress::escapeKey && !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown())
    {
        mEscapePressed();
        return ResultList::keyPressed(key);
    }
    // A copy, because toggling tags or likes below may lead to a changed selection.
    const std::vector<int> selection = GetSelection();
    // Alt is excluded because AltGr arrives as Ctrl+Alt on Windows and would otherwise trigger
    // these shortcuts.
    if (mods.isCtrlDown() && !mods.isAltDown() && !selection.empty())
    {
        int digit = 0;
        if (code >= '1' && code <= '9')
            digit = code - '0';
        else if (code >= juce::KeyPress::numberPad1 && code <= juce::KeyPress::numberPad9)
            digit = code - juce::KeyPress::numberPad1 + 1;
        if (digit > 0)
        {
            // Tags are numbered from zero, so Ctrl+3 on either the main keys or the number pad
            // toggles tag 2.
            ToggleTagByNumber(digit - 1, GetPresetsTagsAndPaths(selection));
            return true;
        }
        if ((code == 'L' || code == 'l') && selection.front() >= 0 && selection.front() < GetNbRows())
        {
            // The first selected row sets the direction, so a mixed selection ends up uniform.
            SetRowsLiked(selection, !mRows[static_cast<std::size_t>(selection.front())].liked);
            return true;
        }
    }
    // Delete toggles the shown tag on the selected presets. With no tag shown, the key goes on to
    // the base class.
    if (code == juce::KeyPress::deleteKey)
    {
        const std::string tag = mController->GetTags().GetShownTagName();
        if (!tag.empty())
        {
            ToggleTagForPresets(tag, GetPresetsTagsAndPaths(selection));
            return true;
        }
    }
    return ResultList::keyPressed(key);
}

} // namespace Corvane::JuceCorvaneLib
