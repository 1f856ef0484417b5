#include "jucecorvanelib/src/widgets/DynaList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMouseGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/Shadower.h"
#include "jucecorvanelib/src/widgets/meters/ProgressBar.h"
#include "jucecorvanelib/src/widgets/Spinner.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
/** Makes a copy of the source's kind, or null when the source is not of it. */
using CloneKind = std::function<std::unique_ptr<SmartComponent>(SmartComponent& source, const std::string& name)>;

/** Kinds in the order they are tested; the first that matches makes the
    copy. A derived kind must come before its base. */
const std::vector<CloneKind>& CloneKinds()
{
    static const std::vector<CloneKind> kinds{
        [](SmartComponent& source, const std::string& name) -> std::unique_ptr<SmartComponent> {
            auto* button = dynamic_cast<Button*>(&source);
            return button != nullptr ? std::make_unique<Button>(name, button->IsToggleable()) : nullptr;
        },
        [](SmartComponent& source, const std::string& name) -> std::unique_ptr<SmartComponent> {
            return dynamic_cast<ProgressBar*>(&source) != nullptr ? std::make_unique<ProgressBar>(name) : nullptr;
        },
        [](SmartComponent& source, const std::string& name) -> std::unique_ptr<SmartComponent> {
            return dynamic_cast<DeclarativeUI::SmartComponentMouseGroup*>(&source) != nullptr
                       ? std::make_unique<DeclarativeUI::SmartComponentMouseGroup>(name)
                       : nullptr;
        },
        [](SmartComponent& source, const std::string& name) -> std::unique_ptr<SmartComponent> {
            auto* flex = dynamic_cast<Flex*>(&source);
            if (flex == nullptr)
                return nullptr;
            auto copy = std::make_unique<Flex>(name);
            copy->CopySettingsFrom(*flex);
            return copy;
        },
        [](SmartComponent& source, const std::string& name) -> std::unique_ptr<SmartComponent> {
            auto* spinner = dynamic_cast<Spinner*>(&source);
            if (spinner == nullptr)
                return nullptr;
            auto copy = std::make_unique<Spinner>(name, spinner->GetPeriod());
            copy->SetSpinning(spinner->IsSpinning());
            return copy;
        },
        [](SmartComponent& source, const std::string& name) -> std::unique_ptr<SmartComponent> {
            auto* shadower = dynamic_cast<Shadower*>(&source);
            if (shadower == nullptr)
                return nullptr;
            // The template holds fractions of its height; the copy loads from pixels again.
            Shadower::Settings settings = shadower->GetSettings();
            const float h = static_cast<float>(source.getHeight());
            settings.radius *= h;
            settings.offsetX *= h;
            settings.offsetY *= h;
            return std::make_unique<Shadower>(name, settings);
        },
    };
    return kinds;
}
} // namespace

DynaList::DynaList(const std::string& name, DynaListAttributes attributes)
    : Flex(name), DynaListAttributes(std::move(attributes))
{
    if (display == 0)
    {
        SetDirection(2);
        SetVerticalAlign(0);
        SetAlignItems(0);
        SetHorizontalAlign(4);
        SetStretchToWidth(true);
    }
}

DynaList::~DynaList()
{
    for (SmartComponent* item : mItems)
        item->RemoveListener(this);
}

DynaListAttributes DynaList::ReadAttributes(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    DynaListAttributes attributes;
    attributes.display =
        context.ExpandConstants(XMLUtils::GetAttributeOr("display", &node, style, "vertical")) == "grid" ? 1 : 0;
    attributes.padding =
        XMLUtils::GetAttribute<int>("padding", &node, style, 0, context.GetDoubleConstants(), INT32_MAX);
    attributes.templateName = context.GetRequiredAttribute("template-comp", &node, style, name);
    attributes.initialCount = XMLUtils::GetAttribute<unsigned>("initial-nb-elem", &node, style, 0u,
                                                               context.GetDoubleConstants(), UINT_MAX);
    for (XmlNode* child = XMLUtils::FirstChildElement(node); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        if (XMLUtils::NameOf(*child) != "signals")
            continue;
        for (XmlNode* connect = XMLUtils::FirstChildElement(*child); connect != nullptr;
             connect = XMLUtils::NextSiblingElement(*connect))
        {
            if (XMLUtils::NameOf(*connect) != "connect")
                continue;
            DynaListConnection connection;
            connection.source = context.GetRequiredAttribute("src", connect, nullptr, name);
            connection.signal = context.GetRequiredAttribute("signal", connect, nullptr, name);
            connection.destination = context.GetRequiredAttribute("dest", connect, nullptr, name);
            connection.slot = context.GetRequiredAttribute("slot", connect, nullptr, name);
            attributes.connections.push_back(std::move(connection));
        }
    }
    return attributes;
}

