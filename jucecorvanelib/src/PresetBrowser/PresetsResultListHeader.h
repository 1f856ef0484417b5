#pragma once

#include "jucecorvanelib/src/widgets/scrolling/ResultListHeader.h"

#include <boost/signals2.hpp>

#include <string>

namespace Corvane::JuceCorvaneLib
{

class Button;

/** The header over the preset result list: NAME, TYPE and DESIGNER or BANK
    columns, the favourites and featured filter buttons placed above the
    list's like and featured icons, and the result-count texts. Message
    thread only. */
class PresetsResultListHeader : public ResultListHeader
{
public:
    class IListener : public ResultListHeader::IListener
    {
    public:
        virtual void OnFavoritesToggled(bool on, bool refresh) = 0;
        virtual void OnFeaturedToggled(bool on, bool refresh) = 0;
    };

    static constexpr int kDefaultFeaturedOffset = 40;

    PresetsResultListHeader(const std::string& name, const ResultListAttributes& attributes);
    ~PresetsResultListHeader() override;

    void SetColumns(bool twoColumns);
    bool IsTwoColumns() const { return mTwoColumns; }
    void SetFeaturedIconOffset(int offset) { mFeaturedIconOffset = offset; }
    int GetFeaturedIconOffset() const { return mFeaturedIconOffset; }

    /** Throws CException when the favourites or featured button is missing. */
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    void NotifyFavoritesToggled(bool on, bool refresh);
    void NotifyFeaturedToggled(bool on, bool refresh);
    void UpdateResultCount(int selected, int results);
    /** choice: the third column's title, -1 for none. */
    void ResetSortAndColumn(int choice);
    /** The column shows its title of that index, listeners untold; an
        index beyond its titles leaves the first. */
    void SetColumnChoice(std::size_t column, int choice);
    void PlaceFilterButtons();

    const std::string& GetCountText() const { return mCountText; }
    Button* GetFavoritesButton() const { return mFavoritesButton; }
    Button* GetFeaturedButton() const { return mFeaturedButton; }
    Button* GetRandomButton() const { return mRandomButton; }

private:
    void LeaveButtons();
    /** A click on the heading of a column that does not sort the list yet:
        it sorts by that column and its title choice; false for any other
        component. */
    bool SortByOtherHeading(DeclarativeUI::SmartComponent* component);

    bool mTwoColumns = false;
    int mFeaturedIconOffset = kDefaultFeaturedOffset;
    Button* mFavoritesButton = nullptr;
    Button* mFeaturedButton = nullptr;
    Button* mRandomButton = nullptr;
    std::string mCountText;
    boost::signals2::signal<void(const std::string&)> mNumSelectedText;
    boost::signals2::signal<void(const std::string&)> mNumSelectedShowResultsText;
};

} // namespace Corvane::JuceCorvaneLib
