/*
 * Registers the five gradient attributes for whichever drawable supplies the two callbacks.
 * Getters go through the reader and setters through the writer, so the same entries serve
 * different gradients of a holder, told apart by the prefix. Text attributes are converted by
 * Gradient itself, in both directions.
 */
#include "jucecorvanelib/src/graphics/DrawableAttributes.h"

namespace Corvane::JuceCorvaneLib::DrawableAttributes
{

void AddGradientAttributes(AttributesDescription& description, std::string_view prefix, GradientReader read,
                           GradientWriter write)
{
    const std::string p(prefix);
    // The holder type is the base class here, because the callbacks find the concrete drawable
    // themselves. Each lambda keeps its own copy of its callback, so the entries outlive this
    // call.
    Add<AttributesHolder>(
        description, p + "gradient-size", AttributeType::kDouble, 1.0,
        [read](const AttributesHolder& holder) { return read(holder).size; },
        [write](AttributesHolder& holder, const AttributeValue& value) {
            // Conversion comes before write, because write may create the holder's own gradient; a
            // value that throws must not leave a new one behind.
            const float size = value.ToFloat();
            write(holder).size = size;
        });
    Add<AttributesHolder>(
        description, p + "gradient-type", AttributeType::kInt, 0,
        [read](const AttributesHolder& holder) { return read(holder).type; },
        [write](AttributesHolder& holder, const AttributeValue& value) {
            const int type = value.ToInt();
            write(holder).type = type;
        });
    Add<AttributesHolder>(
        description, p + "mirror-gradient", AttributeType::kBool, false,
        [read](const AttributesHolder& holder) { return read(holder).mirror; },
        [write](AttributesHolder& holder, const AttributeValue& value) {
            const bool mirror = value.ToBool();
            write(holder).mirror = mirror;
        });
    Add<AttributesHolder>(
        description, p + "gradient-color", AttributeType::kString, "",
        [read](const AttributesHolder& holder) { return read(holder).GetColoursAttribute(); },
        [write](AttributesHolder& holder, const AttributeValue& value) {
            // Parsing into a local first means the existing stops are replaced only once the whole
            // list has been read.
            std::vector<Gradient::Stop> stops = Gradient::ParseColoursAttribute(value.ToStringView(), nullptr);
            write(holder).stops = std::move(stops);
        });
    Add<AttributesHolder>(
        description, p + "gradient-direction", AttributeType::kString, "down",
        [read](const AttributesHolder& holder) { return read(holder).GetDirectionAttribute(); },
        [write](AttributesHolder& holder, const AttributeValue& value) {
            const std::array<float, 4> direction = Gradient::ParseDirection(value.ToStringView(), {});
            write(holder).SetDirection(direction);
        });
}

} // namespace Corvane::JuceCorvaneLib::DrawableAttributes
