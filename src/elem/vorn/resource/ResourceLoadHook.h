// Hooks through which a record type can act when its records arrive or leave.
#pragma once

#include "elem/records/TypeCode.h"

namespace vorn {

/// Hears of every record of one type for as long as it exists. The address is null for a record that lives in
/// audio memory.
class ResourceLoadHookBase {
public:
    explicit ResourceLoadHookBase(plim::TypeCode type);
    ResourceLoadHookBase(const ResourceLoadHookBase&) = delete;
    ResourceLoadHookBase& operator=(const ResourceLoadHookBase&) = delete;
    virtual ~ResourceLoadHookBase();

    /// The record's file has been loaded and fixed up. Not repeated when a suspended file is read again.
    virtual void onLoad(void* /*record*/, int /*size*/) {}
    /// The record's file is about to close.
    virtual void onUnload(void* /*record*/, int /*size*/) {}

    /// Tell the hooks of `type`, the newest first.
    static void noteLoad(plim::TypeCode type, void* record, int size);
    static void noteUnload(plim::TypeCode type, void* record, int size);

private:
    plim::TypeCode type;
    ResourceLoadHookBase* next;
};

}  // namespace vorn
