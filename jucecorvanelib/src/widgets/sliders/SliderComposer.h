#pragma once

#include "jucecorvanelib/src/DeclarativeUI/AttributesDescription.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "basictools/xml/XmlDocument.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SShared;

/** One feature tag: the "type" text of the GUI XML and its features in the
    order the slider asks them. */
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
    /** The row of a type text; null when unknown. */
    static const SliderTag* FindTag(std::string_view type);

    /** A later registration under the same name replaces the earlier one. */
    static void RegisterView(const std::string& viewName, ViewCreator creator, ViewDescriber describer);
    static void RegisterFeature(const std::string& featureId, FeatureCreator creator, FeatureDescriber describer);
    static void UnregisterView(const std::string& viewName);
    static void UnregisterFeature(const std::string& featureId);
    static bool HasView(const std::string& viewName);

    /** Whether the view and every feature of the type have creators. */
    static bool CanCreate(const std::string& viewName, const SliderTag* tag);
    /** Reads the parameters and the settings of the element, constructs the
        view and the features, reads the view's and the features' attributes
        and shows the first parameter. tag null: the view without features.
        Errors of the reading propagate; no slider is made then. */
    static std::unique_ptr<ISlider> Create(const std::string& viewName, const SliderTag* tag, XmlNode& element,
                                           const std::string& name, SShared& context);
    /** The shared descriptor of a (view, type) composition: the view's
        entries, "type" as a constant, then each feature's additions. Kept
        only once its build succeeded. */
    static const AttributesDescription& GetDescription(const std::string& viewName, const SliderTag& tag);
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
