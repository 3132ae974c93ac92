#pragma once
// The packaged resources: content files found by name under the content root, in the folders the variant
// lists, most specific first. `content/variants/<Name>/variant.yaml` lists them:
//
//     folders: [variants/Marvesh, racing, common]
//
// Templates, assets and scenes are YAML (a path names them without the ".yaml"); texts are read as they are.
// Each file is parsed once per process. Whenever a file is parsed, those of the templates it names are read and
// parsed by worker threads, while the main thread builds what comes before them; a worker does the same for the
// templates named by a file it parsed, so that a tree of templates is parsed ahead down to its leaves. Scenes load from "scenes/<Name>" through Scenes::Load; a scene file lists
// its root objects, each written like a template (see template.hpp) or made from one:
//
//     objects:
//       - name: Garage
//         position: [0, 0, 120]
//         components:
//           - Door: {opensTo: {ref: Garage/Bay}}   # Paths in a scene start with a root's name.
//         children:
//           - name: Bay
//       - template: Cars/Sedan
//         position: [2, 0, 118]
//         overrides: {Body/MeshRenderer.material: Red}
//
// Values: numbers, true/false, enum names (or numbers), lists, maps; structs as a list of their fields in order
// or a map of them; rotations as Euler degrees [x, y, z]; colours also as "#RRGGBB" or "#RRGGBBAA". A field that
// refers to an asset gives its name ("material: Wood").

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_error.hpp"
#include "engine/content/template.hpp"

namespace Engine {

class Object;
class TypeInfo;

/// A template load that finishes on a later frame; poll it once a frame.
class ResourceRequest {
public:
    ResourceRequest() = default;

    /// Done on the first check in a frame after the one that asked; never in the asking frame.
    bool IsDone() const;
    /// 0 while waiting, 1 when done.
    float Progress() const;
    /// The template once done; null when there is none by that path or its file is wrong (see Error).
    const Template* Result() const;
    /// The ContentError's text when the file was wrong; empty otherwise.
    const std::string& Error() const;
    const std::string& Path() const;

private:
    friend class Resources;
    struct State;
    std::shared_ptr<State> state_;
};

class Resources {
public:
    /// The content folder. Also makes the scenes under it loadable through Scenes.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    /// Looks names up in the variant's folders. An unknown variant throws a ContentError that lists the known
    /// ones. Without a variant, names are looked up in the root itself.
    static void SetVariant(std::string_view name);
    static const std::string& Variant();
    /// Variants found under content/variants, sorted.
    static std::vector<std::string> KnownVariants();
    /// The folders searched, most specific first, relative to the root.
    static std::span<const std::string> Folders();

    /// Whether a resource has this path (with ".yaml", or exactly as given for texts).
    static bool Exists(std::string_view path);
    /// The file a resource path names, in the first folder that has it. A file found is remembered until the
    /// variant changes or the cache is cleared; one not found is looked for again on the next call.
    static std::optional<std::filesystem::path> Locate(std::string_view path);

    /// A template by path, "Cars/Sedan"; null when there is none. A wrong file throws ContentError.
    static const Template* LoadTemplate(std::string_view path);
    /// A template load checked on later frames; its file is parsed by a worker meanwhile.
    static ResourceRequest RequestTemplate(std::string path);

    /// An asset (material, clip, settings...) by name: a file holding one `{TypeName: {field: value}}` entry of
    /// a class that is an `expected`. Looked up as `name`, then as `<type>s/name` with the expected type's short
    /// name in lower case ("materials/Wood"). Loaded once and kept for the process; null when there is none.
    static Object* LoadAsset(std::string_view name, const TypeInfo& expected);
    template <class T>
    static T* LoadAsset(std::string_view name);

    /// Reads a scene's file now and leaves its parsing to worker threads, which read and parse the templates it
    /// names in turn, so that the frame that later loads the scene does not wait for them. A wrong file is
    /// reported when the scene loads, as it would be without this; an unknown scene, or files already parsed, are
    /// left alone. Scenes::Load does this for every scene as it is asked for; a caller that knows a load is coming
    /// calls it sooner.
    static void PrefetchScene(std::string_view name);
    /// Reads the file of an asset that code will load by name (LoadAsset) and leaves its parsing to the workers;
    /// a content file does not tell which of its values are assets, so code that knows says so. Nothing happens
    /// for an asset loaded already or no file; a wrong file is reported when the asset is loaded.
    static void PrefetchAsset(std::string_view name, const TypeInfo& expected);
    template <class T>
    static void PrefetchAsset(std::string_view name);

    /// A text file by path with its extension, "texts/credits.txt"; none when there is none.
    static std::optional<std::string> LoadText(std::string_view path);

    /// Waits until the workers have parsed every file read ahead and read the templates those name; for tests
    /// and tools that change files under the content root.
    static void FinishReadingAhead();

    /// Forgets every parsed file, loaded asset and found file; for tests and tools.
    static void ClearCache();

    /// Lets each worker reading ahead finish the file it is on and joins them; what still waits is parsed by
    /// whoever asks for it. A program holds a ReadingAhead in its main, whose end does this: the parsing
    /// library's statics are made as its parsers first need them, on the workers too, and go at exit before
    /// anything registered earlier, so a worker still parsing as the process exits would read them gone.
    static void StopReadingAhead();
    struct ReadingAhead {
        ReadingAhead() = default;
        ReadingAhead(const ReadingAhead&) = delete;
        ReadingAhead& operator=(const ReadingAhead&) = delete;
        ~ReadingAhead() { StopReadingAhead(); }
    };
};

}  // namespace Engine

#include "engine/core/type.hpp"

template <class T>
T* Engine::Resources::LoadAsset(std::string_view name) {
    return dynamic_cast<T*>(LoadAsset(name, TypeOf<T>()));
}

template <class T>
void Engine::Resources::PrefetchAsset(std::string_view name) {
    PrefetchAsset(name, TypeOf<T>());
}
