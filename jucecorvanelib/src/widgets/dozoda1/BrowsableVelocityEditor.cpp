/*
 * Lets the user choose, delete and save velocity curves that are kept as XML files in a Factory
 * and a User folder. A click on the list button scans the folders again and opens a menu; its
 * result arrives later in a callback and loads a curve, deletes one and shows the menu again, or
 * opens the save dialog. Two parallel lists hold the names and the user flags and must change
 * together. The current curve is remembered by name and folder, because its index can change with
 * each scan. Menu and dialog callbacks can outlive the component, so they hold safe pointers to
 * it.
 */
#include "jucecorvanelib/src/widgets/dozoda1/BrowsableVelocityEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/IOkCancelDialog.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/dozoda1/DeprecatedVelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/dozoda1/VelocityCurvePopupMenu.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/xml/XmlFiles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

namespace
{
constexpr int kMaxNameLength = 32;
// Menu row height that belongs to the component's height at load. Only the ratio of the two is
// kept, so that rows grow with the component: loaded at 208 pixels the factor is 0.25, and at 416
// pixels a row is 104 high.
constexpr float kItemHeightAtLoad = 52.0f;

/** A file name made of the typed text may not leave the user folder. */
bool IsSafeCurveName(const std::string& name)
{
    std::string message;
    if (!ValidateConfigName(name, kMaxNameLength, message))
        return false;
    // Beyond the general check, names made only of spaces and the two directory names are refused.
    return name.find_first_not_of(' ') != std::string::npos && name != "." && name != "..";
}

/** Curve files use the point in every locale: one saved in a comma-locale
    host reads the same elsewhere. */
std::string SixDecimals(float value)
{
    return FormatC("%f", static_cast<double>(value));
}

/** The whole text as a finite number in the C locale, clamped to 0..1; any
    other text ("0.5x", "nan") fails. */
float ToCoordinate(const std::string& text, const char* name)
{
    // The range is that of float itself, so a finite value outside 0 to 1 is not an error but is
    // clamped afterwards: "1.7" becomes 1 and "-0.2" becomes 0.
    const std::optional<float> value = ReadFloatText(text, -FLT_MAX, FLT_MAX);
    // The exception ends up in LoadProfile, which logs it and forgets the current curve.
    if (!value)
        throw std::invalid_argument(std::string("velocity-curve-point attribute ") + name +
                                    " is not a finite number: \"" + text + "\"");
    return std::clamp(*value, 0.0f, 1.0f);
}
} // namespace

BrowsableVelocityEditor::BrowsableVelocityEditor(const std::string& name)
    : SmartComponent(name), ISmartComponentListener(name)
{
}

BrowsableVelocityEditor::~BrowsableVelocityEditor() = default;

// Reads only the two menu colours; a missing one becomes transparent black. The curve editor and
// the button are looked up later, in UpdateAfterChildrenLoading.
std::unique_ptr<BrowsableVelocityEditor> BrowsableVelocityEditor::Create(XmlNode& node, const std::string& name,
                                                                         DeclarativeUI::UIBuilder& builder)
{
    const NodeReader r = NodeReader::For(node, builder.GetContext());
    auto editor = std::make_unique<BrowsableVelocityEditor>(name);
    editor->mBrowserTextColour = r.Colour("browser-text-color").value_or(juce::Colour(0u));
    editor->mBrowserHoverColour = r.Colour("browser-hover-color").value_or(juce::Colour(0u));
    return editor;
}

// Null when the pointer holds no component or one of another type, so callers check the result
// before each use.
DeprecatedVelocityCurveEditor* BrowsableVelocityEditor::GetCurveEditor() const
{
    return dynamic_cast<DeprecatedVelocityCurveEditor*>(mCurveEditor.getComponent());
}

Button* BrowsableVelocityEditor::GetListButton() const
{
    return dynamic_cast<Button*>(mListButton.getComponent());
}

