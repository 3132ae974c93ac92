#include "engine/content/resources.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "engine/content/asset_finder.hpp"
#include "engine/content/content_build.hpp"
#include "engine/content/parse_queue.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {

namespace fs = std::filesystem;

namespace {

struct ResourceState {
    fs::path root = ".";
    std::string variant;
    std::vector<std::string> folders{"."};
    std::map<std::string, std::unique_ptr<Content::Node>, std::less<>> parsed;  ///< By file, relative to root.
    std::map<std::string, std::shared_ptr<const Content::Node>, std::less<>> resolved;
    /// The entries of a scene's objects resolved, by where they were parsed, with the templates around them then.
    using ResolvedEntries = std::unordered_map<
        const Content::Node*, std::vector<std::pair<std::vector<std::string>, std::shared_ptr<const Content::Node>>>>;
    /// Kept for the two scenes built last, the menu's and the level's, which every run builds again; the trees of
    /// a level no longer played go, so that the process does not hold every level's copies of its templates.
    std::vector<std::pair<const Content::Node*, ResolvedEntries>> resolvedByScene;
    ResolvedEntries* building = nullptr;  ///< The entries of the scene being built, while it is.
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;  ///< Null: no such template.
    std::map<std::string, std::unique_ptr<Object>, std::less<>> assets;       ///< Null: no such asset.
    /// The assets found, by the name they were asked for and the type expected: a level names its materials
    /// hundreds of times a load, mostly by the short name, which is no file of its own.
    std::map<const TypeInfo*, std::map<std::string, Object*, std::less<>>> assetsByName;
    /// Where each resource path was found: a level asks for its materials hundreds of times a load, and each
    /// search asked the file system once a folder. A path not found is looked for again, since what reads an
    /// optional file tries again on every read.
    std::map<std::string, fs::path, std::less<>> located;
    bool sourceSet = false;
    /// Files read ahead of their use and parsed by workers, by the same keys as `parsed`; each moves there when
    /// first asked for. Three workers beside the main thread: each keeps the memory it parsed in an arena of its
    /// own, so more would cost memory for little. Last, so that its workers stop before the rest goes; they are
    /// stopped earlier still as the process exits (see StartParsing).
    Content::ParseQueue ahead{3};
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

/// Resource names come from files and stored data: they must not reach outside the content root.
bool IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) {
        return false;
    }
    const fs::path parts(path);
    return std::none_of(parts.begin(), parts.end(), [](const fs::path& part) { return part == ".."; });
}

std::string Shown(const fs::path& file) {
    return file.lexically_relative(State().root).generic_string();
}

/// The file a resource path names in the first of the folders that has it; touches no state, so any thread may
/// call it.
std::optional<fs::path> FindIn(const fs::path& root, const std::vector<std::string>& folders, std::string_view path) {
    if (!IsSafePath(path)) {
        return std::nullopt;
    }
    for (const auto& folder : folders) {
        fs::path file = (root / folder / std::string(path)).lexically_normal();
        std::error_code error;
        if (fs::is_regular_file(file, error)) {
            return file;
        }
    }
    return std::nullopt;
}

/// Lets the workers find the templates a file names as they parse it, in the folders searched now, so that a
/// template's templates are read and parsed before the main thread asks for them.
void FollowTemplatesAhead() {
    ResourceState& state = State();
    state.ahead.Follow([root = state.root, folders = state.folders](const std::string& name)
                           -> std::optional<Content::FileAhead> {
        const auto file = FindIn(root, folders, name + ".yaml");
        if (!file) {
            return std::nullopt;
        }
        return Content::FileAhead{file->generic_string(), *file, file->lexically_relative(root).generic_string()};
    });
}

/// Reads the file now and leaves its parsing to a worker thread; Parsed() takes the result.
void StartParsing(const fs::path& file) {
    ResourceState& state = State();
    const std::string key = file.generic_string();
    if (state.parsed.contains(key) || state.ahead.Has(key)) {
        return;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return;  // Parsed() reports it where the file is used.
    }
    std::stringstream text;
    text << stream.rdbuf();
    // Where a program's main does not stop the workers (see ReadingAhead), they are joined as the process exits,
    // before the state they write to goes.
    static const bool stopsAtExit = std::atexit([] { State().ahead.Stop(); }) == 0;
    (void)stopsAtExit;
    state.ahead.Add(key, text.str(), Shown(file));
}

