/*
 * Lists samples whose files were not found, one row for each, and lets the user choose a file in
 * their place. Samples managers are registered with the ids they handle and report to
 * OnSampleResolved, which adds or removes rows and shows or hides the popup. A click on a row's
 * button posts a LocateMessage; handling it opens a file chooser, whose result passes through
 * PathToUse to Relocate and so back to the managers. Layout computes the heights from the popup's
 * width with ratios taken at loading, and runs again whenever rows or bounds change.
 */
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"

#include "jucecorvanelib/src/dialogs/LocateMessage.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
// Height of a row at the width the popup has when loaded; at other widths it follows mRowRatio.
constexpr int kLoadedRowHeight = 100;

// Statuses after which the sample plays: success, a name that is no file's, an empty sample.
bool IsResolved(std::int32_t status)
{
    return status == 0 || status == 7 || status == 9;
}

int Truncated(float value)
{
    return static_cast<int>(value);
}

/** The file name of a path recorded on any system. */
std::string FileNameOf(const std::string& path)
{
    // Both separators count on every system, so "C:\Kits\kick.wav" gives "kick.wav" on macOS too.
    // A path without a separator is returned whole.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::filesystem::path ToPath(const std::string& utf8)
{
    // States the encoding, because on Windows a path built directly from narrow text would be read
    // in the system's code page instead of UTF-8.
    return std::filesystem::u8path(utf8);
}

/** Copies the file over the destination through a temporary file beside
    it, so that a failed copy leaves the old destination as it was. */
bool ReplaceWithCopy(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    std::error_code error;
    std::filesystem::create_directories(destination.parent_path(), error);
    if (error)
        return false;
    // Lies in the destination's own folder, so that the rename stays within one folder and need
    // not move data between volumes. The random part keeps the name apart from those of other
    // attempts.
    const std::filesystem::path temporary =
        destination.parent_path() / (destination.filename().string() + ".reimport-" +
                                     juce::Uuid().toString().toStdString() + ".tmp");
    std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::overwrite_existing, error);
    if (!error)
        std::filesystem::rename(temporary, destination, error);
    // Covers a failed copy and a failed rename alike.
    if (error)
    {
        // A separate error code for the clean-up, so that the log below still reports what went
        // wrong first.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        CLOG("gui", CLog::kError, "Reimporting ", source.string(), " to ", destination.string(),
             " failed: ", error.message());
        return false;
    }
    return true;
}
} // namespace

SampleMissingPopup::SampleMissingPopup(const std::string& name, const RowStyle& style, bool copyMode)
    : ZTopLevelComponent(name, kDarkeningParent | kCenterOnOpening), mCopyMode(copyMode), mStyle(style)
{
}

// Takes the popup off every manager still listed. The pointers are used unchecked, so a manager
// that ends earlier has to be dropped through OnSamplesManagerDeleted before it is gone.
SampleMissingPopup::~SampleMissingPopup()
{
    // The listened-to components are let go by the listener base.
    for (const Registered& registered : mManagers)
        registered.manager->RemoveListener(this);
}

std::unique_ptr<SampleMissingPopup> SampleMissingPopup::Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder)
{
    const XmlAttribute* title = XMLUtils::FindAttribute("title", &node, nullptr);
    // The title must match exactly because UpdateAfterChildrenLoading builds the names of the
    // mandatory children from kTitle, not from the popup's own name.
    if (title == nullptr || XMLUtils::ValueOf(*title) != kTitle)
        CORVANE_THROW(std::string("sample-missing-popup must have title=\"") + kTitle + "\".");
    DeclarativeUI::SShared& context = builder.GetContext();
    const NodeReader r = NodeReader::For(node, context);
    RowStyle style;
    style.textColour = r.Colour("sample-text-color").value_or(style.textColour);
    style.backgroundColour = r.Colour("sample-bg-color").value_or(style.backgroundColour);
    style.hoverColour = r.Colour("sample-button-hover").value_or(style.hoverColour);
    if (r.Has("sample-font"))
    {
        const juce::Font font = ZFont::GetInstance().GetFont(r.Text("sample-font"));
        // Reads a point size from the node or its style, with the font's own height as the
        // fallback.
        const auto size = [&](std::string_view attribute) {
            return static_cast<float>(XMLUtils::GetComputedAttributeOr(
                attribute, &node, r.style, font.getHeightInPoints(), context.GetDoubleConstants(),
                std::numeric_limits<double>::max()));
        };
        style.textFont = font.withPointHeight(size("sample-textbox-fontsize"));
        style.buttonFont = font.withPointHeight(size("sample-button-fontsize"));
    }
    auto popup = std::make_unique<SampleMissingPopup>(name, style, r.Int("copy-no-relocate", 0) != 0);
    // The builder gets a plain pointer only; ownership goes to the caller with the return value.
    builder.sampleMissingPopup = popup.get();
    return popup;
}