// Connects the two children, found by this component's name plus " Editor" and " List Button". A
// child of the wrong type throws, and the members are set only after both have passed.
void BrowsableVelocityEditor::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    auto* editor = dynamic_cast<DeprecatedVelocityCurveEditor*>(GetRequiredChild(name + " Editor", true));
    if (editor == nullptr)
        CORVANE_THROW("browsablevelocityeditor " + name + ": " + name + " Editor is not a velocity curve editor");
    auto* button = dynamic_cast<Button*>(GetRequiredChild(name + " List Button", true));
    if (button == nullptr)
        CORVANE_THROW("browsablevelocityeditor " + name + ": " + name + " List Button is not a button");
    mCurveEditor = editor;
    mListButton = button;
    button->AddListener(this);
    RefreshCurveList();
    mCurrentCurveName.clear();
    // A height of zero would divide by zero, so the factor becomes 0 and the menu is then asked
    // for rows of height 0.
    mItemHeightFactor = getHeight() > 0 ? kItemHeightAtLoad / static_cast<float>(getHeight()) : 0.0f;
}

// Clicks from components other than the list button are ignored.
void BrowsableVelocityEditor::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                      const juce::MouseEvent&)
{
    if (component != nullptr && component == mListButton.getComponent())
        OpenMenu();
}

fs::path BrowsableVelocityEditor::GetBaseFolder()
{
    return fs::path(Resources::GetInstance().GetResourcesFolder()) / "resources" / "vel_profiles";
}

// Rebuilds both lists from disk. If the base or the Factory folder is missing they stay empty,
// even when a User folder exists. Entries come in directory order, factory curves before user
// curves.
void BrowsableVelocityEditor::RefreshCurveList()
{
    mCurveNames.clear();
    mUserFlags.clear();
    const fs::path base = GetBaseFolder();
    std::error_code error;
    if (!fs::is_directory(base, error) || !fs::is_directory(base / "Factory", error))
        return;
    const std::string extension = std::string(".") + kExtension;
    // The calls that take an error code keep a file system problem from throwing: a failed listing
    // ends the scan with what was found so far. The extension must match exactly, including its
    // case.
    const auto scan = [&](const fs::path& folder, bool user) {
        std::error_code listError;
        for (fs::directory_iterator it(folder, listError), end; !listError && it != end; it.increment(listError))
        {
            std::error_code statusError;
            if (it->is_regular_file(statusError) && it->path().extension().string() == extension)
            {
                // One entry goes into each list, so that equal indices describe the same file.
                mCurveNames.push_back(it->path().stem().string());
                mUserFlags.push_back(user);
            }
        }
    };
    scan(base / "Factory", false);
    if (fs::is_directory(base / "User", error))
        scan(base / "User", true);
}

void BrowsableVelocityEditor::OpenMenu()
{
    Button* button = GetListButton();
    DeprecatedVelocityCurveEditor* editor = GetCurveEditor();
    if (button == nullptr || editor == nullptr)
        return;
    // Scanned on each opening, so files added or removed since the last time are taken into
    // account.
    RefreshCurveList();

    VelocityCurvePopupMenu::Look look;
    look.font = button->GetTextDrawable().GetFont();
    look.textColour = button->GetTextDrawable().GetInheritedTextColour();
    look.hoverColour = mBrowserHoverColour;
    look.highlightTextColour = mBrowserTextColour;
    look.itemWidth = button->getWidth();
    look.itemHeight = static_cast<int>(std::trunc(static_cast<float>(getHeight()) * mItemHeightFactor));
    // Set before the try block, so that the button's font remains in use for the icons if loading
    // the icon font throws.
    look.glyphFont = look.font;
    try
    {
        look.glyphFont = ZFont::GetInstance().GetFont("Corvane.ttf");
    }
    catch (const std::exception& error)
    {
        CLOG_LOCATED("gui", CLog::kWarning, getName().toStdString(), ": no icon font: ", error.what());
    }

    // The list is in directory order, which a saved or deleted file can
    // change: the current curve is found again by name.
    if (!mCurrentCurveName.empty())
        mCurrentCurveIndex = FindCurrentCurve();
    auto menu = std::make_shared<VelocityCurvePopupMenu>(GetBaseFolder() / "User", look);
    // A curve edited since it was loaded no longer matches its file, so -1 is passed instead of
    // its index.
    menu->Build(mCurveNames, mUserFlags, editor->IsModifiedSinceLoad() ? -1 : mCurrentCurveIndex);
    ShowMenu(menu);
}

