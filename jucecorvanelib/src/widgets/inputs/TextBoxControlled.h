#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** A text box bound to one parameter: a data parameter shows and takes its
    bytes (a text, or a 32-bit number for "dec" and "hex"), a discrete
    parameter its value index plus an offset as a number. One edit gesture
    spans each edit, from its first committed change to its end. GUI thread
    only. */
class TextBoxControlled : public TextBox, public DeclarativeUI::IViewControlled
{
public:
    /** Throws CException when the parameter cannot be shown as text. */
    TextBoxControlled(const std::string& name, const TextBoxAttribute& attributes,
                      DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds);
    ~TextBoxControlled() override;

    static std::unique_ptr<TextBoxControlled> Create(XmlNode& node, const std::string& name,
                                                     const TextBoxAttribute& attributes,
                                                     DeclarativeUI::UIBuilder& builder);

    /** The bytes a text writes to a data parameter of that type. */
    static std::vector<std::uint8_t> EncodeText(const std::string& text, TextBoxDataType type);

    void UpdateViewFromModel(int paramId) override;
    void NotifyTextChanged() override;
    void NotifyEditingEnded(bool validated) override;
    /** A number type takes a whole number only: an empty text would write a
        0 nobody typed. */
    bool AcceptsTypedText(const std::string& text) const override;
    bool TryRegisterSignal(const std::string& name) override;
    bool IsGestureOpen() const { return mGestureOpen; }

private:
    std::string ModelText() const;

    bool mGestureOpen = false;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mTextUpdated;
};

} // namespace Corvane::JuceCorvaneLib