void SampleMissingPopup::UpdateAfterChildrenLoading()
{
    ZTopLevelComponent::UpdateAfterChildrenLoading();
    mTop = FindChildRecursive(std::string(kTitle) + " Top", true);
    mBottom = FindChildRecursive(std::string(kTitle) + " Bottom", true);
    if (mTop == nullptr || mBottom == nullptr)
        CORVANE_THROW("Missing mandatory Top and/or Bottom part in SampleMissingPopup");
    SmartComponent* ok = FindChildRecursive(std::string(kTitle) + " Ok Button", true);
    mOkButton = dynamic_cast<ButtonBase*>(ok);
    if (mOkButton == nullptr)
        CORVANE_THROW("Missing mandatory Ok Button in SampleMissingPopup");
    ok->AddListener(this);
    // At least 1, so that a popup without a width does not lead to a division by zero.
    const float width = static_cast<float>(std::max(getWidth(), 1));
    // Everything is kept as a share of the loaded width. At a width of 800, a top part of 200
    // gives 0.25 and a row of 100 gives 0.125; at a width of 400 they come out as 100 and 50
    // pixels.
    mTopRatio = static_cast<float>(mTop->getHeight()) / width;
    mBottomRatio = static_cast<float>(mBottom->getHeight()) / width;
    mRowRatio = static_cast<float>(kLoadedRowHeight) / width;
    mTextFontRatio = mStyle.textFont.getHeightInPoints() / width;
    mButtonFontRatio = mStyle.buttonFont.getHeightInPoints() / width;
    // With no rows yet, this shrinks the popup to its top and bottom parts.
    Layout();
}

void SampleMissingPopup::UpdateChildrenBounds()
{
    // The setSize call in Layout can lead back here; Layout places the children itself once the
    // size is set.
    if (mResizing)
        return;
    ZTopLevelComponent::UpdateChildrenBounds();
    Layout();
}

void SampleMissingPopup::Layout()
{
    // Bounds may change before the children are loaded, when there are no parts to place yet.
    if (mResizing || mTop == nullptr || mBottom == nullptr)
        return;
    const int w = getWidth();
    const auto scaled = [w](float ratio) { return Truncated(static_cast<float>(w) * ratio); };
    const int rows = static_cast<int>(mRows.size());
    // The rows' total is truncated once, while a single row is truncated on its own below. With a
    // ratio of 0.125 and a width of 900, three rows ask for 337 pixels but take 3 * 112 = 336; the
    // spare pixel falls between the last row and the bottom part.
    const int wanted = Truncated(static_cast<float>(rows) * mRowRatio * static_cast<float>(w)) + scaled(mTopRatio) +
                       scaled(mBottomRatio);
    if (wanted != getHeight())
    {
        // Set around setSize only, so that the resize it causes does not start a second layout
        // inside this one.
        mResizing = true;
        setSize(w, wanted);
        mResizing = false;
    }
    mTop->setBounds(mTop->getX(), 0, mTop->getWidth(), scaled(mTopRatio));
    const int bottomHeight = scaled(mBottomRatio);
    mBottom->setBounds(mBottom->getX(), getHeight() - bottomHeight, mBottom->getWidth(), bottomHeight);

    // Each row keeps a tenth of its height free above and below. At a width of 1200 and a ratio of
    // 0.125, r is 150, d is 15, h is 120 and m is 35: the box spans 35 to 995, and the button
    // starts at 1030 and is 135 wide, which leaves 35 at the right edge.
    const int r = scaled(mRowRatio);
    const int d = r / 10;
    const int h = r - 2 * d;
    const int m = w * 70 / 2400;
    const int rowsTop = mTop->getY() + mTop->getHeight();
    for (int i = 0; i < rows; ++i)
    {
        const int y = rowsTop + i * r + d;
        TextBox& box = *mRows[static_cast<std::size_t>(i)].textBox;
        box.setBounds(m, y, 4 * w / 5, h);
        const int x = box.getRight() + m;
        mRows[static_cast<std::size_t>(i)].button->setBounds(x, y, w - x - m, h);
    }
    // AddRow takes its fonts from mStyle, so a row added after a resize starts with sizes that
    // suit the new width.
    mStyle.textFont = mStyle.textFont.withPointHeight(static_cast<float>(w) * mTextFontRatio);
    mStyle.buttonFont = mStyle.buttonFont.withPointHeight(static_cast<float>(w) * mButtonFontRatio);
}

void SampleMissingPopup::RegisterSamplesManager(ISamplesManager& manager)
{
    // A second registration is ignored, which keeps one entry and one listener per manager.
    if (IsRegistered(manager))
        return;
    // The ids are read at this moment; ManagerOf and ForgetSamplesManager rely on this list later.
    mManagers.push_back({&manager, manager.GetSampleParamIds()});
    manager.AddListener(this);
}

