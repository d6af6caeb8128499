/*
 * Turns a text resource's name into the bytes of its file: the name is looked up in the asset
 * lists, the record's file becomes a path and that path is read.
 */
#include "engine/io/BuiltinText.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"

namespace Engine {

std::optional<std::vector<std::uint8_t>> BuiltinText::Load(std::string_view name) {
    ENG_FAIL_IF_V(!HasContext() || !Ctx().assets, std::nullopt, "BuiltinText: no asset lists to load \"{}\" from",
                  name);
    return Load(*Ctx().assets, name);
}

std::optional<std::vector<std::uint8_t>> BuiltinText::Load(const AssetLists& assets, std::string_view name) {
    const TextAsset* text = assets.Text(assets.FindText(name));
    ENG_FAIL_IF_V(!text, std::nullopt, "BuiltinText: no text resource \"{}\" in the manifest's texts", name);
    // No separator is added, so the root has to end with a slash: "data/" and "a.txt" give
    // "data/a.txt".
    std::string path = !text->file.empty() && text->file[0] == '/' ? text->file : assets.Root() + text->file;
    auto bytes = Files::ReadBytes(path);
    ENG_FAIL_IF_V(!bytes, std::nullopt, "BuiltinText: cannot read {} for the text resource \"{}\"", path, name);
    return bytes;
}

} // namespace Engine
