/*
 * Keeps the living hooks in a linked list threaded through the hooks themselves: constructors push
 * onto its head, destructors unlink, and noteLoad and noteUnload walk it.
 */
#include "elem/vorn/resource/ResourceLoadHook.h"

#include "elem/kesh/util/Debug.h"

namespace vorn {
namespace {

ResourceLoadHookBase* s_loadHooks = nullptr;

}  // namespace

ResourceLoadHookBase::ResourceLoadHookBase(plim::TypeCode type) : type(type), next(s_loadHooks) {
    s_loadHooks = this;
}

ResourceLoadHookBase::~ResourceLoadHookBase() {
    // Follows the links rather than the hooks, so that removing the head takes the same assignment
    // as removing a later one.
    ResourceLoadHookBase** link = &s_loadHooks;
    while (*link && *link != this)
        link = &(*link)->next;
    if (!*link)
        kesh::die("Destroying a ResourceLoadHook that wasn't constructed?");
    *link = next;
}

void ResourceLoadHookBase::noteLoad(plim::TypeCode type, void* record, int size) {
    // The next hook is read after the call, so a hook has to outlive its own onLoad.
    for (ResourceLoadHookBase* hook = s_loadHooks; hook; hook = hook->next) {
        if (hook->type == type)
            hook->onLoad(record, size);
    }
}

void ResourceLoadHookBase::noteUnload(plim::TypeCode type, void* record, int size) {
    for (ResourceLoadHookBase* hook = s_loadHooks; hook; hook = hook->next) {
        if (hook->type == type)
            hook->onUnload(record, size);
    }
}

}  // namespace vorn
