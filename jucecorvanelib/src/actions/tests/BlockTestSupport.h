#pragma once

// The parameter-block actions' tests: widgets and actions bound through
// their parameter attributes that log every view update, an envelope
// editor and a copy icon standing in for the real widgets, and a marker
// action that notes how many value writes happened when its slot runs.

#include "jucecorvanelib/src/DeclarativeUI/ICopyIcon.h"
#include "jucecorvanelib/src/DeclarativeUI/IParamBlockEditor.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** Every UpdateViewFromModel of the bound widgets and actions, as "<name> <id>". */
inline std::vector<std::string>& ViewUpdates()
{
    static std::vector<std::string> updates;
    return updates;
}

inline std::vector<int> ParamsFrom(XmlNode& node, const std::string& name, UIBuilder& builder)
{
    const ParametersAttributes attributes(node, name, builder.GetContext(), "param");
    if (!attributes.paramIndices.empty())
        return attributes.paramIndices;
    return {attributes.paramIndex};
}

/** A widget ("bound") bound to its parameter attributes. */
class BoundWidget : public SmartComponent, public IViewControlled
{
public:
    BoundWidget(const std::string& name, IParameterControllerGenerator* generator, const std::vector<int>& ids)
        : SmartComponent(name), IViewControlled(generator, ids, this)
    {
    }
    void UpdateViewFromModel(int paramId) override
    {
        ViewUpdates().push_back(getName().toStdString() + " " + std::to_string(paramId));
    }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (std::size_t i = 0; i < GetParamCount(); ++i)
            ids.push_back(GetParam(i).paramId);
        return ids;
    }
};

/** An action ("bound_action") bound to its parameter attributes. */
class BoundAction : public ISmartComponentListener, public IViewControlled
{
public:
    BoundAction(const std::string& name, IParameterControllerGenerator* generator, const std::vector<int>& ids)
        : ISmartComponentListener(name), IViewControlled(generator, ids, nullptr)
    {
    }
    void UpdateViewFromModel(int paramId) override
    {
        ViewUpdates().push_back(GetListenerName() + " " + std::to_string(paramId));
    }
};

/** The block envelope editor ("fake_block_envelope"): a bound widget with the
    slot "UpdatingParamBlock", whose calls it keeps. */
class FakeBlockEnvelope : public BoundWidget, public IParamBlockEditor
{
public:
    FakeBlockEnvelope(const std::string& name, IParameterControllerGenerator* generator, const std::vector<int>& ids)
        : BoundWidget(name, generator, ids)
    {
        RegisterSlot<void(int)>(kUpdatingSlot, std::function<void(int)>([this](int v) { updating.push_back(v); }));
    }
    std::vector<int> updating;
};

/** The copy icon ("fake_copyicon"): "index", "status", "idle-tooltip" and
    "hide-when-idle" attributes; counts its blinks. */
class FakeCopyIcon : public SmartComponent, public ICopyIcon
{
public:
    using SmartComponent::SmartComponent;
    SmartComponent& GetIconComponent() override { return *this; }
    int GetCopyIndex() const override { return index; }
    int GetCopyStatus() const override { return status; }
    bool HidesWhenIdle() const override { return hideWhenIdle; }
    bool IsInPasteMode() const override { return pasteMode; }
    void SetPasteMode(bool on) override { pasteMode = on; }
    const std::string& GetIdleTooltip() const override { return idleTooltip; }
    void ResetStatus() override
    {
        status = 0;
        ++resets;
    }
    void Flash() override { ++flashes; }
    void SetText(const std::string& value) override
    {
        text = value;
        SmartComponent::SetText(value);
    }

    int index = 0;
    int status = 0;
    bool hideWhenIdle = false;
    bool pasteMode = false;
    std::string idleTooltip;
    std::string text;
    int flashes = 0;
    int resets = 0;
};

/** How many value writes the generator had seen at each "Mark" call. */
class WriteMarker : public ISmartComponentListener, public Slots
{
public:
    WriteMarker(const std::string& name, const std::vector<ValueWrite>& writes)
        : ISmartComponentListener(name), mWrites(writes)
    {
        RegisterSlot<void()>("Mark", std::function<void()>([this] { marks.push_back(mWrites.size()); }));
    }
    std::vector<std::size_t> marks;

private:
    const std::vector<ValueWrite>& mWrites;
};

/** The generator whose writes the markers read; set by the fixture. */
inline RecordingGenerator*& MarkedGenerator()
{
    static RecordingGenerator* generator = nullptr;
    return generator;
}

inline bool RegisterBlockDoubles()
{
    auto& widgets = UIBuilder::GetWidgetFactory();
    widgets.Register("bound", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::make_unique<BoundWidget>(name, &builder, ParamsFrom(node, name, builder));
    });
    widgets.Register("fake_block_envelope", [](XmlNode& node, const std::string& name, UIBuilder& builder, bool&) {
        return std::make_unique<FakeBlockEnvelope>(name, &builder, ParamsFrom(node, name, builder));
    });
    widgets.Register("fake_copyicon", [](XmlNode& node, const std::string& name, UIBuilder&, bool&) {
        auto icon = std::make_unique<FakeCopyIcon>(name);
        icon->index = XMLUtils::GetAttribute<int>("index", &node, nullptr, 0, 1000);
        icon->status = XMLUtils::GetAttribute<int>("status", &node, nullptr, 0, 10);
        icon->hideWhenIdle = XMLUtils::GetAttribute<int>("hide-when-idle", &node, nullptr, 0, 1) == 1;
        icon->idleTooltip = XMLUtils::GetAttributeOr("idle-tooltip", &node, nullptr, "");
        return icon;
    });
    auto& actions = UIBuilder::GetActionFactory();
    actions.Register("bound_action", [](XmlNode& node, const std::string& name, UIBuilder& builder) {
        return std::make_unique<BoundAction>(name, &builder, ParamsFrom(node, name, builder));
    });
    actions.Register("write_marker", [](XmlNode&, const std::string& name, UIBuilder&) {
        return std::make_unique<WriteMarker>(name, MarkedGenerator()->values);
    });
    return true;
}

// Before the first build of the process freezes the tables.
inline const bool kBlockDoublesRegistered = RegisterBlockDoubles();

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
