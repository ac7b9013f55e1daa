#pragma once
// Scenes and modules by name.
//
// A request for scene B while A shows runs: A hide(before) -> B create, if B has no view
// -> B show(before) -> the effect, if any -> A hide(after) -> A's view dropped (destroy) if
// hidden views are dropped -> B show(after). So B exists when the request returns, and a cancel of
// all that A makes as it begins to hide never reaches what B registers while it is built.
// A request for the scene on show does nothing. Removing a scene drops its view and
// forgets the scene object, so the next request builds it as new, module state and all.
// An overlay shows over the current scene without hiding it, is not modal, and is
// discarded when it is closed or when the scene beneath is left.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Owner.h"
#include "platform/display/Display.h"

namespace platform {

enum class Phase { Before, After };

class Scene {
public:
    virtual ~Scene() = default;
    virtual void create() {}
    virtual void show(Phase) {}
    virtual void hide(Phase) {}
    virtual void destroy() {}

    const std::string& name() const { return name_; }
    // The scene's view; null while the scene has no view. Children of it belong to the scene.
    Group* view() const { return view_.get(); }
    const std::shared_ptr<Group>& viewRef() const { return view_; }
    // The scene as an owner: what it owns ends when the scene is left (its view dropped)
    // or discarded. While the scene's own code runs it is Owner::current(), the default
    // owner of the per-frame and screen-wide touch listeners it adds (see Owner).
    Owner owner() const { return life_.owner(); }

private:
    friend class SceneManager;
    std::string name_;
    std::shared_ptr<Group> view_;
    Lifetime life_;
};

// A module loaded by name once per run (insert modules, data modules).
class Module {
public:
    virtual ~Module() = default;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;
using ModuleFactory = std::function<std::unique_ptr<Module>()>;

// Static registration: every scene module registers its factory under its name.
struct SceneRegistry {
    static std::map<std::string, SceneFactory>& factories();
    static std::map<std::string, ModuleFactory>& moduleFactories();
    static bool add(const std::string& name, SceneFactory f);
    static void remove(const std::string& name);
    static bool addModule(const std::string& name, ModuleFactory f);
};

#define PLATFORM_REGISTER_SCENE(Type, Name)                                          \
    static const bool registered_scene_##Type = ::platform::SceneRegistry::add( \
        Name, [] { return std::unique_ptr<::platform::Scene>(new Type()); })
#define PLATFORM_REGISTER_MODULE(Type, Name)                                                \
    static const bool registered_module_##Type = ::platform::SceneRegistry::addModule( \
        Name, [] { return std::unique_ptr<::platform::Module>(new Type()); })

struct SceneOptions {
    std::string effect;  // "" none, "fade", "crossFade"
    double time = 500;   // ms of the effect
};

class SceneManager {
public:
    // Returns false (and logs) for an unknown scene name.
    bool switchTo(const std::string& name, const SceneOptions& o = {});
    bool openOverlay(const std::string& name, const SceneOptions& o = {});
    void closeOverlay();
    void discard(const std::string& name);
    void removeAll();
    std::string currentName() const;  // "" when none
    std::string overlayName() const;
    Scene* current() const;
    Scene* overlay() const;
    Scene* find(const std::string& name) const;  // a loaded scene, or null
    bool isKnown(const std::string& name) const;
    void setDropHiddenViews(bool on) { dropHiddenViews_ = on; }
    bool dropsHiddenViews() const { return dropHiddenViews_; }

    // Loads a module once per run; null for an unknown name.
    Module* loadModule(const std::string& name);
    template <class T>
    T* module(const std::string& name) {
        return dynamic_cast<T*>(loadModule(name));
    }

    // The owner of code run for obj: the scene whose view holds it (scene on show, the
    // one being left, or the overlay), else whoever's code runs now.
    Owner ownerOf(const DisplayObject* obj) const;

    // Called by the engine each step: completes effects whose time has run.
    void update(double now);
    bool inTransition() const { return pending_.has_value(); }
    double fadeAlpha(double now) const;  // 0..1 darkness of a running fade, for rendering
    void clear();

private:
    Scene* load(const std::string& name);
    void build(Scene* s);
    void dropView(Scene* s);
    // Calls into a scene's own code, as that scene.
    template <class F>
    void as(Scene* s, F f) {
        OwnerScope scope(s->owner());
        f();
    }
    void finish();
    void forget(const std::string& name);
    std::vector<std::unique_ptr<Scene>> dead_;
    struct Pending {
        Scene* from;
        Scene* to;
        double start, time;
        std::string effect;
    };
    std::map<std::string, std::unique_ptr<Scene>> loaded_;
    std::map<std::string, std::unique_ptr<Module>> modules_;
    Scene* current_ = nullptr;
    Scene* overlay_ = nullptr;
    std::optional<Pending> pending_;
    std::vector<std::pair<std::string, SceneOptions>> queued_;
    bool dropHiddenViews_ = true;
    bool busy_ = false;
    const Scene* destroying_ = nullptr;  // whose destroy() runs now
};

namespace scenes {
bool switchTo(const std::string& name, const SceneOptions& o = {});
bool openOverlay(const std::string& name, const SceneOptions& o = {});
void closeOverlay();
void discard(const std::string& name);
std::string currentName();
}  // namespace scenes

}  // namespace platform
