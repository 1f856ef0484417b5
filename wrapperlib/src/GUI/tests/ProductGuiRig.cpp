#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/cables/CableInput.h"
#include "jucecorvanelib/src/widgets/cables/CableOutput.h"
#include "testsupport/XDisplayForJuce.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <typeinfo>

namespace Corvane::WrapperLib::Test
{
namespace fs = std::filesystem;

namespace
{
constexpr std::int32_t kInstrument = 2;
constexpr const char* kProductBase = "trellion_plugin";

class RigController : public BaseController
{
public:
    using BaseController::DestroyGuis;
};

/** Visible itself and in every parent up to the root. */
bool VisibleUpTo(const juce::Component& component, const juce::Component& root)
{
    for (const juce::Component* c = &component; c != nullptr && c != &root; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return true;
}

/** Links the bundle's product files under this program's module name: the
    shell finds "<module>.xml", "<module>_gui.xml" and "<module>_actions.xml". */
void LinkProductFiles(const fs::path& resources, const fs::path& target, const std::string& base)
{
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(resources))
    {
        std::string name = entry.path().filename().string();
        if (name.rfind(kProductBase, 0) == 0)
            name = base + name.substr(std::string(kProductBase).size());
        fs::create_symlink(fs::absolute(entry.path()), target / name);
    }
}
} // namespace

ProductGuiRig::ProductGuiRig(const std::string& bundle)
{
    Corvane::Test::PrepareXDisplayForJuce();
    ::setenv("XDG_DATA_HOME", (mFolder.Path() + "/user").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (mFolder.Path() + "/config").c_str(), 1);
    const std::string base = Resources::GetInstance().GetModuleBaseName();
    LinkProductFiles(fs::path(bundle) / "Contents/Resources", fs::path(mFolder.Path()) / "shared/Corvane" / base, base);
    Resources::GetInstance().SetSharedDataRoot(mFolder.Path() + "/shared");
    Resources::GetInstance().SetResourcesFolder("");
}

ProductGuiRig::~ProductGuiRig()
{
    if (mController != nullptr)
    {
        static_cast<RigController&>(*mController).DestroyGuis();
        mController->terminate();
    }
}

bool ProductGuiRig::Open()
{
    mController = std::make_unique<RigController>();
    if (mController->initialize(&mHost) != Steinberg::kResultOk)
        return false;
    return mController->LoadGUI();
}

bool ProductGuiRig::Rebuild()
{
    if (mController == nullptr)
        return false;
    static_cast<RigController&>(*mController).DestroyGuis();
    return mController->LoadGUI();
}

JucedViewComp* ProductGuiRig::Root() const
{
    return mController != nullptr ? mController->GetRootViewComponent() : nullptr;
}

std::optional<std::uint32_t> ProductGuiRig::ParamId(const std::string& name) const
{
    return GetParamIdFromName(kInstrument, 0, name);
}

void ProductGuiRig::SetNormalised(const std::string& name, float value)
{
    if (const auto id = ParamId(name))
        mController->SetParamValue(ParamOrigin::kSystem, *id, ParamValue(value));
}

float ProductGuiRig::GetNormalised(const std::string& name)
{
    const auto id = ParamId(name);
    return id ? mController->GetParamFloatValue(*id) : -1.0f;
}

bool ProductGuiRig::SetResolution(const std::string& name)
{
    JuceCorvaneLib::DeclarativeUI::UIBuilder* builder = mController->GetEditorUIBuilder();
    if (builder == nullptr)
        return false;
    builder->SetResolution(name);
    return true;
}

std::vector<ProbedComponent> ProductGuiRig::Components() const
{
    std::vector<ProbedComponent> found;
    JucedViewComp* root = Root();
    if (root == nullptr)
        return found;
    std::function<void(juce::Component&)> walk = [&](juce::Component& parent) {
        for (juce::Component* child : parent.getChildren())
        {
            if (child->getName().isNotEmpty())
            {
                ProbedComponent probed;
                probed.name = child->getName().toStdString();
                probed.type = typeid(*child).name();
                probed.bounds = root->getLocalArea(child->getParentComponent(), child->getBounds());
                probed.showing = VisibleUpTo(*child, *root);
                if (auto* smart = dynamic_cast<JuceCorvaneLib::DeclarativeUI::SmartComponent*>(child))
                    probed.text = smart->GetTextDrawable().GetInheritedText();
                if (auto* controlled = dynamic_cast<JuceCorvaneLib::DeclarativeUI::IViewControlled*>(child))
                    for (std::size_t i = 0; i < controlled->GetParamCount(); ++i)
                        if (const auto& controller = controlled->GetParam(i).controller)
                            probed.params.push_back(controller->GetName());
                // A jack names its cable parameter once, bound to it or not.
                if (auto* input = dynamic_cast<JuceCorvaneLib::CableInput*>(child))
                    if (const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(kInstrument))
                        if (const auto index = static_cast<std::size_t>(input->GetParamId());
                            index < descriptors->mVstParamDescriptors.size())
                        {
                            const std::string& name = descriptors->mVstParamDescriptors[index].mName;
                            if (std::find(probed.params.begin(), probed.params.end(), name) == probed.params.end())
                                probed.params.push_back(name);
                        }
                if (auto* output = dynamic_cast<JuceCorvaneLib::CableOutput*>(child))
                    probed.outTarget = output->GetOutTarget();
                found.push_back(std::move(probed));
            }
            walk(*child);
        }
    };
    walk(*root);
    return found;
}

std::vector<ProbedParameter> ProductGuiRig::HostParameters()
{
    std::vector<ProbedParameter> found;
    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(kInstrument);
    if (descriptors == nullptr)
        return found;
    for (std::size_t i = 0; i < descriptors->mVstParamDescriptors.size(); ++i)
    {
        const ParamDescriptor& d = descriptors->mVstParamDescriptors[i];
        ProbedParameter p;
        p.id = static_cast<std::uint32_t>(i);
        p.name = d.mName;
        p.displayName = d.mDisplayName;
        p.group = d.mParentGroupName;
        p.instrument = (d.mVstFlags & VstFlags::kCanAutomate) != 0 && (d.mVstFlags & VstFlags::kMidiCcHelper) == 0;
        p.items = d.GetItemList().mItems;
        found.push_back(std::move(p));
    }
    return found;
}

juce::Image ProductGuiRig::Paint() const
{
    JucedViewComp* root = Root();
    return root == nullptr ? juce::Image() : root->createComponentSnapshot(root->getLocalBounds(), false, 1.0f);
}

} // namespace Corvane::WrapperLib::Test