std::unique_ptr<DynaList> DynaList::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    return std::make_unique<DynaList>(name, ReadAttributes(node, name, builder.GetContext()));
}

std::unique_ptr<SmartComponent> DynaList::CreateCustomClone(SmartComponent&, const std::string&)
{
    return nullptr;
}

// -- Items --------------------------------------------------------------------------------------

void DynaList::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    mTemplate = FindChildRecursive(templateName, false);
    if (mTemplate == nullptr)
        CORVANE_THROW(name + ": can't find template_comp '" + templateName + "'. Must be a direct child of " + name +
                      ".");
    mTemplate->setVisible(false);
    Resize(static_cast<int>(std::min<std::uint64_t>(initialCount, INT_MAX)));
    if (mItems.empty())
        Relayout(0);
}

void DynaList::Resize(int count)
{
    const std::size_t target = count < 0 ? 0 : static_cast<std::size_t>(count);
    if (target < mItems.size())
    {
        while (mItems.size() > target)
            DeleteLast();
        Relayout(mItems.size() < 2 ? 0 : static_cast<int>(mItems.size()) - 1);
    }
    else if (target > mItems.size())
    {
        mItems.reserve(target);
        mCopyPlans.clear();
        mInBatch = true;
        try
        {
            while (mItems.size() < target)
                EmplaceBack();
        }
        catch (...)
        {
            mInBatch = false;
            mCopyPlans.clear();
            throw;
        }
        mInBatch = false;
        mCopyPlans.clear();
    }
}

void DynaList::DeleteBack()
{
    if (!mItems.empty())
        DeleteLast();
    Relayout(mItems.size() < 2 ? 0 : static_cast<int>(mItems.size()) - 1);
}

void DynaList::DeleteLast()
{
    SmartComponent* item = mItems.back();
    mItems.pop_back();
    // Leave first, so the item's deletion starts no layout pass over it.
    item->RemoveListener(this);
    removeChildComponent(item);
    DeleteNamedChild(item);
}

void DynaList::EmplaceBack()
{
    if (mTemplate == nullptr)
        return;
    const std::size_t index = mItems.size();
    const std::string prefix = std::to_string(index);
    if (!mInBatch)
        mCopyPlans.clear();
    std::unique_ptr<SmartComponent> clone = Clone(*mTemplate, prefix);
    SmartComponent* item = clone.get();
    item->setVisible(true);
    addChildComponent(item, -1);
    mItems.push_back(item);
    item->AddListener(this);
    AddNamedChild(clone.release());
    item->UpdateAfterChildrenLoading();
    item->SetScaleSource(GetRenderState());
    const std::string name = getName().toStdString();
    for (const DynaListConnection& connection : connections)
    {
        SmartComponent* source = FindInCopy(*item, prefix + connection.source);
        if (source == nullptr)
            CORVANE_THROW(name + ": can't find signal src " + prefix + connection.source);
        SmartComponent* destination = FindInCopy(*item, prefix + connection.destination);
        if (destination == nullptr)
            CORVANE_THROW(name + ": can't find signal dest " + prefix + connection.destination);
        DeclarativeUI::SignalConnector(source, destination).Connect(connection.signal, connection.slot);
    }
    if (!mInBatch)
        mCopyPlans.clear();
    Relayout(static_cast<int>(index));
}

SmartComponent* DynaList::FindInCopy(SmartComponent& copy, const std::string& name) const
{
    if (copy.getName().toStdString() == name)
        return &copy;
    return copy.FindChildRecursive(name, true);
}

