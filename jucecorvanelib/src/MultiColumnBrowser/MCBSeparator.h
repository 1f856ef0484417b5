#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
class UIBuilder;
} // namespace DeclarativeUI

/** The strip drawn between two rows of a browser column ("MCBItemseparator"),
    or between two items of one grid line when vertical. Declared once as a
    template; every column clones it, and clones it again for every gap. */
class MCBSeparator : public DeclarativeUI::SmartComponent
{
public:
    MCBSeparator(const std::string& name, DeclarativeUI::SShared* context);
    ~MCBSeparator() override;

    static std::unique_ptr<MCBSeparator> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    /** "list-names" and "is-vertical". */
    void ReadAttributes(const XmlNode* node, const XmlNode* styleNode);
    /** A clone named "tmp", with the template's attributes, not yet placed. */
    std::unique_ptr<MCBSeparator> Clone() const;
    /** Takes the template's look and name (index -1 keeps the template's) and
        places the clone. */
    void SetupFromTemplate(const MCBSeparator& separatorTemplate, std::int64_t index, int rowExtent, int itemWidth,
                           std::int64_t count);
    /** Bounds after row `separatorIndex`; count -1 keeps the template's place. */
    void PlaceInList(const MCBSeparator& separatorTemplate, int rowExtent, int itemWidth, std::int64_t count);

    const std::vector<std::string>& GetListNames() const { return mListNames; }
    bool IsVertical() const { return mIsVertical; }
    std::uint64_t separatorIndex = 0;
    /** The height of the column's row separators: a vertical separator's
        grid line starts every (row extent + gap) pixels. */
    int lineGap = 0;

private:
    std::vector<std::string> mListNames;
    bool mIsVertical = false;
    DeclarativeUI::SShared* mContext;
};

} // namespace Corvane::JuceCorvaneLib
