/*
 * Reads the JSON catalog into inactive templates and answers queries over them. Load first
 * collects each entry's parts as plain PartSpec values and adds meshes, colliders and children
 * only once the whole entry has passed its checks. An accepted template goes through Add, which
 * keeps the owning pointer in m_templates and a reference in one of two lists. GetWorldObjects
 * searches allObjects alone, while Find and FindThemedObject search both lists. A loaded catalog
 * is not registered by Load; the caller hands it to SetInstance before Instance can return it.
 */
#include "game/generation/world_object_manager.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/math_util.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/platform/mesh_assets.h"
#include "engine/platform/resources.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/part_name.h"
#include "game/generation/collision_checker.h"
#include "game/generation/mesh_loader_object.h"
#include "game/generation/themed_object.h"
#include "game/generation/world_object.h"

namespace twin {
namespace {

// Built on first use, so it does not depend on the start-up order of other statics. It holds null
// until SetInstance is called.
std::shared_ptr<WorldObjectManager>& Registered() {
    static std::shared_ptr<WorldObjectManager> instance;
    return instance;
}

enum class ColliderKind { Box, Mesh };

constexpr std::array<EnumName, 2> kShapeNames{{
    {"box", static_cast<int>(ColliderKind::Box)},
    {"mesh", static_cast<int>(ColliderKind::Mesh)},
}};

// center and size are read for a box and convex for a mesh; the fields of the other shape keep
// their defaults and are not used by BuildPart.
struct ColliderSpec {
    ColliderKind shape = ColliderKind::Mesh;
    bool convex = true;
    // Props only ever test overlaps and take taps, and an overlap needs a trigger in the pair.
    bool isTrigger = true;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

// Plain data between reading and building, so a part that fails its checks never creates a child
// object. An empty mesh adds no renderer. The root leaves position, rotation and scale at their
// defaults; only child parts read them.
struct PartSpec {
    std::string name;
    std::string folder;
    std::string mesh;
    std::optional<ColliderSpec> collider;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
};

// Sizes and scales: an object a hundred times its mesh is already larger than any island.
const Limits kSize{0, 100, true, false};

// Makes the folder ready for joining with a mesh name: "props" becomes "props/" and "props/" stays
// as it is. An empty folder stays empty, since a lone slash would turn the relative path into an
// absolute one.
std::string FolderWithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::optional<ColliderSpec> ReadCollider(JsonReader& collider) {
    if (!collider.ExpectObject()) return std::nullopt;
    ColliderSpec desc;
    collider.RequiredEnum("shape", desc.shape, kShapeNames);
    collider.Optional("isTrigger", desc.isTrigger);
    if (desc.shape == ColliderKind::Box) {
        collider.Optional("center", desc.center);
        collider.Required("size", desc.size, kSize);
    } else {
        collider.Optional("convex", desc.convex);
    }
    // Only the fields of the chosen shape have been read by now, so a "size" on a mesh collider
    // counts as unknown here.
    collider.CheckUnknownFields();
    return desc;
}

// The fields shared by the root and the parts. The mesh is checked for on disk: until the mesh
// baker has run, a missing file is a warning and the part shows nothing.
// Meshes whose whole folder is absent (the mesh baker has not run): one warning per folder.
struct MissingFolders {
    std::map<std::string, std::vector<std::string>> meshes;  // folder -> mesh names
    std::map<std::string, std::string> firstUse;             // folder -> JSON path
};

// One asset root holding the folder is enough. The error_code overload makes an unreadable path
// count as absent instead of throwing.
bool FolderExists(const std::string& folder) {
    for (const auto& root : engine::Resources::Roots()) {
        std::error_code ec;
        if (std::filesystem::is_directory(root / folder, ec)) return true;
    }
    return false;
}

// The root passes false for mayOverrideFolder because Load has already read its "meshFolder" as a
// required field; a child part starts from the root's folder and may name its own.
void ReadPartFields(JsonReader& r, PartSpec& part, const std::string& inheritedFolder,
                    bool mayOverrideFolder, MissingFolders& missing) {
    part.folder = inheritedFolder;
    if (mayOverrideFolder && r.Optional("meshFolder", part.folder)) {
        part.folder = FolderWithSlash(part.folder);
    }
    r.Optional("mesh", part.mesh);
    if (std::optional<JsonReader> c = r.Member("collider", false)) {
        part.collider = ReadCollider(*c);
        // The collider has no mesh field of its own: its shape comes from the mesh the part
        // displays, so a part without one would leave it nothing to use.
        if (part.collider && part.collider->shape == ColliderKind::Mesh && part.mesh.empty()) {
            r.FailAt("collider", "a mesh collider needs the part's \"mesh\"");
        }
    }
    if (!part.mesh.empty()) {
        const std::string file = part.folder + part.mesh + ".obj";
        // An absent folder is only noted here and reported once at the end of Load, while a single
        // file missing from an existing folder is warned about at once. Neither rejects the part.
        if (!FolderExists(part.folder)) {
            missing.meshes[part.folder].push_back(part.mesh);
            missing.firstUse.try_emplace(part.folder, r.PathOf("mesh"));
        } else if (!engine::MeshAssets::Has(part.folder, part.mesh)) {
            r.WarnAt("mesh", "mesh " + Quoted(part.mesh) + " not found (no " + file +
                                 " in the asset folders); the part shows nothing");
        }
    }
}

// Shared by the root and the child parts. The loader gets only the mesh name and folder; the mesh
// itself is loaded later through WorldObject::LoadMeshFilters. Each collider is paired with a
// CollisionChecker on the same object.
void BuildPart(engine::GameObject& object, const PartSpec& part) {
    if (!part.mesh.empty()) {
        object.AddComponent<engine::MeshFilter>();
        object.AddComponent<engine::MeshRenderer>();
        auto* loader = object.AddComponent<MeshLoaderObject>();
        loader->meshPath = part.mesh;
        loader->meshPathParent = part.folder;
    }
    if (part.collider) {
        const ColliderSpec& desc = *part.collider;
        if (desc.shape == ColliderKind::Box) {
            auto* box = object.AddComponent<engine::BoxCollider>();
            box->center = desc.center;
            box->size = desc.size;
            box->isTrigger = desc.isTrigger;
        } else {
            // The mesh comes from the part's MeshLoaderObject when a copy loads.
            auto* mesh = object.AddComponent<engine::MeshCollider>();
            mesh->convex = desc.convex;
            mesh->isTrigger = desc.isTrigger;
        }
        object.AddComponent<CollisionChecker>();
    }
}

// A template never runs, so its footprint is measured here, as a copy would measure it.
float TemplateRadius(const PartSpec& root) {
    std::optional<engine::Bounds> box;
    // The root must have a collider, as the optional is read without a test. Load requires the
    // field before it gets here.
    if (root.collider->shape == ColliderKind::Box) {
        box = engine::Bounds(root.collider->center, root.collider->size);
    } else {
        box = engine::MeshAssets::BoundsOf(root.folder, root.mesh);
    }
    // Without mesh bounds the template keeps radius 0; a copy measures again in OnEnable and after
    // loading its meshes.
    if (!box) return 0.0f;
    // Radius of the circle through the box's corners seen from above: extents of 3 along x and 4
    // along z give 5. Height plays no part.
    return std::sqrt(box->extents.x * box->extents.x + box->extents.z * box->extents.z);
}

}  // namespace

// The pointer does not own the catalog, so it must not be kept across a SetInstance call that may
// release it.
WorldObjectManager* WorldObjectManager::Instance() {
    return Registered().get();
}

// Drops the previous catalog, and with it that catalog's templates when nobody else shares it.
// Passing null unregisters.
void WorldObjectManager::SetInstance(std::shared_ptr<WorldObjectManager> catalog) {
    Registered() = std::move(catalog);
}

std::vector<engine::Ref<WorldObject>> WorldObjectManager::GetWorldObjects(Biome biome,
                                                                          bool allowDiff,
                                                                          bool isLandmark,
                                                                          Pack pack) const {
    std::vector<engine::Ref<WorldObject>> out;
    for (const engine::Ref<WorldObject>& wo : allObjects) {
        if (!wo) continue;
        // The template must cover the biome asked for; the packs asked for must cover the
        // template's (so a template of no pack always passes).
        if (!HasAllFlags(wo->biome, biome)) continue;
        if (wo->allowDiff != allowDiff || wo->isLandmark != isLandmark) continue;
        // A template marked both general and pre_register is skipped when only general is asked
        // for.
        if (!HasAllFlags(pack, wo->pack)) continue;
        out.push_back(wo);
    }
    return out;
}

// The first match wins, allObjects before collectibles. Load keeps names unique across both lists,
// but Add does not check them.
WorldObject* WorldObjectManager::Find(std::string_view name) const {
    for (const auto* list : {&allObjects, &collectibles}) {
        for (const engine::Ref<WorldObject>& wo : *list) {
            if (wo && wo->gameObject().name() == name) return wo.Get();
        }
    }
    return nullptr;
}

// Searches allObjects too: Load puts themed templates in collectibles, but a direct call to Add
// can place one in either list.
ThemedObject* WorldObjectManager::FindThemedObject(std::string_view id) const {
    for (const auto* list : {&allObjects, &collectibles}) {
        for (const engine::Ref<WorldObject>& wo : *list) {
            if (!wo) continue;
            auto* themed = wo->GetComponent<ThemedObject>();
            if (themed && themed->id == id) return themed;
        }
    }
    return nullptr;
}

// Takes ownership even on failure: a template without a WorldObject is destroyed when the call
// returns null.
WorldObject* WorldObjectManager::Add(std::unique_ptr<engine::GameObject> objectTemplate,
                                     bool collectible) {
    if (!objectTemplate) return nullptr;
    WorldObject* wo = objectTemplate->GetComponent<WorldObject>();
    if (!wo) return nullptr;
    (collectible ? collectibles : allObjects).emplace_back(wo);
    // Moving the pointer leaves the object where it is, so wo and the reference just stored stay
    // valid.
    m_templates.push_back(std::move(objectTemplate));
    return wo;
}

std::shared_ptr<WorldObjectManager> WorldObjectManager::Load(const std::string& file,
                                                             AssetReport& report) {
    std::optional<nlohmann::json> doc = JsonReader::ParseFile(file, report);
    if (!doc) return nullptr;
    JsonReader r(*doc, file, report);
    if (!r.ExpectObject()) return nullptr;

    auto catalog = std::make_shared<WorldObjectManager>();
    // Names and themed ids are shared by both lists and recorded only for accepted entries, so a
    // rejected entry does not reserve its name for a later one.
    std::set<std::string> names;
    std::set<std::string> themedIds;
    MissingFolders missing;
    // Collectibles have a list of their own: the random pools are queries over "allObjects", and
    // a landmark to be won must never turn up there as a prop, locked or not.
    auto readList = [&](JsonReader& list, bool collectibleList) {
        for (JsonReader& element : list.Elements()) {
            JsonReader e = element.Entry("template left out");
            if (!e.ExpectObject()) continue;

            PartSpec root;
            // A failed check does not stop the reading: the remaining fields are still checked, so
            // one run reports as many of the entry's problems as possible. The verdict falls at
            // e.Failed() below.
            if (e.Required("name", root.name)) {
                if (root.name.empty()) {
                    e.FailAt("name", "must not be empty");
                } else if (names.contains(root.name)) {
                    e.FailAt("name", "another template is called " + Quoted(root.name));
                }
            }
            std::string folder;
            if (e.Required("meshFolder", folder)) folder = FolderWithSlash(folder);
            ReadPartFields(e, root, folder, false, missing);
            if (!e.Has("collider")) {
                e.FailAt("collider", "missing field (the root's collider gives the footprint)");
            }

            // Created before the checks finish so that optional fields can be read straight into
            // the component, whose defaults stand for absent ones. A rejected entry destroys it on
            // leaving the loop body.
            auto objectTemplate = engine::GameObject::CreateTemplate(root.name);
            auto* wo = objectTemplate->AddComponent<WorldObject>();
            e.Optional("probability", wo->probability, Limits::Between(0, 1000));
            e.Optional("allowDiff", wo->allowDiff);
            e.Optional("isLandmark", wo->isLandmark);
            // Start multiplies the scale by 1 + r, with r between -scaleRandom and scaleRandom:
            // 0.2 gives factors from 0.8 to 1.2, while a value above 1 could make the factor
            // negative.
            e.Optional("scaleRandom", wo->scaleRandom, Limits{0, 1, false, true});
            e.Optional("scaleEnforce", wo->scaleEnforce, kSize);
            bool setScale = true;
            e.Optional("setScale", setScale);
            wo->SetScale(setScale);
            e.Optional("rigidity", wo->rigidity, Limits::AtLeast(0));
            e.Optional("border", wo->border);
            e.Optional("jumping", wo->jumping);
            e.Optional("underground", wo->underground);
            e.Optional("unique", wo->unique);
            if (std::optional<JsonReader> curve = e.Member("jumpCurve", false)) {
                wo->jumpCurve =
                    engine::AnimationCurve::FromJson(curve->json(), file + ": " + curve->path());
            } else if (wo->jumping) {
                e.WarnAt("jumpCurve", "missing for a jumping object; its hops stay on the ground");
            }
            // A template of no biome could not match a query for any real biome, so it is refused
            // rather than kept unseen.
            if (e.RequiredFlags("biome", wo->biome, kBiomeNames) && wo->biome == Biome::none) {
                e.FailAt("biome", "must name at least one biome");
            }
            e.RequiredFlags("pack", wo->pack, kPackNames);

            std::string themedId;
            // Has separates an absent field, which is fine, from one given as an empty string,
            // which is an error.
            if (e.Optional("themedObject", themedId) && e.Has("themedObject")) {
                if (themedId.empty()) {
                    e.FailAt("themedObject", "must not be empty");
                } else if (themedIds.contains(themedId)) {
                    e.FailAt("themedObject",
                             "another template has the themed object id " + Quoted(themedId));
                }
            }
            // The list an entry was written in is only the starting point: a themed id moves an
            // entry of "allObjects" to the collectibles, whereas a collectible without an id stays
            // where it is.
            bool collectible = collectibleList;
            if (!collectibleList && !themedId.empty()) {
                e.WarnAt("themedObject",
                         "a collectible belongs in \"collectibles\"; kept out of the random props");
                // An entry that has already failed is left out anyway, so it gets no further
                // warning about a missing id.
                collectible = true;
            } else if (collectibleList && themedId.empty() && !e.Failed()) {
                e.WarnAt("themedObject",
                         "missing for a collectible; no theme can list it and it is never placed");
            }

            std::vector<PartSpec> parts;
            if (std::optional<JsonReader> partList = e.Member("parts", false)) {
                for (JsonReader& p : partList->Elements()) {
                    JsonReader pe = p.Entry("part left out");
                    if (!pe.ExpectObject()) continue;
                    PartSpec part;
                    if (pe.Required("name", part.name) && part.name.empty()) {
                        pe.FailAt("name", "must not be empty");
                    }
                    ReadPartFields(pe, part, root.folder, true, missing);
                    pe.Optional("position", part.position);
                    pe.Optional("rotation", part.rotation);
                    pe.Optional("scale", part.scale, kSize);
                    pe.CheckUnknownFields();
                    // Only this part is dropped; the template and its other parts carry on.
                    if (pe.Failed()) continue;
                    // Just a warning: the part is still built and shown, but it cannot be chosen
                    // as a difference.
                    if (PartNameHas(part.name, "diff") &&
                        !(part.collider && part.collider->shape == ColliderKind::Mesh)) {
                        pe.Warn("a \"diff\" part without a mesh collider is not a variant part");
                    }
                    if (PartNameHas(part.name, "_ter") && part.mesh.empty()) {
                        pe.Warn("a \"_ter\" part without a mesh has nothing to colour");
                    }
                    parts.push_back(std::move(part));
                }
            }
            e.CheckUnknownFields();
            if (e.Failed()) continue;

            BuildPart(*objectTemplate, root);
            wo->radius = TemplateRadius(root);
            if (!themedId.empty()) {
                objectTemplate->AddComponent<ThemedObject>()->id = themedId;
                themedIds.insert(themedId);
            }
            // Every part becomes a direct child of the root, in authored order, which is where the
            // search for "diff" parts looks. Position, rotation in degrees and scale are relative
            // to the root, so parts follow its scale jitter.
            for (const PartSpec& part : parts) {
                engine::GameObject* child = objectTemplate->CreateChild(part.name);
                child->transform().SetLocalPosition(part.position);
                child->transform().SetLocalRotation(engine::EulerToQuat(part.rotation));
                child->transform().SetLocalScale(part.scale);
                BuildPart(*child, part);
            }
            names.insert(root.name);
            catalog->Add(std::move(objectTemplate), collectible);
        }
    };
    // Props are read first whatever the order in the file, so when a prop and a collectible share
    // a name, the collectible is the one left out.
    if (std::optional<JsonReader> list = r.Member("allObjects", true)) readList(*list, false);
    if (std::optional<JsonReader> list = r.Member("collectibles", false)) readList(*list, true);
    // Runs after both lists, so each absent folder gives one warning covering the whole catalog,
    // placed at the first field that used it.
    for (const auto& [folder, meshes] : missing.meshes) {
        std::string names;
        for (size_t i = 0; i < meshes.size(); ++i) {
            names += (i ? ", " : "") + meshes[i];
        }
        report.Add(AssetSeverity::Warning, file, missing.firstUse[folder],
                   "mesh folder " + Quoted(folder) + " not found, so " +
                       std::to_string(meshes.size()) + " meshes show nothing until the mesh " +
                       "baker has made them: " + names);
    }
    r.CheckUnknownFields();
    if (r.Failed()) return nullptr;
    // One empty list is acceptable; a catalog with nothing in either is not.
    if (catalog->allObjects.empty() && catalog->collectibles.empty()) {
        r.FailAt("allObjects", "no usable template");
        return nullptr;
    }
    return catalog;
}

}  // namespace twin