bool SampleMissingPopup::IsRegistered(const ISamplesManager& manager) const
{
    return std::any_of(mManagers.begin(), mManagers.end(),
                       [&](const Registered& registered) { return registered.manager == &manager; });
}

void SampleMissingPopup::ForgetSamplesManager(ISamplesManager& manager)
{
    const auto it = std::find_if(mManagers.begin(), mManagers.end(),
                                 [&](const Registered& registered) { return registered.manager == &manager; });
    if (it == mManagers.end())
        return;
    // Copied because the erase below destroys the entry that holds them, while the rows still have
    // to be removed by id.
    const std::vector<std::uint32_t> ids = it->sampleIds;
    mManagers.erase(it);
    // Also runs while a manager reports its own deletion, so the manager must still accept this
    // call at that point.
    manager.RemoveListener(this);
    for (const std::uint32_t id : ids)
        RemoveRow(id);
    if (mRows.empty() && isVisible())
        Hide();
}

void SampleMissingPopup::OnSampleResolved(std::uint32_t sampleId, std::int32_t status, const std::string& path)
{
    // Tells Relocate that the manager has reported by itself, so the returned status need not be
    // handled again.
    mNotified = true;
    if (IsResolved(status))
    {
        RemoveRow(sampleId);
        if (mRows.empty() && isVisible())
            Hide();
        return;
    }
    // An unresolved sample gets a row, or a new path in the row it has, and brings the popup up if
    // it is hidden.
    AddRow(sampleId, path);
    if (!isVisible())
        Show();
}

void SampleMissingPopup::OnSamplesManagerDeleted(ISamplesManager& manager)
{
    ForgetSamplesManager(manager);
}

void SampleMissingPopup::SamplesManagerReplaced(ISamplesManager& manager)
{
    // The manager replaced tells of its own end; the new one is followed.
    RegisterSamplesManager(manager);
}

void SampleMissingPopup::AddRow(std::uint32_t sampleId, const std::string& path)
{
    const auto existing =
        std::find_if(mRows.begin(), mRows.end(), [&](const Row& row) { return row.sampleId == sampleId; });
    // One row per sample id: a repeated report only replaces the path, both in the row and in its
    // text box.
    if (existing != mRows.end())
    {
        existing->path = path;
        existing->textBox->SetTextBoxText(path);
        return;
    }
    // The number only counts up and is not taken back when a row goes, so a new row's component
    // names do not repeat those of an earlier one.
    const std::string prefix = getName().toStdString() + " Row " + std::to_string(mNextRowNumber++);
    Row row;
    row.sampleId = sampleId;
    row.path = path;
    row.textBox = std::make_unique<TextBox>(prefix + " Path", TextBoxAttribute{});
    row.textBox->SetTextColour(mStyle.textColour);
    row.textBox->SetBackgroundColour(mStyle.backgroundColour);
    row.textBox->SetFont(mStyle.textFont, true);
    row.textBox->SetTextBoxText(path);
    row.button = std::make_unique<Button>(prefix + " Button", false);
    row.button->SetText(mCopyMode ? "Reimport" : "Locate");
    row.button->SetTextColour(mStyle.textColour);
    row.button->SetFont(mStyle.buttonFont, true);
    // Transparent white is the button's own "no hover colour".
    row.button->SetStateBackgroundColours(mStyle.backgroundColour, mStyle.backgroundColour, mStyle.hoverColour,
                                          mStyle.hoverColour);
    row.button->AddListener(this);
    // The popup refers to these components as children but does not own them; the row does.
    addAndMakeVisible(*row.textBox);
    addAndMakeVisible(*row.button);
    // Moving the row moves only the owning pointers. The components stay at their addresses, so
    // the child list and the listener links remain valid.
    mRows.push_back(std::move(row));
    Layout();
}

void SampleMissingPopup::RemoveRow(std::uint32_t sampleId)
{
    const auto it = std::find_if(mRows.begin(), mRows.end(), [&](const Row& row) { return row.sampleId == sampleId; });
    if (it == mRows.end())
        return;
    // The listener and child links are undone while the components still exist; the erase then
    // destroys them with the row.
    it->button->RemoveListener(this);
    removeChildComponent(it->button.get());
    removeChildComponent(it->textBox.get());
    mRows.erase(it);
    Layout();
}

