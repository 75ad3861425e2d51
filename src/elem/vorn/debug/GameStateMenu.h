// The debug menus' pages for the game-state variables and for changing level.
#pragma once

#include "elem/vorn/debug/Menu.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace vorn {

class NodeGraph;
class SharedValue;

/// "GameState variables...": those the level's graphs use, and all of them; each can be edited with the stick.
class GameStateMenu : public MenuItem {
public:
    GameStateMenu();
    bool onExpandCollapse(bool expand) override;
};

/// Adds the shared values that the graph's latch and game-state nodes are bound to.
void getSharedFromNodeGraph(const NodeGraph* graph, std::set<SharedValue*>& values);

/// One folder of the level list: sub-folders by name, and levels by display name and resource name.
struct LevelTree {
    std::string name;
    std::map<std::string, std::unique_ptr<LevelTree>> subFolders;
    std::set<std::pair<std::string, std::string>> levels;
};

/// "Change level...": the levels of the catalogue "levellist" as a folder tree.
class LevelMenu : public MenuItem {
public:
    LevelMenu();
    ~LevelMenu() override;

    bool onExpandCollapse(bool expand) override;
    static void subDirCallback(MenuItem* item, void* tree);
    static void changeLevelCallback(MenuItem* item, void* resourceName);

    /// Null without the catalogue.
    const LevelTree* getTree() const { return tree.get(); }

private:
    static void addFolderContents(MenuItem* item, LevelTree& folder);

    std::unique_ptr<LevelTree> tree;
};

}  // namespace vorn
