#pragma once

#include "jucecorvanelib/src/graphics/AttributesDescription.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposition.h"

#include "basictools/xml/XmlDocument.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IMidiConfigManager;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class ParametersAttributes;
class SShared;

/** One feature tag: the "type" text of the GUI XML (empty for the plain
    view) and its features in the order the slider asks them. */
struct SliderTag
{
    std::string_view type;
    std::string_view tag;
    std::array<std::string_view, 4> features;
    std::size_t featureCount;
};

/** Makes slider compositions at run time: a view (an ISlider class) with the
    features of a tag. Views and features register their creators; a
    composition is an object of the view class owning its features in tag
    order. Descriptors are built once per (view, type) and shared.
    Registration and descriptors are thread-safe; creation runs on the GUI
    thread. */
class SliderComposer
{
public:
    using ViewCreator = std::function<std::unique_ptr<ISlider>(
        const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
        const std::vector<int>& paramIds)>;
    /** The view's own descriptor (entries under the view's element name). */
    using ViewDescriber = std::function<const AttributesDescription&()>;
    using FeatureCreator = std::function<std::unique_ptr<SliderFeature>()>;
    /** Adds the feature's entries; position is the feature's index in the
        slider's list, through which an entry reaches its member. */
    using FeatureDescriber = std::function<void(AttributesDescription& description, std::size_t position)>;

    static constexpr std::size_t kTagCount = 46;
    static const std::array<SliderTag, kTagCount>& GetTagTable();
    /** The row of a type text; null when unknown. "" and "slider" both give
        the plain view's row. */
    static const SliderTag* FindTag(std::string_view type);

    /** A later registration under the same name replaces the earlier one. */
    static void RegisterView(const std::string& viewName, ViewCreator creator, ViewDescriber describer);
    /** Registers a view class whose objects destroy their features before
        any part of the view (SliderComposition). */
    template <typename View>
    static void RegisterViewClass(const std::string& viewName, ViewDescriber describer)
    {
        RegisterView(
            viewName,
            [](const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
               const std::vector<int>& paramIds) -> std::unique_ptr<ISlider> {
                return std::make_unique<SliderComposition<View>>(name, settings, generator, paramIds);
            },
            std::move(describer));
    }
    static void RegisterFeature(const std::string& featureId, FeatureCreator creator, FeatureDescriber describer);
    static void UnregisterView(const std::string& viewName);
    static void UnregisterFeature(const std::string& featureId);
    static bool HasView(const std::string& viewName);
    /** The registrations as they are now: every creator and describer. */
    struct RegistryState;
    static std::shared_ptr<const RegistryState> SaveRegistry();
    /** Puts the saved registrations back; descriptors made from other
        registrations since are dropped, so no composition may be alive
        that uses one. */
    static void RestoreRegistry(const RegistryState& state);

    /** Whether the view and every feature of the type have creators. */
    static bool CanCreate(const std::string& viewName, const SliderTag* tag);
    /** Builds a composition: parameter attributes (main id first),
        settings, the view, the features in tag order, the parameter
        attributes applied, MIDI learn bound, the parameter tooltip
        registered, the view's then each feature's attributes, and one model
        update with the main id. tag null: the view without features.
        Every error propagates unchanged and leaves nothing behind: a
        composition that existed is unregistered from the tooltip manager,
        its learn state unbound, and deleted. */
    static std::unique_ptr<ISlider> Create(const std::string& viewName, const SliderTag* tag,
                                           IMidiConfigManager* midiConfigManager, XmlNode& element,
                                           const std::string& name, SShared& context);
    /** Puts the main id (and an empty title) first unless the list already
        starts with it; titles stay aligned with their ids. */
    static void PutMainIdFirst(ParametersAttributes& params);
    /** The shared descriptor of a (view, type) composition: the view's
        entries, "type" as a constant, then each feature's additions. Kept
        only once its build succeeded. */
    static const AttributesDescription& GetDescription(const std::string& viewName, const SliderTag& tag);
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