std::unique_ptr<SmartComponent> DynaList::Clone(SmartComponent& source, const std::string& prefix)
{
    const std::string name = prefix + source.getName().toStdString();
    std::unique_ptr<SmartComponent> clone;
    for (const CloneKind& kind : CloneKinds())
        if ((clone = kind(source, name)) != nullptr)
            break;
    if (clone == nullptr)
        clone = CreateCustomClone(source, name);
    if (clone == nullptr)
        clone = std::make_unique<SmartComponent>(name);
    clone->setBounds(source.getBounds());
    CopyPlan& plan = mCopyPlans[&source];
    if (plan.description != &clone->GetAttributesDescription())
    {
        plan.description = &clone->GetAttributesDescription();
        plan.writes = clone->CollectAttributeWrites(source);
    }
    clone->WriteAttributes(plan.writes);
    for (const IDrawable* drawable : source.GetAdditionalDrawables())
        if (std::unique_ptr<IDrawable> copy = SmartComponent::CopyDrawable(drawable))
            clone->AddOwnedDrawable(std::move(copy));
    for (const SmartComponent::NamedChild& child : source.GetNamedChildren())
    {
        if (child.component == nullptr)
            continue;
        std::unique_ptr<SmartComponent> childClone = Clone(*child.component, prefix);
        SmartComponent* added = childClone.get();
        clone->addChildComponent(added, -1);
        clone->AddNamedChild(childClone.release());
        added->UpdateAfterChildrenLoading();
        added->SetScaleSource(GetRenderState());
    }
    if (dynamic_cast<Flex*>(clone.get()) != nullptr)
        clone->InitAfterAllGUILoaded();
    return clone;
}

// -- Layout ---------------------------------------------------------------------------------------

int DynaList::ScaledPadding() const
{
    return static_cast<int>(GetScale() * static_cast<float>(padding));
}

int DynaList::GetItemGap() const
{
    return display == 0 ? ScaledPadding() : 0;
}

void DynaList::Relayout(int from)
{
    const int p = ScaledPadding();
    if (from == 0 && mItems.empty())
    {
        setBounds(getX(), getY(), getWidth(), p);
        return;
    }
    if (mBusy || from < 0 || static_cast<std::size_t>(from) >= mItems.size())
        return;
    mBusy = true;
    if (display == 0)
    {
        int height = p;
        for (const SmartComponent* item : mItems)
            if (item->isVisible())
                height += item->getHeight() + p;
        setBounds(getX(), getY(), getWidth(), std::max(height, 1));
        UpdateLayout();
    }
    else
    {
        const int w = mTemplate != nullptr ? mTemplate->getWidth() : 0;
        int x = p;
        int y = p;
        if (from > 0)
        {
            const SmartComponent* previous = mItems[static_cast<std::size_t>(from) - 1];
            y = previous->getY();
            x = previous->getX() + w + p;
        }
        for (std::size_t i = static_cast<std::size_t>(from); i < mItems.size(); ++i)
        {
            SmartComponent* item = mItems[i];
            if (x + w > getWidth() && i > 0)
            {
                x = p;
                y = mItems[i - 1]->getBottom() + p;
            }
            if (!item->isVisible())
                continue;
            if (item->getX() != x || item->getY() != y)
                item->setTopLeftPosition(x, y);
            x = item->getX() + w + p;
        }
        setBounds(getX(), getY(), getWidth(), std::max(mItems.back()->getBottom() + p, 1));
    }
    mBusy = false;
}

void DynaList::UpdateChildrenBounds()
{
    // Until its children exist the list keeps its declared size, so that the
    // template is checked against it rather than against an empty list.
    if (mTemplate == nullptr)
    {
        SmartComponent::UpdateChildrenBounds();
        return;
    }
    Relayout(0);
    FinishChildrenPlacement();
}

void DynaList::UpdateLayout()
{
    // A pass asked for from outside (a copy shown or hidden) places the
    // items the list's own way and updates its height.
    if (mBusy)
        Flex::UpdateLayout();
    else
        Relayout(0);
}

void DynaList::onSmartComponentDeleted(SmartComponent* widget)
{
    const auto found = std::find(mItems.begin(), mItems.end(), widget);
    if (found != mItems.end())
        mItems.erase(found);
    if (display == 0)
        Flex::onSmartComponentDeleted(widget);
    else
        Relayout(0);
}

void DynaList::onSmartComponentResized(SmartComponent* widget)
{
    if (mBusy)
        return;
    const auto found = std::find(mItems.begin(), mItems.end(), widget);
    if (found != mItems.end())
        Relayout(static_cast<int>(found - mItems.begin()));
}

bool DynaList::TryRegisterSlot(const std::string& name)
{
    if (name == "Resize")
    {
        RegisterSlot<void(int)>(name, [this](int count) { Resize(count); });
        return true;
    }
    if (name == "EmplaceBack")
    {
        RegisterSlot<void()>(name, [this] { EmplaceBack(); });
        return true;
    }
    if (name == "DeleteBack")
    {
        RegisterSlot<void()>(name, [this] { DeleteBack(); });
        return true;
    }
    return Flex::TryRegisterSlot(name);
}

} // namespace Corvane::JuceCorvaneLib
