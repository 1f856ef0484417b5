/*
 * Reads a folder of template files into one flat list and shows it as pages of tiles. The list
 * starts with one tile per category, followed by each category's templates as one block; counts
 * holds the block sizes, so a page is located by adding them up. mCurrentCategory, 0 for the
 * category tiles, and mCurrentPage select what is shown: clicks change them and ShowPage rebuilds
 * the container. Init must run before the first visible Show, which loads the catalogue. Clicking
 * a template hands its texts to the advanced panel.
 */
#include "jucecorvanelib/src/debug/WidgetEditorCatalogPanel.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/debug/WidgetEditor.h"
#include "jucecorvanelib/src/debug/WidgetEditorAdvancedPanel.h"
#include "jucecorvanelib/src/debug/WidgetPreviewer.h"
#include "jucecorvanelib/src/debug/WidgetTemplateComponent.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/resources/Resources.h"
#include "basictools/xml/XmlDocument.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <set>

namespace Corvane::JuceCorvaneLib::Debug
{

namespace
{
// The '>' still belongs to the element before it; only the comma is a pure separator.
constexpr const char* kSeparator = ">,";
} // namespace

// Columns and templates per page are raised to at least 1 because ShowPage divides by them.
WidgetEditorCatalogPanel::WidgetEditorCatalogPanel(IWidgetPreviewSource* source, DeclarativeUI::SmartComponent* panel,
                                                   WidgetEditor* editor, std::size_t columns,
                                                   std::size_t templatesPerPage, int tileMargin)
    : WidgetEditorPanel(source, panel, editor),
      mColumns(std::max<std::size_t>(columns, 1)),
      mTemplatesPerPage(std::max<std::size_t>(templatesPerPage, 1)),
      mTileMargin(tileMargin)
{
}

// The tiles leave the container before the catalogue that owns them is freed, so the container is
// not left holding deleted tiles.
WidgetEditorCatalogPanel::~WidgetEditorCatalogPanel()
{
    for (Button* button : {mPreviousButton, mNextButton, mBackButton})
        if (button != nullptr)
            button->RemoveListener(this);
    DetachTiles();
    mCatalog.reset();
}

void WidgetEditorCatalogPanel::Init(DeclarativeUI::UIBuilder& builder)
{
    WidgetEditorPanel::Init(builder);
    mPreviousButton = FindComponentAs<Button>("catalog-templates-previous-button");
    mNextButton = FindComponentAs<Button>("catalog-templates-next-button");
    mBackButton = FindComponentAs<Button>("catalog-templates-back-button");
    for (Button* button : {mPreviousButton, mNextButton, mBackButton})
        button->AddListener(this);
}

// The side panel is hidden in both cases, also when the catalogue itself is being closed.
void WidgetEditorCatalogPanel::Show(bool visible)
{
    if (mSidePanel != nullptr)
        mSidePanel->setVisible(false);
    if (mPanel == nullptr)
        return;
    if (!visible)
    {
        mPanel->setVisible(false);
        return;
    }
    mPanel->setVisible(true);
    // The container pointer doubles as the mark of a finished load. If Load throws because the
    // container is missing, it stays null and the next Show tries again. Later shows keep the
    // category and page.
    if (mTileContainer == nullptr)
        Load();
    else
        ShowPage();
}

std::string WidgetEditorCatalogPanel::TemplateFolder()
{
    std::string folder = Resources::GetInstance().GetResourcesFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "gui_xml/widgetEditorTemplatesGenerated/";
}

// For "<a/>,<b/>,<c/>" the component is "<a/>" and the styles are "<b/>" and "<c/>". Without a
// separator the whole text is the component.
void WidgetEditorCatalogPanel::SplitTemplateText(const std::string& text, std::string& component,
                                                 std::vector<std::string>& styles)
{
    styles.clear();
    std::size_t end = text.find(kSeparator);
    if (end == std::string::npos)
    {
        component = text;
        return;
    }
    component = text.substr(0, end + 1);
    for (;;)
    {
        // Steps over the '>' and the comma; whatever stands before the next '<' is dropped. A
        // trailing separator adds no empty style.
        const std::size_t start = text.find('<', end + 2);
        if (start == std::string::npos)
            return;
        end = text.find(kSeparator, start);
        if (end == std::string::npos)
        {
            styles.push_back(text.substr(start));
            return;
        }
        styles.push_back(text.substr(start, end + 1 - start));
    }
}

std::unique_ptr<WidgetEditorCatalogPanel::Catalog> WidgetEditorCatalogPanel::LoadCatalog(const std::string& folder)
{
    namespace fs = std::filesystem;
    auto catalog = std::make_unique<Catalog>();
    // Entry 0 exists from the start, so ShowPage finds a count of 0 tiles in an empty catalogue.
    catalog->counts = {0};

    std::error_code error;
    // Folder listings come in no stable order: categories are sorted by name.
    std::set<std::string> categories;
    for (fs::directory_iterator it(fs::u8path(folder), error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error))
            categories.insert(it->path().filename().u8string());
    if (error)
    {
        CLOG("gui", CLog::kError, "Widget templates folder not found: ", folder);
        return catalog;
    }

    for (const std::string& category : categories)
    {
        const fs::path categoryPath = fs::u8path(folder) / fs::u8path(category);
        std::set<std::string> names;
        // An error in one category ends only that listing; the names read so far are still used.
        std::error_code listError;
        for (fs::directory_iterator it(categoryPath, listError), end; !listError && it != end; it.increment(listError))
        {
            const std::string name = it->path().filename().u8string();
            // Only the exact lower-case ending counts: "a.xml" is taken, "a.XML" and "a.xml.bak"
            // are not.
            const std::size_t dot = name.rfind('.');
            if (dot != std::string::npos && name.compare(dot + 1, std::string::npos, "xml") == 0 &&
                it->is_regular_file(listError))
                names.insert(name);
        }
        // 0 means that the category has no tile yet; real numbers start at 1, as entry 0 counts
        // the tiles. The tile is made with the first template that has text, so a folder without
        // one gets none.
        std::size_t number = 0;
        for (const std::string& name : names)
        {
            const std::string text = ReadFileToString((categoryPath / fs::u8path(name)).u8string(), kDefaultMaxXmlBytes);
            if (text.empty())
                continue;
            WidgetTemplateItem item;
            SplitTemplateText(text, item.componentText, item.styleTexts);
            item.name = name.substr(0, name.size() - 4);
            if (number == 0)
            {
                catalog->counts.push_back(0);
                number = catalog->counts.size() - 1;
                // The tile previews the category's first template and goes behind the existing
                // tiles, pushing the templates back by one. Its position is its index among the
                // tiles, so position + 1 is the category's entry in counts, which the click
                // handler relies on.
                WidgetTemplateItem tile;
                tile.category = 0;
                tile.name = category;
                tile.componentText = item.componentText;
                tile.styleTexts = item.styleTexts;
                tile.position = static_cast<std::size_t>(catalog->counts[0]);
                catalog->items.insert(catalog->items.begin() + catalog->counts[0], std::move(tile));
                ++catalog->counts[0];
            }
            item.category = number;
            // The end of the category's block is the sum of the earlier counts plus its own. With
            // counts {2, 3, 0}, the first template of category 2 goes to 2 + 3 + 0 = 5.
            const int before = std::accumulate(catalog->counts.begin(), catalog->counts.begin() + number, 0);
            item.position = static_cast<std::size_t>(before + catalog->counts[number]);
            catalog->items.insert(catalog->items.begin() + static_cast<std::ptrdiff_t>(item.position),
                                  std::move(item));
            ++catalog->counts[number];
        }
    }
    return catalog;
}

// The old tiles are detached first, because assigning the new catalogue deletes them.
void WidgetEditorCatalogPanel::Load()
{
    DetachTiles();
    mCatalog = LoadCatalog(TemplateFolder());
    mTileContainer = mPanel->FindChildRecursive("catalog-templates", true);
    if (mTileContainer == nullptr)
        CORVANE_THROW("Component \"catalog-templates\" not found.");
    // Tiles are made only once the list is complete: a later insert could move the item that was
    // passed to a tile.
    for (WidgetTemplateItem& item : mCatalog->items)
    {
        item.tile = std::make_unique<WidgetTemplateComponent>(item, mSource);
        // Tiles keep the margin between them in a flowing container.
        auto& flex = item.tile->GetFlexItem();
        // Half on each side adds up between neighbours: a margin of 20 gives 10 + 10.
        flex.marginLeft = flex.marginRight = mTileMargin / 2;
        flex.marginTop = flex.marginBottom = mTileMargin / 2;
        item.tile->AddListener(this);
    }
    mCurrentCategory = 0;
    mCurrentPage = 0;
    ShowPage();
}

// Copes with a partial load, where there is no catalogue, no tile or no container yet. The tiles
// themselves stay owned by their items.
void WidgetEditorCatalogPanel::DetachTiles()
{
    if (mCatalog == nullptr)
        return;
    for (WidgetTemplateItem& item : mCatalog->items)
    {
        if (item.tile == nullptr)
            continue;
        item.tile->RemoveListener(this);
        if (mTileContainer != nullptr)
        {
            mTileContainer->DetachNamedChild(item.tile.get());
            mTileContainer->removeChildComponent(item.tile.get());
        }
    }
}

// Index of the category's first entry in the list: counts {2, 3, 4} give 0, 2 and 5 for categories
// 0, 1 and 2. A category past the end gives the total. The catalogue must exist.
std::size_t WidgetEditorCatalogPanel::FirstOfCategory(std::size_t category) const
{
    const auto& counts = mCatalog->counts;
    const std::size_t last = std::min(category, counts.size());
    return static_cast<std::size_t>(std::accumulate(counts.begin(), counts.begin() + last, 0));
}

void WidgetEditorCatalogPanel::ShowPage()
{
    if (mCatalog == nullptr || mTileContainer == nullptr)
        return;
    const auto& counts = mCatalog->counts;
    mItemCount = mCurrentCategory < counts.size() ? static_cast<std::size_t>(counts[mCurrentCategory]) : 0;
    // Rounds up: 9 items at 8 per page give (9 + 7) / 8 = 2 pages, and 0 items give 0.
    mPageCount = (mItemCount + mTemplatesPerPage - 1) / mTemplatesPerPage;
    // Fewer items than columns share the full width. At width 800 and margin 20, 4 columns give
    // tiles of 180, but 2 items give 380. A narrow container can make this negative, hence the
    // clamp to 0 below.
    const int cell = mItemCount == 0 ? 0
                                     : mTileContainer->getWidth() / static_cast<int>(std::min(mColumns, mItemCount)) -
                                           mTileMargin;
    const std::size_t categoryStart = FirstOfCategory(mCurrentCategory);
    const std::size_t first = categoryStart + mTemplatesPerPage * mCurrentPage;
    const bool lastPage = mCurrentPage + 1 >= mPageCount;
    // The last page ends with the category, not with a full page, or it would run into the next
    // one. With counts {2, 9} and 8 per page, category 1 shows items 2 to 9, then only item 10.
    const std::size_t end = lastPage ? categoryStart + mItemCount : first + mTemplatesPerPage;

    for (std::size_t i = 0; i < mCatalog->items.size(); ++i)
    {
        WidgetTemplateComponent* tile = mCatalog->items[i].tile.get();
        if (tile == nullptr)
            continue;
        // Every tile is taken out first and the page's tiles are added again, so the children
        // follow the order of the list.
        tile->setVisible(false);
        mTileContainer->DetachNamedChild(tile);
        mTileContainer->removeChildComponent(tile);
        if (i < first || i >= end)
            continue;
        tile->setBounds(0, 0, std::max(cell, 0), std::max(cell, 0));
        // Only tiles on the page are refreshed, after they have their size.
        tile->UpdatePreview();
        tile->setVisible(true);
        mTileContainer->addAndMakeVisible(tile);
        mTileContainer->AddNamedChild(tile);
    }
    mPreviousButton->setVisible(mCurrentPage > 0);
    mNextButton->setVisible(!lastPage);
    mBackButton->setVisible(mCurrentCategory > 0);
    // Comes after the loop, when the container holds its final set of children.
    mTileContainer->UpdateAfterChildrenLoading();
}

// Each branch only changes the category or page and leaves the drawing to ShowPage at the end;
// opening a template returns early instead.
void WidgetEditorCatalogPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* source,
                                                       const juce::MouseEvent&)
{
    if (source == nullptr || mCatalog == nullptr)
        return;
    if (source == mPreviousButton)
    {
        if (mCurrentPage > 0)
            --mCurrentPage;
    }
    else if (source == mNextButton)
    {
        if (mCurrentPage + 1 < mPageCount)
            ++mCurrentPage;
    }
    else if (source == mBackButton)
    {
        // Leads to the first page of categories, whichever page the category was opened from.
        mCurrentPage = 0;
        mCurrentCategory = 0;
    }
    else if (auto* tile = dynamic_cast<WidgetTemplateComponent*>(source))
    {
        const WidgetTemplateItem& item = tile->GetItem();
        if (mCurrentCategory == 0)
        {
            // The tile at position 2 opens category 3.
            mCurrentCategory = item.position + 1;
            mCurrentPage = 0;
        }
        else if (mEditor != nullptr && mEditor->GetAdvancedPanel() != nullptr)
        {
            WidgetEditorAdvancedPanel& advanced = *mEditor->GetAdvancedPanel();
            mEditor->ShowAdvancedPanel();
            advanced.componentText = item.componentText;
            advanced.styleTexts = item.styleTexts;
            advanced.RefreshEditors();
            // Called on the previewer directly to pass empty loop values; the panel's own Preview
            // would pass those of its component location.
            advanced.GetPreviewer()->Preview(item.componentText, item.styleTexts, {});
            return;
        }
    }
    ShowPage();
}

} // namespace Corvane::JuceCorvaneLib::Debug
