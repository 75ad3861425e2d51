/*
 * Packs Lua source into a script record and connects it to the "script" entry of a description.
 * bindScript takes the text from the entry itself or from a source file, has checkScriptSyntax
 * parse it, then hands it to addScript, which stores it plain or compressed behind a small header.
 * The syntax check has to come first, because addScript stores whatever it is given.
 */
#include "mkdisc/ScriptWriter.h"

#include "elem/records/LuaScriptResource.h"
#include "mkdisc/Binding.h"
#include "mkdisc/Description.h"

#include <lua.hpp>
#include <zlib.h>

#include <memory>

namespace mkdisc {
namespace {

using plim::LuaScriptResource;

std::string compressed(std::string_view text) {
    std::string data(LuaScriptResource::kCompressedTag);
    // The length of the uncompressed text fills the rest of the header, low byte first: 300 is
    // written as 2C 01 and then zeros.
    for (std::size_t length = text.size(); data.size() < LuaScriptResource::kCompressedHeaderSize; length >>= 8)
        data.push_back(static_cast<char>(length));

    uLongf size = compressBound(text.size());
    std::string stream(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(stream.data()), &size, bytesOf(text).data(), text.size()) != Z_OK)
        fail("cannot compress the script");
    return data.append(stream, 0, size);
}

std::string bindScript(const Value& spec, ResourceWriter& file, Description& description) {
    spec.expectKeys({"name", "text", "source", "compress"});
    const Value source = spec["source"];
    // Equal answers mean that both are given or that neither is.
    if (source.exists() == spec["text"].exists())
        spec.fail("needs either text or source");
    const std::string name = spec["name"].text();
    const std::string text = source.exists() ? description.readSource(source.text()) : spec["text"].text();
    checkScriptSyntax(source.orElse(name), text);
    return addScript(file, name, text, spec["compress"].orElse(false) ? ScriptForm::Compressed : ScriptForm::Plain);
}

const Binding s_script("script", bindScript);

}  // namespace

void checkScriptSyntax(const std::string& name, std::string_view text) {
    const std::unique_ptr<lua_State, decltype(&lua_close)> lua(luaL_newstate(), lua_close);
    // Loading compiles the chunk without running it. The "@" makes Lua treat the name as a file's,
    // so that its messages begin with the name and the line.
    if (luaL_loadbuffer(lua.get(), text.data(), text.size(), ("@" + name).c_str()) != 0)
        throw Error(lua_tostring(lua.get(), -1));
}

std::string addScript(ResourceWriter& file, std::string_view name, std::string_view text, ScriptForm form) {
    const std::string data = form == ScriptForm::Compressed ? compressed(text) : std::string(text);
    RecordBuilder record;
    auto& script = record.add<LuaScriptResource>();
    script.size = static_cast<std::uint32_t>(data.size());
    record.addCopy(script.data, data);
    return file.add(LuaScriptResource::kTypeCode, name, record);
}

}  // namespace mkdisc
