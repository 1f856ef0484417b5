#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IDiscreteConverter.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** One row of a discrete converter's table; the fields its type does not
    use stay empty. */
struct DiscreteChildValue
{
    std::string text;
    /** Eight upper-case hexadecimal digits AARRGGBB, or a gradient text. */
    std::string colourText;
    std::int32_t int1 = 0;
    std::int32_t int2 = 0;
    std::int32_t int3 = 0;
    double double1 = 0.0;
    double double2 = 0.0;
    bool ignored = false;
};

/** The action "discrete_signal_converter": turns an index (slot "Convert",
    or every index in turn with "ConvertVoid") into the typed value of that
    row of its table and emits it on the signal of its type ("StringChanged",
    "ColorChanged", "IntChanged", "DoubleChanged", "StringIntChanged",
    "IntIntChanged", "IntIntIntChanged", "DoubleDoubleChanged",
    "GradientChanged"). A signal exists once a connection asks for it.
    "ChangeChildValue" edits a row, "SetDisabled" mutes the converter.
    Indexes outside the table and ignored rows emit nothing. Message thread
    only; owned by the UI builder. */
class DiscreteSignalConverter : public DeclarativeUI::Signals,
                                public DeclarativeUI::Slots,
                                public DeclarativeUI::ISmartComponentListener,
                                public DeclarativeUI::IDiscreteConverter
{
public:
    enum Type : int
    {
        kString = 0,
        kColor = 1,
        kInt = 2,
        kDouble = 3,
        kStringInt = 4,
        kIntInt = 5,
        kIntIntInt = 6,
        kDoubleDouble = 7,
        kGradient = 8
    };

    /** Reads "type" and every "child" of a converter element; errors throw. */
    static std::pair<int, std::vector<DiscreteChildValue>> GetTypeAndChildrenInfo(XmlNode& node,
                                                                                  const std::string& title,
                                                                                  DeclarativeUI::SShared& context);
    static std::unique_ptr<DiscreteSignalConverter> Create(XmlNode& node, const std::string& title,
                                                           DeclarativeUI::SShared& context);
    /** The signal a type emits on. */
    static const char* GetSignalName(int type);

    DiscreteSignalConverter(const std::string& title, int type, std::vector<DiscreteChildValue> children);
    ~DiscreteSignalConverter() override;

    void Convert(int index);

    /** A signal of no arguments drives "ConvertVoid", any other "Convert";
        a signal the source lacks throws. */
    virtual bool ConnectSource(DeclarativeUI::Signals& source, const std::string& signal);
    virtual bool ConnectDestination(DeclarativeUI::Slots& destination, const std::string& slot);

    bool TryRegisterSignal(const std::string& name) override;

    // -- IDiscreteConverter, as the builder connects the element's src and dest
    bool ListenTo(DeclarativeUI::Signals& source, const std::string& signal) override
    {
        return ConnectSource(source, signal);
    }
    bool Drive(DeclarativeUI::Slots& destination, const std::string& slot) override
    {
        return ConnectDestination(destination, slot);
    }

    int GetType() const { return mType; }
    const std::vector<DiscreteChildValue>& GetChildren() const { return mChildren; }
    bool IsEnabled() const { return mEnabled; }

protected:
    /** Rows a bound parameter fills in when the element declares none. */
    void SetChildren(std::vector<DiscreteChildValue> children) { mChildren = std::move(children); }

private:
    void ChangeChildValue(int index, const std::string* text, int value);

    int mType;
    std::vector<DiscreteChildValue> mChildren;
    bool mEnabled = true;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mStringChanged;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mColorChanged;
    std::unique_ptr<boost::signals2::signal<void(int)>> mIntChanged;
    std::unique_ptr<boost::signals2::signal<void(double)>> mDoubleChanged;
    std::unique_ptr<boost::signals2::signal<void(const std::string&, int)>> mStringIntChanged;
    std::unique_ptr<boost::signals2::signal<void(int, int)>> mIntIntChanged;
    std::unique_ptr<boost::signals2::signal<void(int, int, int)>> mIntIntIntChanged;
    std::unique_ptr<boost::signals2::signal<void(double, double)>> mDoubleDoubleChanged;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mGradientChanged;
};

} // namespace Corvane::JuceCorvaneLib
