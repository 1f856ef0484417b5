#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class INavigationComponent;
class SmartFilledController;

/** One node of the category tree keyboard controllers browse. The root is
    the controller's; every other node is owned by its parent. */
struct NavigationNode
{
    enum Kind : std::int32_t
    {
        kInstruments = 0,
        kTypes = 1,
        kSubtypes = 2,
        kSoundBanks = 3,
        kCharacteristics = 4,
        kItemList = 5,
        kFavorites = 6,
        kLikedSounds = 7,
        kUserTag = 8,
        kPlaylists = 9,
        kPlaylist = 10,
        kArtists = 11
    };

    std::string name;
    SmartFilledController* filterController = nullptr;
    std::string secondText;
    NavigationNode* parent = nullptr;
    std::vector<std::unique_ptr<NavigationNode>> children;
    std::int32_t kind = kItemList;
    INavigationComponent* component = nullptr;
    std::int32_t selectedIndex = 0;
    /** The entries are the filter controller's items (through the first child). */
    bool hasItems = false;
    bool resetOnEnter = true;
    bool isBack = false;
    /** 0: entered only by a push; 1 and 2: entered by itself with one or at
        most one active item. */
    std::int32_t mode = 0;

    void ClearChildren();
    NavigationNode* AddChild(const std::string& childName, std::int32_t childKind, SmartFilledController* controller,
                             INavigationComponent* childComponent);
    NavigationNode* FindOrAddChild(const std::string& childName, std::int32_t childKind);
    NavigationNode* AddItemsChild(std::int32_t childKind, std::int32_t itemMode, SmartFilledController* controller,
                                  INavigationComponent* childComponent);
    /** Child i, or null outside the children. */
    NavigationNode* ChildAt(std::int32_t index) const;
    std::int32_t IndexOf(const NavigationNode* child) const;
    /** Clears the component of this node and every node below. */
    void ForgetComponents();
};

} // namespace Corvane::JuceCorvaneLib
