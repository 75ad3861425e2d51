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
    description.addLateStep(
        [&file, name, types](const ResourceFiles& disc) { addMetaInfo(file, name, recordsOfTypes(disc, types)); });
    return name;
}

const Binding s_catalogue("catalogue", bindCatalogue);

}  // namespace

std::string addMetaInfo(ResourceWriter& file, std::string_view name, const Catalogue& catalogue) {
    struct Listed {
        const ResourceWriter::NamedRecord* record;
        const MetaInfoResource::FileInfo* file;
        MetaInfoResource::ResourceInfo* entry = nullptr;
    };

    RecordBuilder builder;
    auto& info = builder.add<MetaInfoResource>();
    info.fileCount = static_cast<std::uint32_t>(catalogue.size());
    auto fileInfo = builder.addArray(info.fileList, catalogue.size()).begin();
    std::vector<Listed> listed;
    std::map<std::string, std::vector<std::size_t>> blocks;
    std::map<std::string, const MetaInfoResource::FileInfo*> infos;
    for (const auto& [path, records] : catalogue) {
        builder.addString(fileInfo->name, path);
        infos[path] = &*fileInfo;
        for (const ResourceWriter::NamedRecord& record : records) {
            blocks[path].push_back(listed.size());
            listed.push_back({&record, &*fileInfo});
        }
        ++fileInfo;
    }
    // A character's block also lists the records of its animation file, so that a body leads to its animations.
    for (auto& [path, block] : blocks) {
        if (!path.ends_with(".res"))
            continue;
        const auto animations = blocks.find(path.substr(0, path.size() - 4) + "_anims.res");
        if (animations != blocks.end())
            block.insert(block.end(), animations->second.begin(), animations->second.end());
    }

    std::vector<std::size_t> byName(listed.size());
    for (std::size_t i = 0; i < byName.size(); ++i)
        byName[i] = i;
    std::ranges::stable_sort(
        byName, [&](std::size_t a, std::size_t b) { return listed[a].record->name < listed[b].record->name; });
    info.resourceCount = static_cast<std::uint32_t>(listed.size());
    const auto resources = builder.addArray(info.resourceList, listed.size());
    for (std::size_t i = 0; i < byName.size(); ++i) {
        Listed& entry = listed[byName[i]];
        builder.addString(resources[i].name, entry.record->name);
        builder.link(resources[i].file, entry.file);
        resources[i].type = entry.record->type;
        entry.entry = &resources[i];
    }
    for (const auto& [path, block] : blocks) {
        auto* fileEntry = const_cast<MetaInfoResource::FileInfo*>(infos[path]);
        fileEntry->resourceCount = static_cast<std::uint32_t>(block.size());
        const auto elements = builder.addArray(fileEntry->resourceList, block.size());
        for (std::size_t i = 0; i < block.size(); ++i)
            builder.link(elements[i], listed[block[i]].entry);
    }
    return file.add(MetaInfoResource::kTypeCode, name, builder);
}

}  // namespace mkdisc
