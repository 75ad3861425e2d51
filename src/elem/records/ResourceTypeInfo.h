// The registry of record types: which layout version and alignment this program reads for each.
#pragma once

#include "elem/records/TypeCode.h"

namespace plim {

/// One registered record type. The types that the program reads are there from the start; a resource file
/// adds any other that it names. Entries never change and live as long as the program.
struct ResourceTypeInfo {
    TypeCode code;
    int version;
    int alignment;  ///< of such records within their file's section, in bytes

    /// Registers a type. The first registration of a code wins.
    static void spec(TypeCode code, int version, int alignment);
    /// The entry of a code; an unregistered one is fatal.
    static const ResourceTypeInfo* find(TypeCode code);
    /// The entry of a code, or null.
    static const ResourceTypeInfo* findz(TypeCode code);
    /// The entry at `index` in ascending code order, or null outside the registry.
    static const ResourceTypeInfo* byindex(int index);
};

}  // namespace plim
