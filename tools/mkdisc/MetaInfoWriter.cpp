/*
 * Writes a catalogue record that lists the records of a disc's files, by file and by name. A
 * script's `catalogue` call reads the wanted types and queues a late step, which gathers the
 * matching records with `recordsOfTypes` and hands them to `addMetaInfo`. There the file blocks
 * are laid out first, and linked to the name-sorted list once that exists. Records are tracked by
 * their address, so the catalogue must not change meanwhile.
 */
#include "mkdisc/MetaInfoWriter.h"

#include "elem/records/MetaInfoResource.h"
#include "elem/records/ResourceTypeInfo.h"
#include "mkdisc/Binding.h"
#include "mkdisc/Description.h"

#include <algorithm>
#include <set>

namespace mkdisc {
namespace {

using plim::MetaInfoResource;

plim::TypeCode readTypeCode(const Value& value) {
    // `byindex` gives null past the last type, which ends the search.
    for (int i = 0; const plim::ResourceTypeInfo* type = plim::ResourceTypeInfo::byindex(i); ++i) {
        if (value.text() == plim::typeCodeText(type->code).data())
            return type->code;
    }
    value.fail("\"", value.text(), "\" is no record type");
}

Catalogue recordsOfTypes(const ResourceFiles& disc, const std::set<plim::TypeCode>& types) {
    Catalogue catalogue;
    for (const auto& [path, file] : disc) {
        for (const ResourceWriter::NamedRecord& record : file->namedRecords()) {
            // A file's entry is created by its first match, so files without one are absent from
            // the catalogue.
            if (types.contains(record.type))
                catalogue[path].push_back(record);
        }
    }
    return catalogue;
}

std::string bindCatalogue(const Value& spec, ResourceWriter& file, Description& description) {
    spec.expectKeys({"name", "types"});
    const std::string name = spec["name"].text();
    std::set<plim::TypeCode> types;
    for (const Value& type : spec["types"].items())
        types.insert(readTypeCode(type));
    if (types.empty())
        spec["types"].fail("needs at least one record type");
    // Records can still be added after this call, so the search waits for the late steps. `name`
    // and `types` are copied because they are locals; `file` is held by reference and must live
    // until then.
    description.addLateStep(
        [&file, name, types](const ResourceFiles& disc) { addMetaInfo(file, name, recordsOfTypes(disc, types)); });
    return name;
}

const Binding s_catalogue("catalogue", bindCatalogue);

}  // namespace

namespace {

/// The records that a file's block lists: its own, and a character's also those of its animation file, so that a
/// body leads to its animations.
std::vector<const ResourceWriter::NamedRecord*> blockOf(const Catalogue& catalogue, const std::string& path) {
    std::vector<const ResourceWriter::NamedRecord*> block;
    for (const ResourceWriter::NamedRecord& record : catalogue.at(path))
        block.push_back(&record);
    // "hero.res" loses its last 4 characters and leads to "hero_anims.res", if the catalogue has
    // that file.
    if (path.ends_with(".res")) {
        const auto animations = catalogue.find(path.substr(0, path.size() - 4) + "_anims.res");
        if (animations != catalogue.end())
            for (const ResourceWriter::NamedRecord& record : animations->second)
                block.push_back(&record);
    }
    return block;
}

}  // namespace

std::string addMetaInfo(ResourceWriter& file, std::string_view name, const Catalogue& catalogue) {
    struct Listed {
        const ResourceWriter::NamedRecord* record;
        const MetaInfoResource::FileInfo* file;
    };

    RecordBuilder builder;
    auto& info = builder.add<MetaInfoResource>();
    info.fileCount = static_cast<std::uint32_t>(catalogue.size());
    auto fileInfo = builder.addArray(info.fileList, catalogue.size()).begin();
    std::vector<Listed> listed;
    // Links still to be set, each with the record it is meant for, as the entries they point to do
    // not exist yet.
    std::vector<std::pair<const ResourceWriter::NamedRecord*, plim::RelPtr<MetaInfoResource::ResourceInfo>*>> elements;
    for (const auto& [path, records] : catalogue) {
        builder.addString(fileInfo->name, path);
        const std::vector<const ResourceWriter::NamedRecord*> block = blockOf(catalogue, path);
        fileInfo->resourceCount = static_cast<std::uint32_t>(block.size());
        const auto list = builder.addArray(fileInfo->resourceList, block.size());
        for (std::size_t i = 0; i < block.size(); ++i)
            elements.emplace_back(block[i], &list[i]);
        // Takes the file's own records, not its block, so that animations are listed once. With 2
        // records in hero.res and 3 in hero_anims.res, the blocks hold 5 and 3 and this list 5.
        for (const ResourceWriter::NamedRecord& record : records)
            listed.push_back({&record, &*fileInfo});
        ++fileInfo;
    }

    // A stable sort keeps records of the same name in the catalogue's order of files.
    std::ranges::stable_sort(listed, [](const Listed& a, const Listed& b) { return a.record->name < b.record->name; });
    info.resourceCount = static_cast<std::uint32_t>(listed.size());
    const auto resources = builder.addArray(info.resourceList, listed.size());
    // Keyed by address, because two files may have records of the same name.
    std::map<const ResourceWriter::NamedRecord*, MetaInfoResource::ResourceInfo*> entries;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        builder.addString(resources[i].name, listed[i].record->name);
        builder.link(resources[i].file, listed[i].file);
        resources[i].type = listed[i].record->type;
        entries[listed[i].record] = &resources[i];
    }
    // `at` finds every record, since blocks draw on the catalogue alone and all its records were
    // listed.
    for (const auto& [record, element] : elements)
        builder.link(*element, entries.at(record));
    return file.add(MetaInfoResource::kTypeCode, name, builder);
}

}  // namespace mkdisc