/// The templates a file names are what building it asks for next: the workers parse them meanwhile, before the
/// files queued for later.
void StartParsingTemplates(const std::vector<std::string>& names) {
    std::vector<std::string> keys;
    for (const std::string& name : names) {
        if (!IsSafePath(name)) {
            continue;  // Resolving tells what is wrong.
        }
        if (const auto file = Resources::Locate(name + ".yaml")) {
            StartParsing(*file);
            keys.push_back(file->generic_string());
        }
    }
    State().ahead.Hurry(keys);
}

const Content::Node& Parsed(const fs::path& file) {
    auto& parsed = State().parsed;
    const std::string key = file.generic_string();
    if (const auto found = parsed.find(key); found != parsed.end()) {
        return *found->second;
    }
    // A wrong file throws here, whether a worker parsed it or not.
    std::optional<Content::ParsedFile> ahead = State().ahead.Take(key);
    if (!ahead) {
        Content::Node node = Content::ParseFile(file, Shown(file));
        std::vector<std::string> templates = Content::TemplatesNamed(node);
        ahead = Content::ParsedFile{std::move(node), std::move(templates)};
    }
    const Content::Node& node =
        *parsed.emplace(key, std::make_unique<Content::Node>(std::move(ahead->node))).first->second;
    StartParsingTemplates(ahead->templates);
    return node;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined.empty() ? "none" : joined;
}

constexpr size_t kScenesResolvedKept = 2;

void BuildSceneFile(const Content::Node& file) {
    ResourceState& state = State();
    auto& kept = state.resolvedByScene;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& scene) { return scene.first == &file; });
    if (found == kept.end()) {
        if (kept.size() == kScenesResolvedKept) {
            kept.erase(kept.begin());
        }
        kept.emplace_back(&file, ResourceState::ResolvedEntries{});
    } else {
        std::rotate(found, found + 1, kept.end());
    }
    state.building = &kept.back().second;
    struct Built {
        ~Built() { State().building = nullptr; }
    } built;
    Content::Builder builder;
    builder.BuildScene(file);
}

bool HasContentScene(std::string_view name) {
    return Resources::Locate("scenes/" + std::string(name) + ".yaml").has_value();
}

/// A wrong file throws its ContentError, naming file and line; the scene's load fails as a whole on it.
void BuildContentScene(std::string_view name, Scene& /*scene*/) {
    const Content::Node* file = Content::ParsedResource("scenes/" + std::string(name));
    if (file == nullptr) {
        throw ContentError("scenes/" + std::string(name) + ".yaml", 1, "the scene's file is gone");
    }
    BuildSceneFile(*file);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Looking up

const Content::Node* Content::ParsedResource(std::string_view path) {
    const auto file = Resources::Locate(std::string(path) + ".yaml");
    return file ? &Parsed(*file) : nullptr;
}

namespace {

Content::Node ResolveTemplateFile(const std::string& path, const Content::Node& at, std::vector<std::string>& chain) {
    using Content::Node;
    if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
        chain.push_back(path);
        std::string cycle;
        for (size_t i = std::find(chain.begin(), chain.end(), path) - chain.begin(); i < chain.size(); ++i) {
            cycle += (cycle.empty() ? "" : " -> ") + chain[i];
        }
        chain.pop_back();
        at.Fail("template '" + path + "' extends itself (" + cycle + ")");
    }
    if (!IsSafePath(path)) {
        at.Fail("'" + path + "' is not a resource path");
    }
    const Node* file = Content::ParsedResource(path);
    if (file == nullptr) {
        at.Fail("there is no template '" + path + "'");
    }
    chain.push_back(path);
    Node node = Content::ResolveObject(*file, chain);
    chain.pop_back();
    if (node.Find("name") == nullptr) {
        Node name;
        name.kind = Node::Kind::Scalar;
        name.scalar = fs::path(path).filename().string();
        name.file = file->file;
        name.line = file->line;
        node.Set("name", std::move(name));
    }
    Content::ScopeFiles scope = node.scope ? *node.scope : Content::ScopeFiles{};
    scope.push_back(file->file);
    node.scope = Content::SharedScope(std::move(scope));
    return node;
}

/// Whether an entry's overrides are a map that leaves every object's name as it was: the overrides that follow
/// find their objects by the names the template gives them.
bool RenamesNothing(const Content::Node& overrides) {
    if (overrides.IsNull()) {
        return true;
    }
    if (!overrides.IsMap()) {
        return false;  // Resolving tells what is wrong.
    }
    return std::none_of(overrides.items.begin(), overrides.items.end(), [](const Content::Node& value) {
        const std::string& path = value.key;
        const size_t slash = path.rfind('/');
        return std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1) == "name";
    });
}

}  // namespace