// Compares the folder as well as the name, because a factory and a user curve can share a name.
// Returns -1 if the file is no longer listed.
int BrowsableVelocityEditor::FindCurrentCurve() const
{
    for (std::size_t i = 0; i < mCurveNames.size(); ++i)
        if (mCurveNames[i] == mCurrentCurveName && mUserFlags[i] == mCurrentCurveIsUser)
            return static_cast<int>(i);
    return -1;
}

void BrowsableVelocityEditor::ShowMenu(const std::shared_ptr<VelocityCurvePopupMenu>& menu)
{
    juce::Component* target = mListButton.getComponent();
    juce::Component::SafePointer<BrowsableVelocityEditor> self(this);
    // The callback holds a share of the menu, which keeps it alive until the result is handled.
    // The safe pointer covers the case that this component is deleted while the menu is open.
    MenuRunner::Show(*menu, juce::PopupMenu::Options().withTargetComponent(target != nullptr ? target : this),
                     [self, menu](int result) {
                         if (self != nullptr)
                             self->OnMenuResult(menu, result);
                     });
}

void BrowsableVelocityEditor::OnMenuResult(const std::shared_ptr<VelocityCurvePopupMenu>& menu, int result)
{
    // A delete request comes first, since the result then names the item to delete and not a curve
    // to load. The flag is cleared before the menu is shown again; otherwise the next choice would
    // delete as well.
    if (menu->IsDeleteRequested())
    {
        menu->ClearDeleteRequest();
        menu->DeleteCurveItem(result);
        menu->Rebuild();
        ShowMenu(menu);
        return;
    }
    // Files may have changed while the menu was open, for example through a deletion in it.
    RefreshCurveList();
    if (const VelocityCurvePopupItem* item = menu->GetItem(result))
    {
        // The curve chosen, at its place in the list as it is now.
        int index = result - 1;
        // The index from the menu is only the fallback. If result 5 was chosen, that is index 4,
        // and a file listed before it has gone, the search finds the curve at 3.
        for (std::size_t i = 0; i < mCurveNames.size(); ++i)
            if (mCurveNames[i] == item->GetCurveName() && mUserFlags[i] == item->IsUserCurve())
                index = static_cast<int>(i);
        LoadProfile(item->GetCurveName(), item->IsUserCurve(), index);
    }
    else if (result == menu->GetSaveAsId())
        OpenSaveDialog();
}

// Reads and checks the whole file before the editor is touched, so a bad file leaves the shown
// points as they are. There are two kinds of failure: the plain returns keep the current curve's
// name, while exceptions go through fail(), which clears it.
void BrowsableVelocityEditor::LoadProfile(const std::string& name, bool userCurve, int index)
{
    DeprecatedVelocityCurveEditor* editor = GetCurveEditor();
    if (editor == nullptr)
        return;
    const fs::path folder = GetBaseFolder() / (userCurve ? "User" : "Factory");
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return;
    // The listed file: the stem with the curve extension, not any other file of that stem.
    const fs::path path = folder / (name + "." + kExtension);
    if (!fs::is_regular_file(path, error))
        return;

    XmlDocument document;
    if (!ParseXmlFile(path.string(), document) || document.RootNode() == nullptr)
    {
        CLOG_LOCATED("midi", CLog::kError, " Error on opening XML file : filename_plug_prefmidi = ", path.string());
        return;
    }
    // Shared by the three handlers below. With the name empty and the index at -1, the next menu
    // has no current curve to look for.
    const auto fail = [this, &path](const std::string& text) {
        CLOG_LOCATED("description", CLog::kError, "[XML] Error on parse midi config file ", path.string(), text);
        mCurrentCurveName.clear();
        mCurrentCurveIndex = -1;
    };
    try
    {
        std::vector<std::pair<float, float>> points;
        for (const XmlNode* point = document.RootNode()->first_node("velocity-curve-point"); point != nullptr;
             point = point->next_sibling("velocity-curve-point"))
        {
            const XmlAttribute* x = point->first_attribute("x");
            const XmlAttribute* y = point->first_attribute("y");
            // A point without x or y abandons the load without a log entry, and the points
            // gathered so far are dropped.
            if (x == nullptr || y == nullptr)
                return;
            points.emplace_back(ToCoordinate(std::string(x->value(), x->value_size()), "x"),
                                ToCoordinate(std::string(y->value(), y->value_size()), "y"));
        }
        // Checked before the old points are removed, as the editor cannot hold more than its
        // maximum.
        if (static_cast<int>(points.size()) > editor->GetMaxPoints())
            CORVANE_THROW("Velocity curve editor - Trying to load too many points");
        // A file without points would leave an editor that no click can fill again.
        if (points.empty())
            return;
        editor->RemoveAllPoints();
        for (const auto& [x, y] : points)
            editor->AddPoint(x, 1.0f - y);
        editor->ConstrainAllPoints();
        // Cleared after the points are in place, so that the loaded curve counts as unedited and
        // OpenMenu passes its index.
        editor->SetModifiedSinceLoad(false);
        // The three values identify the current curve together and are set only once loading has
        // succeeded.
        mCurrentCurveName = name;
        mCurrentCurveIsUser = userCurve;
        mCurrentCurveIndex = index;
    }
    catch (const CException& exception)
    {
        fail(" : " + exception.Message());
    }
    catch (const std::exception& exception)
    {
        fail(std::string(" : ") + exception.what());
    }
    catch (...)
    {
        fail({});
    }
}

