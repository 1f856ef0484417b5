#pragma once

#include "jucecorvanelib/src/widgets/Flex.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
class UIBuilder;
} // namespace DeclarativeUI

/** One signal connection made inside every copy, by child names as written
    in the XML (the copy's prefix is added). */
struct DynaListConnection
{
    std::string source;
    std::string signal;
    std::string destination;
    std::string slot;
};

/** What a "dynalist" element declares. */
struct DynaListAttributes
{
    /** 0 vertical stack, 1 wrapping grid. */
    std::int32_t display = 0;
    /** Unscaled pixels before, between and after items. */
    std::int32_t padding = 0;
    std::string templateName;
    std::uint64_t initialCount = 0;
    std::vector<DynaListConnection> connections;
};

/** A list ("dynalist") of copies of one template child, grown and shrunk by
    its slots "Resize", "EmplaceBack" and "DeleteBack". Copies are named
    <index><name> down the whole tree, wired by the declared connections,
    and stacked vertically or placed in a wrapping grid; the list's height
    follows them. Items are owned by the named children; the item list only
    refers to them. Message thread only. */
class DynaList : public Flex, public DynaListAttributes
{
public:
    DynaList(const std::string& name, DynaListAttributes attributes);
    ~DynaList() override;

    /** Throws CException for a missing required attribute. */
    static DynaListAttributes ReadAttributes(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context);
    static std::unique_ptr<DynaList> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    /** Makes copies of kinds the list does not know; none here. */
    virtual std::unique_ptr<DeclarativeUI::SmartComponent> CreateCustomClone(DeclarativeUI::SmartComponent& source,
                                                                             const std::string& name);

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    bool TryRegisterSlot(const std::string& name) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* widget) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* widget) override;
    void UpdateLayout() override;

    /** A negative count is 0. */
    void Resize(int count);
    void EmplaceBack();
    void DeleteBack();
    void Relayout(int from);

    const std::vector<DeclarativeUI::SmartComponent*>& GetItems() const { return mItems; }
    DeclarativeUI::SmartComponent* GetTemplate() const { return mTemplate; }

protected:
    int GetItemGap() const override;

private:
    std::unique_ptr<DeclarativeUI::SmartComponent> Clone(DeclarativeUI::SmartComponent& source,
                                                         const std::string& prefix);
    DeclarativeUI::SmartComponent* FindInCopy(DeclarativeUI::SmartComponent& copy, const std::string& name) const;
    void DeleteLast();
    int ScaledPadding() const;

    /** Attribute writes per template widget, collected once for a batch of
        copies: reading every attribute of a widget is what copying costs. */
    struct CopyPlan
    {
        const AttributesDescription* description = nullptr;
        std::vector<AttributesHolder::AttributeWrite> writes;
    };

    bool mBusy = false;
    bool mInBatch = false;
    std::unordered_map<const DeclarativeUI::SmartComponent*, CopyPlan> mCopyPlans;
    std::vector<DeclarativeUI::SmartComponent*> mItems;
    DeclarativeUI::SmartComponent* mTemplate = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