const Content::Node* Content::TemplateAsWritten(const Node& entry, const std::vector<std::string>& chain) {
    if (!entry.IsMap()) {
        return nullptr;
    }
    const Node* base = entry.Find("template");
    if (base == nullptr) {
        base = entry.Find("extends");
    }
    if (base == nullptr || !base->IsScalar() || !IsSafePath(base->scalar.str()) ||
        std::find(chain.begin(), chain.end(), base->scalar) != chain.end()) {
        return nullptr;  // Resolving tells what is wrong.
    }
    for (size_t i = 0; i < entry.Size(); ++i) {
        const std::string& key = entry.Key(i);
        if (key == "overrides" && RenamesNothing(entry.items[i])) {
            continue;  // Applied object by object as the template is built.
        }
        if (&entry.items[i] != base && !IsObjectProperty(key)) {
            return nullptr;  // Components or children of its own, or both keys, need a tree of its own.
        }
    }
    const Node* file = ParsedResource(base->scalar.str());
    return file && ResolvesToItself(*file) ? file : nullptr;
}

std::shared_ptr<const Content::Node> Content::ResolvedTemplate(const std::string& path, const Node& at,
                                                               std::vector<std::string>& chain) {
    auto& resolved = State().resolved;
    if (const auto found = resolved.find(path); found != resolved.end()) {
        return found->second;
    }
    auto node = std::make_shared<const Node>(ResolveTemplateFile(path, at, chain));
    resolved.emplace(path, node);
    return node;
}

std::shared_ptr<const Content::Node> Content::ResolvedEntry(const Node& entry, std::vector<std::string>& chain) {
    if (State().building == nullptr) {
        return std::make_shared<const Node>(ResolveObject(entry, chain));
    }
    auto& kept = (*State().building)[&entry];
    for (const auto& [around, tree] : kept) {
        if (around == chain) {
            return tree;
        }
    }
    auto tree = std::make_shared<const Node>(ResolveObject(entry, chain));
    kept.emplace_back(chain, tree);
    return tree;
}

Content::Node Content::TemplateTree(const std::string& path, const Node& at, std::vector<std::string>& chain) {
    const auto& resolved = State().resolved;
    if (const auto found = resolved.find(path); found != resolved.end()) {
        return *found->second;
    }
    return ResolveTemplateFile(path, at, chain);
}

void Resources::SetRoot(fs::path root) {
    ResourceState& state = State();
    state.root = std::move(root);
    state.variant.clear();
    state.folders = {"."};
    ClearCache();
    FollowTemplatesAhead();
    if (!state.sourceSet) {
        state.sourceSet = true;
        Scenes::SetSource(&HasContentScene, &BuildContentScene, &Resources::PrefetchScene);
    }
}

const fs::path& Resources::Root() {
    return State().root;
}

