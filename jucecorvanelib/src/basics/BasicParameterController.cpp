/*
 * Answers a widget's questions about one parameter by looking up its id in the shared descriptor
 * table on every call, so no value is cached here. Writes go to the same table. The controller
 * also keeps its view registered there as a listener; the constructor, Rebind and the destructor
 * move or end that registration through Register and Unregister.
 */
#include "jucecorvanelib/src/basics/BasicParameterController.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/basics/BasicParametersDescriptors.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
BasicParametersDescriptors& Table()
{
    return BasicParametersDescriptors::GetInstance();
}

/** trunc(n × value) limited to 0 .. n − 1, computed in double so that no
    value (huge, infinite or NaN) overflows the integer. */
int ItemIndex(std::size_t count, float value)
{
    if (count < 1)
        return 0;
    const double product = static_cast<double>(count) * static_cast<double>(value);
    // Written as a negated comparison so that NaN, which fails every comparison, also ends at item
    // 0 together with negative values and products below 1.
    if (!(product >= 1.0))
        return 0;
    const double last = static_cast<double>(count - 1);
    // The limit is applied before the cast, since casting a double outside the range of int is
    // undefined. With 4 items, 0.7 gives 2.8 and item 2, while 1.0 gives 4 and is held at item 3.
    return static_cast<int>(product >= last ? last : std::trunc(product));
}
} // namespace

BasicParameterController::BasicParameterController(int paramId, DeclarativeUI::IViewControlled* client)
{
    mParamId = paramId;
    mView = client;
    Register();
}

BasicParameterController::~BasicParameterController()
{
    // Takes the view off the table's listeners before this controller, which holds the record of
    // the registration, is gone.
    Unregister();
}

void BasicParameterController::Rebind(int paramId, DeclarativeUI::IViewControlled* client)
{
    // Must come before Register, which overwrites the record of the old registration; without that
    // record the old listener could no longer be removed.
    Unregister();
    mParamId = paramId;
    if (client != nullptr)
        mView = client;
    Register();
}

void BasicParameterController::Register()
{
    // Without a view nothing is registered, and the record stays empty, so a later Unregister does
    // nothing.
    if (mView == nullptr)
        return;
    Table().AddListener(static_cast<std::uint32_t>(mParamId), mView);
    mRegisteredId = mParamId;
    mRegisteredClient = mView;
}

void BasicParameterController::Unregister()
{
    if (mRegisteredClient != nullptr)
        Table().RemoveListener(static_cast<std::uint32_t>(mRegisteredId), mRegisteredClient);
    // Clearing the record makes a second Unregister harmless.
    mRegisteredId = -1;
    mRegisteredClient = nullptr;
}

const BasicParameterDescriptor& BasicParameterController::Descriptor() const
{
    // Unbound (−1) is an id outside the table.
    return Table().Find(static_cast<std::uint32_t>(mParamId));
}

float BasicParameterController::GetValue() const
{
    return Descriptor().value;
}

IParameterController::DataBytes BasicParameterController::GetDataValue() const
{
    const auto& data = Descriptor().data;
    // Points into the table's own bytes without copying them, so the result must not be kept
    // across a change of the data. Empty data gives a null pointer and size 0.
    return {data.empty() ? nullptr : data.data(), data.size()};
}

std::string BasicParameterController::GetDataText() const
{
    return Descriptor().GetDataAsText();
}

bool BasicParameterController::IsDefined() const
{
    // Tests for a name, whereas IsValid tests for an entry in the table; an entry with an empty
    // name is valid but not defined.
    return !Descriptor().name.empty();
}

bool BasicParameterController::IsDiscrete() const
{
    return Descriptor().isDiscrete;
}

int BasicParameterController::GetNbItems() const
{
    return static_cast<int>(Descriptor().itemNames.size());
}

int BasicParameterController::GetDiscreteIndex() const
{
    const auto& descriptor = Descriptor();
    return ItemIndex(descriptor.itemNames.size(), descriptor.value);
}

float BasicParameterController::GetPlainValue() const
{
    const auto& descriptor = Descriptor();
    // A discrete parameter's plain value is its item index, so 0.5 with 4 items gives 2; other
    // values go through the mapping.
    if (descriptor.isDiscrete)
        return static_cast<float>(GetDiscreteIndex());
    return descriptor.mapping.NormalizedToPlain(descriptor.value);
}

const std::string& BasicParameterController::GetName() const
{
    return Descriptor().name;
}

std::string BasicParameterController::GetTitle() const
{
    return Descriptor().secondName;
}

std::string BasicParameterController::GetValueText() const
{
    const auto& descriptor = Descriptor();
    std::string text;
    // Chosen by the presence of item names, not by isDiscrete, so the lookup in the other branch
    // always has at least one item and an index within range.
    if (descriptor.itemNames.empty())
    {
        // Without a view there is no text for the value, so the result is empty and the unit is
        // left out too.
        if (mView == nullptr)
            return {};
        text = mView->GetParamValueString(mParamId);
    }
    else
    {
        text = descriptor.itemNames[static_cast<std::size_t>(GetDiscreteIndex())];
    }
    if (!descriptor.unit.empty())
        text += " " + descriptor.unit;
    return text;
}

const std::string& BasicParameterController::GetInfoText() const
{
    return Descriptor().description;
}

const std::string& BasicParameterController::GetUnit() const
{
    return Descriptor().unit;
}

const std::vector<std::string>& BasicParameterController::GetItems() const
{
    return Descriptor().itemNames;
}

const WrapperLib::ParamValueMapping& BasicParameterController::GetMapping() const
{
    return Descriptor().mapping;
}

bool BasicParameterController::IsData() const
{
    return Descriptor().isData;
}

float BasicParameterController::GetDefaultValue() const
{
    return Descriptor().defaultValue;
}

bool BasicParameterController::IsValid() const
{
    // The sign is tested first because the cast would turn a negative id into a large unsigned
    // one.
    return mParamId >= 0 && Table().Contains(static_cast<std::uint32_t>(mParamId));
}

bool BasicParameterController::OnGuiValueChanged(float value, bool notify)
{
    // The value is passed on unchanged, with no limiting to a range here.
    return Table().SetValue(static_cast<std::uint32_t>(mParamId), value, notify);
}

bool BasicParameterController::SetData(const std::uint8_t* data, std::size_t size, bool notify)
{
    return Table().SetData(static_cast<std::uint32_t>(mParamId), data, size, notify);
}

} // namespace Corvane::JuceCorvaneLib
