#pragma once

#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/Midi/Controllers/ISysexAction.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

class SysexButton;
class SysexComponent;

/** Turns a set of buttons into the tabs of a page selector: each tab shows
    its own set of components. Does not own its buttons or pages. */
class SysexTabGroup : public ISysexAction
{
public:
    static constexpr std::uint64_t kNone = ~std::uint64_t{0};

    explicit SysexTabGroup(std::string title);
    ~SysexTabGroup() override;

    void OnUIBuilt(SysexShared& context) override;

    /** Reads "all-off-idx" and the "default" and "controller" children. */
    void SetAttributes(const XmlNode& element, SysexShared& context);
    void ParseControllerChild(const XmlNode& element, SysexShared& context);
    void SetState(std::uint64_t index, bool exclusive, bool notify);

    std::uint64_t GetCurrent() const { return mCurrent; }
    std::size_t GetTabCount() const { return mTabs.size(); }

    boost::signals2::signal<void(int)> mStateChanged;

private:
    struct Page
    {
        std::vector<SysexComponent*> mComponents;
        bool Contains(const SysexComponent* component) const;
        std::unique_ptr<boost::signals2::signal<void(int)>> mActivated;
    };

    std::vector<SysexButton*> mTabs;
    std::map<SysexButton*, Page> mPages;
    std::uint64_t mCurrent = kNone;
    std::uint64_t mInitial = 0;
    std::int64_t mAllOffIndex = -1;
    std::vector<boost::signals2::scoped_connection> mButtonConnections;
};

} // namespace Corvane::WrapperLib
