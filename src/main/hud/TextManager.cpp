/*
 * Keeps the open help text in a map under its name and runs it as a scheduler task that goes on
 * only while the map has something in it. Opening a text clears the map, reads the new entry and
 * schedules the task. Each run updates the widgets, drops the finished ones and asks for another
 * run if any are left. Drawing is not part of the task: render() only passes the call on.
 */
#include "main/hud/TextManager.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/world/Sim.h"
#include "main/hud/TextWidget.h"

#include <algorithm>

namespace game {

TextManager::TextManager(kesh::Scheduler* scheduler) : kesh::Task(scheduler, kPriority) {}

TextManager::~TextManager() = default;

TextManager* TextManager::make(kesh::Scheduler* scheduler, std::unique_ptr<vorn::HelpTextManager>* replaced) {
    auto manager = std::make_unique<TextManager>(scheduler);
    TextManager* made = manager.get();
    std::unique_ptr<vorn::HelpTextManager> old = std::exchange(vorn::g_sim->helpText, std::move(manager));
    // Without `replaced`, the old manager is deleted on return, and its open texts with it.
    if (replaced)
        *replaced = std::move(old);
    return made;
}

TextManager* TextManager::get() {
    return vorn::g_sim ? dynamic_cast<TextManager*>(vorn::g_sim->helpText.get()) : nullptr;
}

std::unique_ptr<TextManager> TextManager::makeControllerPulled(kesh::Scheduler* scheduler) {
    auto manager = std::make_unique<TextManager>(scheduler);
    vorn::g_sim->controllerRemovedText = manager.get();
    return manager;
}

TextManager* TextManager::getControllerPulled() {
    return vorn::g_sim ? dynamic_cast<TextManager*>(vorn::g_sim->controllerRemovedText) : nullptr;
}

void TextManager::enable(const char* name, int button) {
    auto widget = std::make_unique<TextWidget>();
    // The old text goes before the new entry is looked up, so an unknown name still closes what
    // was open. Its destructor also resets the effects volume, which has to happen before the new
    // narration is set up.
    disableAll();
    if (!widget->enable(name, button, false))
        return;
    widget->fadein();
    widgets.try_emplace(name, std::move(widget));
    // The task may still be scheduled from the text just closed.
    if (!isScheduled())
        scheduleAt(getScheduler()->getNextFrame());
}

void TextManager::disable(const char* name) {
    if (const auto found = widgets.find(name ? name : ""); found != widgets.end())
        found->second->fadeout();
}

void TextManager::disableAll() {
    widgets.clear();
}

bool TextManager::wantGamePaused() {
    return std::ranges::any_of(widgets, [](const auto& entry) { return entry.second->wantGamePaused(); });
}

bool TextManager::wantControllerPaused() {
    return std::ranges::any_of(widgets, [](const auto& entry) { return entry.second->wantControllerPaused(); });
}

void TextManager::render() {
    for (const auto& [name, widget] : widgets)
        widget->render();
}

void TextManager::updateTask() {
    for (auto& [name, widget] : widgets) {
        // A widget turns finished inside update(), so it is dropped on the next run. Resetting the
        // pointer here and erasing after the loop keeps the map's iterators valid.
        if (widget->isFinished())
            widget.reset();
        else
            widget->update();
    }
    std::erase_if(widgets, [](const auto& entry) { return !entry.second; });
    if (!widgets.empty())
        scheduleIn(1);
}

const TextWidget* TextManager::find(const char* name) const {
    const auto found = widgets.find(name ? name : "");
    return found == widgets.end() ? nullptr : found->second.get();
}

}  // namespace game