// Writes the editor's points under the name typed into the dialog and returns whether that worked.
// The lists are not touched; the new file appears when the folders are next scanned.
bool BrowsableVelocityEditor::SaveVelocityCurveFile(IOkCancelDialog& dialog)
{
    DeprecatedVelocityCurveEditor* editor = GetCurveEditor();
    if (editor == nullptr)
        return false;
    const std::string name = dialog.GetFieldText(kNameField);
    if (!IsSafeCurveName(name))
    {
        CLOG_LOCATED("midi", CLog::kError, "[VelocityCurve] invalid curve name: ", name);
        return false;
    }
    const fs::path folder = GetBaseFolder() / "User";
    std::error_code error;
    // The User folder is created on demand. Its error code is not examined here; the result of
    // SaveXmlFile below decides about success.
    if (!fs::is_directory(folder, error))
        fs::create_directory(folder, error);
    const fs::path path = folder / (name + "." + kExtension);

    XmlDocument document;
    XmlNode* root = CreateXmlDocumentRoot(&document);
    if (root == nullptr)
    {
        CLOG_LOCATED("midi", CLog::kError, " Error on opening XML document.");
        return false;
    }
    // Points are written in the editor's order, which is also the order in which LoadProfile reads
    // them back. Coordinates keep six decimals, so a third is stored as 0.333333.
    for (const auto& [x, y] : editor->GetPoints())
    {
        XmlNode* point = AddXmlNode(document, root, "velocity-curve-point");
        AddXmlAttribute(document, point, "x", SixDecimals(x));
        AddXmlAttribute(document, point, "y", SixDecimals(y));
    }
    if (!SaveXmlFile(path.string(), &document))
    {
        CLOG_LOCATED("midi", CLog::kError, " Failed to save midi config pref on file ", path.string());
        return false;
    }
    return true;
}

void BrowsableVelocityEditor::OpenSaveDialog()
{
    // An existing dialog object means that one is still open, so a second request does nothing
    // until the closing callback has reset it.
    if (mSaveDialog != nullptr)
        return;
    juce::Component::SafePointer<BrowsableVelocityEditor> self(this);
    // If the component has gone in the meantime, nothing is saved and the dialog is told false.
    const auto save = [self](IOkCancelDialog& dialog) {
        return self != nullptr && self->SaveVelocityCurveFile(dialog);
    };
    // The same field name is used again when the text is read for saving. The field is given the
    // current curve's name, which is empty when no curve has been loaded.
    mSaveDialog = IOkCancelDialog::Create("Save current velocity curve",
                                          "Please choose a new name \nfor this velocity curve", kNameField,
                                          mCurrentCurveName, save);
    // The dialog goes once its window has gone.
    mSaveDialog->Open([self](int) {
        if (self != nullptr)
            self->mSaveDialog.reset();
    });
}

} // namespace Corvane::JuceCorvaneLib
