#pragma once

#include "jucecorvanelib/src/debug/WidgetEditorPanel.h"
#include "jucecorvanelib/src/debug/WidgetTemplateItem.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class Button;
}

namespace Corvane::JuceCorvaneLib::Debug
{

/** The template catalogue: category tiles, then a category's templates, in
    pages of live previews; a template opens in the advanced panel. The
    templates are read from the resources' template folder once, on first
    show. Message thread only; not copyable. */
class WidgetEditorCatalogPanel : public WidgetEditorPanel
{
public:
    /** The category tiles, then every category's templates, with the item
        counts: entry 0 counts the categories, entry c the templates of c. */
    struct Catalog
    {
        std::vector<WidgetTemplateItem> items;
        std::vector<int> counts;
    };

    WidgetEditorCatalogPanel(IWidgetPreviewSource* source, DeclarativeUI::SmartComponent* panel, WidgetEditor* editor,
                             std::size_t columns = 4, std::size_t templatesPerPage = 8, int tileMargin = 20);
    ~WidgetEditorCatalogPanel() override;

    void Init(DeclarativeUI::UIBuilder& builder) override;
    void Show(bool visible) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* source, const juce::MouseEvent& e) override;

    /** Lays out the tiles of the current category's current page. */
    void ShowPage();

    /** "<resources>gui_xml/widgetEditorTemplatesGenerated/". */
    static std::string TemplateFolder();
    /** The catalogue of a template folder: category folders in byte order,
        templates (".xml" files) in byte order of their names; empty files
        and folders without templates are skipped. A missing folder logs once
        and gives an empty catalogue. */
    static std::unique_ptr<Catalog> LoadCatalog(const std::string& folder);
    /** A template file's text: the component, then the styles, each ending
        at a ">" directly followed by ","; the texts keep every character. */
    static void SplitTemplateText(const std::string& text, std::string& component, std::vector<std::string>& styles);

    const Catalog* GetCatalog() const { return mCatalog.get(); }
    std::size_t GetCurrentCategory() const { return mCurrentCategory; }
    std::size_t GetCurrentPage() const { return mCurrentPage; }
    std::size_t GetPageCount() const { return mPageCount; }
    DeclarativeUI::SmartComponent* GetTileContainer() const { return mTileContainer; }
    Button* GetPreviousButton() const { return mPreviousButton; }
    Button* GetNextButton() const { return mNextButton; }
    Button* GetBackButton() const { return mBackButton; }

private:
    void Load();
    void DetachTiles();
    std::size_t FirstOfCategory(std::size_t category) const;

    std::size_t mCurrentCategory = 0;
    std::size_t mCurrentPage = 0;
    std::size_t mPageCount = 0;
    std::size_t mColumns;
    std::size_t mTemplatesPerPage;
    int mTileMargin;
    std::size_t mItemCount = 0;
    std::unique_ptr<Catalog> mCatalog;
    DeclarativeUI::SmartComponent* mTileContainer = nullptr;
    Button* mPreviousButton = nullptr;
    Button* mNextButton = nullptr;
    Button* mBackButton = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::Debug
