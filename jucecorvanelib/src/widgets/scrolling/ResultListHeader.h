#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultListAttributes.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultListColumn.h"

#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The header row over a result list: an optional title and subtitle, the
    column labels, and per column an optional sort button, title menu button
    and label component found among its children. It only reports the sort
    and title the user asked for; the list's owner applies them. Message
    thread only. */
class ResultListHeader : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnColumnTitleChanged(int /*column*/, int /*titleIndex*/, bool /*byUser*/) {}
        virtual void OnSortChanged(int /*column*/, int /*titleIndex*/, bool /*direction*/) {}
    };

    static constexpr const char* kSortUp = "\xef\x83\x98";   // U+F0D8
    static constexpr const char* kSortDown = "\xef\x83\x97"; // U+F0D7

    ResultListHeader(const std::string& name, const ResultListAttributes& attributes);
    ~ResultListHeader() override;

    void AddListener(IListener* listener) { mListeners.insert(listener); }
    void RemoveListener(IListener* listener) { mListeners.erase(listener); }
    void SetActiveColumn(std::size_t column);
    void NotifyColumnTitleChanged(int column, int titleIndex, bool byUser);
    void NotifySort(int column, int titleIndex, bool direction);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    void SetColumns(std::vector<ResultListColumn> columns) { mColumns = std::move(columns); }
    const std::vector<ResultListColumn>& GetColumns() const { return mColumns; }
    std::size_t GetActiveColumn() const { return mActiveColumn; }
    void SetTitleText(const std::string& text) { mTitleText = text; }
    void SetSubtitleText(const std::string& text) { mSubtitleText = text; }
    float GetWidthAtLoad() const { return mWidthAtLoad; }
    float GetScrollbarWidth() const { return mScrollbarWidth; }
    bool IsLoaded() const { return mLoaded; }
    /** The labels' top: a quarter of the height per title line when there is a title. */
    int GetLabelsTop() const;

protected:
    std::vector<ResultListColumn>& Columns() { return mColumns; }
    std::set<IListener*>& GetListeners() { return mListeners; }
    void ShowDirection(ResultListColumn& column);

private:
    juce::Colour HeaderTextColour() const;
    juce::Colour ColumnColour(std::size_t column) const;
    void ChooseTitle(std::size_t column);
    void ApplyTitleChoice(std::size_t column, int id);

    std::set<IListener*> mListeners;
    bool mLoaded = false;
    std::string mTitleText;
    std::string mSubtitleText;
    bool mDisplayTitle = true;
    juce::Colour mTitleColour, mHeaderColour, mBarColour, mTextActiveColour, mTextGreyColour;
    std::string mTitleFontName;
    std::string mFontName;
    juce::Font mTitleFont, mFont;
    float mTitleFontSize = 0.0f;
    float mFontSize = 0.0f;
    float mScrollbarWidth = 0.0f;
    float mPadding = 0.0f;
    float mWidthAtLoad = 0.0f;
    std::size_t mActiveColumn = 0;
    std::vector<ResultListColumn> mColumns;
};

} // namespace Corvane::JuceCorvaneLib
