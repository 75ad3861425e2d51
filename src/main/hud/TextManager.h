// The game's help texts: opens, runs, draws and closes them by name. At most one is shown at a time.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/vorn/world/HelpTextManager.h"

#include <map>
#include <memory>
#include <string>

namespace game {

class TextWidget;

class TextManager final : public vorn::HelpTextManager, public kesh::Task {
public:
    static constexpr int kPriority = 3;

    explicit TextManager(kesh::Scheduler* scheduler);
    ~TextManager() override;

    /// Makes a manager on `scheduler` and installs it as the world's main one. The one it replaces is handed back, for
    /// whoever replaced it to restore or delete.
    static TextManager* make(kesh::Scheduler* scheduler, std::unique_ptr<vorn::HelpTextManager>* replaced = nullptr);
    static TextManager* get();
    /// A manager for the message "pulled_controller" alone, installed as the world's; the caller owns it.
    static std::unique_ptr<TextManager> makeControllerPulled(kesh::Scheduler* scheduler);
    static TextManager* getControllerPulled();

    /// Closes what is open at once and opens `name`; `button` turns its pages, or -1 for the entry's own.
    void enable(const char* name, int button) override;
    /// Starts the named text's fade-out.
    void disable(const char* name) override;
    /// Closes every text at once, without fading.
    void disableAll();
    /// Also while the last text fades out.
    bool isEnabled() const { return !widgets.empty(); }
    bool wantGamePaused() override;
    bool wantControllerPaused() override;
    void render();
    void updateTask() override;

    const TextWidget* find(const char* name) const;

private:
    std::map<std::string, std::unique_ptr<TextWidget>> widgets;
};

}  // namespace game