void SampleMissingPopup::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    // mOkButton is held as a ButtonBase, so it is cast to the type of the clicked component before
    // the two are compared.
    if (mOkButton != nullptr && component == dynamic_cast<SmartComponent*>(mOkButton))
    {
        Hide();
        return;
    }
    for (const Row& row : mRows)
        if (component == row.button.get())
        {
            // The chooser opens after the click has been handled.
            postMessage(new LocateMessage(row.sampleId, row.path));
            return;
        }
    ZTopLevelComponent::onSmartComponentClicked(component, e);
}

void SampleMissingPopup::handleMessage(const juce::Message& message)
{
    // The message carries its own copies of id and path, so the row may have changed or gone since
    // the click.
    if (const auto* locate = dynamic_cast<const LocateMessage*>(&message))
        Locate(locate->GetSampleId(), locate->GetPath());
}

ISamplesManager* SampleMissingPopup::ManagerOf(std::uint32_t sampleId) const
{
    // The first registered manager that lists the id is taken; null means that none does.
    for (const Registered& registered : mManagers)
        if (std::find(registered.sampleIds.begin(), registered.sampleIds.end(), sampleId) !=
            registered.sampleIds.end())
            return registered.manager;
    return nullptr;
}

void SampleMissingPopup::Locate(std::uint32_t sampleId, const std::string& path)
{
    ISamplesManager* manager = ManagerOf(sampleId);
    if (manager == nullptr)
    {
        // Nothing could take the chosen file.
        CLOG("gui", CLog::kWarning, "No samples manager handles sample ", sampleId);
        return;
    }
    // Joins the extensions into one filter: "wav" and "aif" become "*.wav;*.aif". An empty list
    // ends up as "*" below, which lets every file through.
    std::string patterns;
    for (const std::string& extension : manager->GetSampleExtensions())
        patterns += (patterns.empty() ? "*." : ";*.") + extension;
    FileNavigator::Request request;
    request.mode = FileNavigator::Mode::kFile;
    request.title = "Locate Sample " + FileNameOf(path);
    // A path recorded on another system is no place to start from here.
    if (const juce::String start = juce::String::fromUTF8(path.c_str()); juce::File::isAbsolutePath(start))
        request.initialLocation = juce::File(start);
    request.patterns = patterns.empty() ? std::string("*") : patterns;
    // Becomes null if the popup is deleted while the chooser is open, which the callback tests
    // before it touches the popup.
    juce::Component::SafePointer<SampleMissingPopup> self(this);
    FileNavigator::ShowChooser(
        request,
        [self, path](const juce::Array<juce::File>& chosen) {
            // An empty result means that the user chose nothing, and the rows stay as they are.
            if (self == nullptr || chosen.isEmpty())
                return;
            const std::string file = chosen.getFirst().getFullPathName().toStdString();
            self->Relocate(path, self->PathToUse(file, path));
        },
        mChooser);
}

// Returns the chosen path as it is, or in copy mode the path of a copy placed in the missing
// file's folder. An old path of /songs/kit/kick.wav and a choice of /usb/snare.wav give
// /songs/kit/snare.wav: the folder is the old one, the file name the new one.
std::string SampleMissingPopup::PathToUse(const std::string& chosen, const std::string& oldPath) const
{
    if (!mCopyMode)
        return chosen;
    const std::filesystem::path destination = ToPath(oldPath).parent_path() / ToPath(chosen).filename();
    const std::string destinationText = destination.u8string();
    // The file already lies where the copy would go, so there is nothing to copy.
    if (destinationText == chosen)
        return chosen;
    std::error_code error;
    // With an error code the test returns false instead of throwing, and the chosen path is then
    // used without a copy.
    if (!std::filesystem::is_regular_file(ToPath(chosen), error))
        return chosen;
    // A failed copy falls back to the chosen file, so the sample can still be relocated.
    return ReplaceWithCopy(ToPath(chosen), destination) ? destinationText : chosen;
}

void SampleMissingPopup::Relocate(const std::string& oldPath, const std::string& newPath)
{
    // Taken first: the statuses reported change the rows.
    std::vector<std::uint32_t> ids;
    // Rows are matched by path, not by the one clicked: if three samples miss the same file, one
    // choice serves all three.
    for (const Row& row : mRows)
        if (row.path == oldPath)
            ids.push_back(row.sampleId);
    for (const std::uint32_t id : ids)
    {
        ISamplesManager* manager = ManagerOf(id);
        // The manager may have been forgotten since the ids were collected; the other samples
        // still get their turn.
        if (manager == nullptr)
            continue;
        // Cleared for each sample, since SetSampleFromPath may call OnSampleResolved before it
        // returns. If it did, the flag is set again and the returned status is dropped; if not,
        // that status is passed on here, so the row is updated either way.
        mNotified = false;
        const std::int32_t status = manager->SetSampleFromPath(newPath, id, true);
        if (!mNotified)
            OnSampleResolved(id, status, newPath);
    }
}

} // namespace Corvane::JuceCorvaneLib