std::vector<std::string> Resources::KnownVariants() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(State().root / "variants", error)) {
        if (fs::exists(entry.path() / "variant.yaml")) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void Resources::SetVariant(std::string_view name) {
    ResourceState& state = State();
    const fs::path file = state.root / "variants" / std::string(name) / "variant.yaml";
    if (!IsSafePath(name) || name.find('/') != std::string_view::npos || !fs::exists(file)) {
        throw ContentError(
            "variants/" + std::string(name) + "/variant.yaml", 1,
            "unknown variant '" + std::string(name) + "'; known variants: " + JoinNames(KnownVariants()));
    }
    const Content::Node& node = Parsed(file);
    const Content::Node* folders = node.IsMap() ? node.Find("folders") : nullptr;
    if (folders == nullptr || !folders->IsList() || folders->items.empty()) {
        node.Fail("a variant lists its 'folders', most specific first");
    }
    for (size_t i = 0; i < node.Size(); ++i) {
        if (node.Key(i) != "folders") {
            node.items[i].Fail("unknown field '" + node.Key(i).str() + "' (a variant has only 'folders')");
        }
    }
    std::vector<std::string> list;
    for (const auto& folder : folders->items) {
        const std::string& path = folder.Scalar("a folder");
        if (!IsSafePath(path)) {
            folder.Fail("'" + path + "' is not a folder under the content root");
        }
        std::error_code error;
        if (!fs::is_directory(state.root / path, error)) {
            folder.Fail("there is no folder '" + path + "' under the content root");
        }
        list.push_back(path);
    }
    state.variant = std::string(name);
    state.folders = std::move(list);
    // What a name means depends on the folders; parsed files stay valid.
    state.located.clear();
    state.resolved.clear();
    state.resolvedByScene.clear();
    state.building = nullptr;
    state.templates.clear();
    state.assetsByName.clear();
    state.assets.clear();
    FollowTemplatesAhead();
}

const std::string& Resources::Variant() {
    return State().variant;
}

std::span<const std::string> Resources::Folders() {
    return State().folders;
}

std::optional<fs::path> Resources::Locate(std::string_view path) {
    ResourceState& state = State();
    if (const auto found = state.located.find(path); found != state.located.end()) {
        return found->second;
    }
    if (auto file = FindIn(state.root, state.folders, path)) {
        return state.located.emplace(std::string(path), std::move(*file)).first->second;
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view path) {
    return Locate(std::string(path) + ".yaml").has_value() || Locate(path).has_value();
}

// ---------------------------------------------------------------------------------------------------------------
// Templates

Template::Template(std::string path, std::shared_ptr<const Content::Node> root)
    : path_(std::move(path)), root_(std::move(root)) {}

Template::~Template() = default;

const std::string& Template::Name() const {
    return root_->Find("name")->scalar;
}

SceneObject& Template::Instantiate(SceneObject* parent) const {
    Content::Builder builder;
    return builder.BuildInstance(*root_, parent);
}

const Template* Resources::LoadTemplate(std::string_view path) {
    auto& templates = State().templates;
    if (const auto found = templates.find(path); found != templates.end()) {
        return found->second.get();
    }
    std::unique_ptr<Template> made;
    if (IsSafePath(path) && Locate(std::string(path) + ".yaml")) {
        Content::Node at;
        std::vector<std::string> chain;
        made = std::make_unique<Template>(std::string(path), Content::ResolvedTemplate(std::string(path), at, chain));
    }
    return templates.emplace(std::string(path), std::move(made)).first->second.get();
}

struct ResourceRequest::State {
    std::string path;
    int64_t askedInFrame = 0;
    bool done = false;
    const Template* result = nullptr;
    std::string error;
};

ResourceRequest Resources::RequestTemplate(std::string path) {
    // Parsed by a worker while the frames before the check go on; the check builds its tree from what it parsed.
    if (IsSafePath(path) && !State().templates.contains(path)) {
        if (const auto file = Locate(path + ".yaml")) {
            StartParsing(*file);
        }
    }
    ResourceRequest request;
    request.state_ = std::make_shared<ResourceRequest::State>();
    request.state_->path = std::move(path);
    request.state_->askedInFrame = Time::FrameCount();
    return request;
}

bool ResourceRequest::IsDone() const {
    if (!state_) {
        return false;
    }
    if (!state_->done && Time::FrameCount() > state_->askedInFrame) {
        state_->done = true;
        try {
            state_->result = Resources::LoadTemplate(state_->path);
        } catch (const ContentError& error) {
            state_->error = error.what();
            ReportUncaught("loading the template " + state_->path, std::current_exception());
        }
    }
    return state_->done;
}

float ResourceRequest::Progress() const {
    return IsDone() ? 1.0f : 0.0f;
}

const Template* ResourceRequest::Result() const {
    return IsDone() ? state_->result : nullptr;
}

const std::string& ResourceRequest::Error() const {
    static const std::string kNone;
    return state_ ? state_->error : kNone;
}

const std::string& ResourceRequest::Path() const {
    static const std::string kNone;
    return state_ ? state_->path : kNone;
}

// ---------------------------------------------------------------------------------------------------------------
// Assets and texts

namespace {

/// The resource path an asset of that type is loaded from: its name, else "<type>s/<name>".
std::string AssetPath(std::string_view name, const TypeInfo& expected) {
    std::string path(name);
    if (Resources::Locate(path + ".yaml")) {
        return path;
    }
    std::string folder(expected.ShortName());
    std::transform(folder.begin(), folder.end(), folder.begin(), [](unsigned char c) { return std::tolower(c); });
    return folder + "s/" + std::string(name);
}

/// An asset by name, from its file the first time it is asked for (see Resources::LoadAsset).
Object* LoadAssetFile(std::string_view name, const TypeInfo& expected) {
    const std::string path = AssetPath(name, expected);
    auto& assets = State().assets;
    if (const auto found = assets.find(path); found != assets.end()) {
        return found->second && found->second->Type().IsA(expected) ? found->second.get() : nullptr;
    }
    const Content::Node* file = Content::ParsedResource(path);
    if (file == nullptr) {
        return nullptr;
    }
    if (!file->IsMap() || file->Size() != 1) {
        file->Fail("an asset is written {TypeName: {field: value}}");
    }
    const std::string& typeName = file->Key(0);
    const Content::Node& fields = file->items.front();
    const TypeInfo* type = Content::FindNamedType(typeName, expected, *file);
    if (type == nullptr || type->Kind() != TypeKind::Class || type->IsAbstract()) {
        file->Fail("'" + typeName + "' is not a kind of " + expected.FullName() + " that can be made");
    }
    std::unique_ptr<Object> made = type->CreateObject();
    if (made == nullptr) {
        file->Fail("'" + typeName + "' is no engine object, so it cannot be an asset");
    }
    made->SetName(fs::path(std::string(name)).filename().string());
    // Kept before its fields are read, so that assets may refer to each other in a circle.
    Object* asset = assets.emplace(path, std::move(made)).first->second.get();
    try {
        Content::AssignFields(fields, *type, dynamic_cast<void*>(asset), nullptr);
    } catch (...) {
        // An asset that refers back to this one in a circle found it by its name meanwhile.
        for (auto& [kind, named] : State().assetsByName) {
            std::erase_if(named, [&](const auto& entry) { return entry.second == asset; });
        }
        assets.erase(path);
        throw;
    }
    return asset;
}

}  // namespace

namespace {

std::map<std::type_index, Content::AssetFinder>& AssetFinders() {
    static std::map<std::type_index, Content::AssetFinder> finders;
    return finders;
}

bool IsAssetType(const TypeInfo& type) {
    return !type.IsA<SceneObject>() && !type.IsA<Component>() && !type.IsInterface();  // Not a reference to an object.
}

void ReadAheadAsset(const Content::Node& name, const TypeInfo& expected) {
    if (name.IsScalar()) {
        Resources::PrefetchAsset(name.scalar.str(), expected);  // Anything else is told when it is loaded.
    }
}

/// Whether a value of this type can name an asset, in itself or in what it holds. Types do not change once the
/// program runs, so each is looked at once; a type that holds itself is taken as naming none while it is.
bool CanNameAssets(const TypeInfo& type) {
    static std::unordered_map<const TypeInfo*, bool> known;
    if (const auto found = known.find(&type); found != known.end()) {
        return found->second;
    }
    known.emplace(&type, false);
    bool names = false;
    try {
        switch (type.Kind()) {
            case TypeKind::Ref:
                names = IsAssetType(type.Element());
                break;
            case TypeKind::List:
            case TypeKind::Map:
            case TypeKind::Optional:
                names = CanNameAssets(type.Element());
                break;
            case TypeKind::Value:
            case TypeKind::Class:
                for (const FieldInfo* field : type.AllFields()) {
                    names = names || CanNameAssets(field->Type());
                }
                break;
            default:
                break;
        }
    } catch (const std::logic_error&) {
        // What it refers to or holds never registered its type, so content cannot write one: it names none.
        names = false;
    }
    known[&type] = names;
    return names;
}

void ReadAheadValue(const Content::Node& value, const TypeInfo& type) {
    if (!CanNameAssets(type)) {
        return;
    }
    switch (type.Kind()) {
        case TypeKind::Ref:
            ReadAheadAsset(value, type.Element());
            return;
        case TypeKind::List:
        case TypeKind::Map:
            for (const Content::Node& item : value.items) {
                ReadAheadValue(item, type.Element());
            }
            return;
        case TypeKind::Optional:
            ReadAheadValue(value, type.Element());
            return;
        default:
            if (value.IsMap()) {
                Content::ReadAheadAssetsIn(value, type);
            }
            return;
    }
}

}  // namespace

void Content::ReadAheadAssets(const Node& list, const TypeInfo& expected) {
    if (!IsAssetType(expected)) {
        return;
    }
    for (const Node& entry : list.items) {
        ReadAheadAsset(entry, expected);
    }
}

void Content::ReadAheadAssetsIn(const Node& fields, const TypeInfo& type) {
    if (!fields.IsMap() || !CanNameAssets(type)) {
        return;
    }
    for (size_t i = 0; i < fields.Size(); ++i) {
        if (const FieldInfo* field = type.FindField(fields.Key(i).str())) {
            ReadAheadValue(fields.items[i], field->Type());
        }
    }
}

void Content::SetAssetFinder(std::type_index type, AssetFinder find) {
    AssetFinders()[type] = find;
}

Object* Resources::LoadAsset(std::string_view name, const TypeInfo& expected) {
    auto& named = State().assetsByName[&expected];
    if (const auto found = named.find(name); found != named.end()) {
        return found->second;
    }
    const auto finder = AssetFinders().find(expected.CppType());
    Object* asset = finder != AssetFinders().end() ? finder->second(name) : LoadAssetFile(name, expected);
    if (asset != nullptr) {
        named.emplace(std::string(name), asset);
    }
    return asset;
}

void Resources::PrefetchScene(std::string_view name) {
    // The worker that parses the scene's file queues the templates it names; a wrong file is reported when the
    // scene loads and takes it. It goes before the files waiting: a level asked for while the menu is built names
    // the largest template of all, which the workers should begin first.
    if (const auto file = Locate("scenes/" + std::string(name) + ".yaml")) {
        StartParsing(*file);
        State().ahead.Hurry({file->generic_string()});
    }
}

void Resources::PrefetchAsset(std::string_view name, const TypeInfo& expected) {
    if (!IsSafePath(name) || AssetFinders().contains(expected.CppType()) ||
        State().assetsByName[&expected].contains(name)) {
        return;  // Found by code of its own, or loaded already.
    }
    const std::string path = AssetPath(name, expected);
    if (State().assets.contains(path)) {
        return;
    }
    if (const auto file = Locate(path + ".yaml")) {
        StartParsing(*file);
    }
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto file = Locate(path);
    if (!file) {
        return std::nullopt;
    }
    std::ifstream stream(*file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

void Resources::FinishReadingAhead() {
    State().ahead.WaitIdle();
}

void Resources::StopReadingAhead() {
    State().ahead.Stop();
}

void Resources::ClearCache() {
    ResourceState& state = State();
    state.ahead.Clear();
    state.located.clear();
    state.parsed.clear();
    state.resolved.clear();
    // The kept trees are found by where their entries were parsed: those nodes are gone now.
    state.resolvedByScene.clear();
    state.templates.clear();
    state.assetsByName.clear();
    state.assets.clear();
}

}  // namespace Engine
