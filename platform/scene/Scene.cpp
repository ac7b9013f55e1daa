#include "platform/scene/Scene.h"

#include <cassert>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

std::map<std::string, SceneFactory>& SceneRegistry::factories() {
    static std::map<std::string, SceneFactory> f;
    return f;
}
std::map<std::string, ModuleFactory>& SceneRegistry::moduleFactories() {
    static std::map<std::string, ModuleFactory> f;
    return f;
}
bool SceneRegistry::add(const std::string& name, SceneFactory f) {
    // Two modules under one name is a build mistake: keep the first and say so.
    if (!factories().emplace(name, std::move(f)).second) logLine("scene registered twice: " + name);
    return true;
}

void SceneRegistry::remove(const std::string& name) { factories().erase(name); }
bool SceneRegistry::addModule(const std::string& name, ModuleFactory f) {
    moduleFactories()[name] = std::move(f);
    return true;
}

bool SceneManager::isKnown(const std::string& name) const { return SceneRegistry::factories().count(name) > 0; }

Scene* SceneManager::find(const std::string& name) const {
    auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second.get();
}

Scene* SceneManager::load(const std::string& name) {
    if (auto* s = find(name)) return s;
    auto it = SceneRegistry::factories().find(name);
    if (it == SceneRegistry::factories().end()) return nullptr;
    auto scene = it->second();
    scene->name_ = name;
    Scene* raw = scene.get();
    loaded_[name] = std::move(scene);
    return raw;
}

Module* SceneManager::loadModule(const std::string& name) {
    if (auto it = modules_.find(name); it != modules_.end()) return it->second.get();
    auto it = SceneRegistry::moduleFactories().find(name);
    if (it == SceneRegistry::moduleFactories().end()) {
        logOnce("module not found: " + name);
        return nullptr;
    }
    auto m = it->second();
    Module* raw = m.get();
    modules_[name] = std::move(m);
    return raw;
}

void SceneManager::build(Scene* s) {
    s->view_ = std::make_shared<Group>();
    s->view_->name = s->name_;
    as(s, [s] { s->create(); });
}

void SceneManager::dropView(Scene* s) {
    if (!s || !s->view_) return;
    destroying_ = s;
    as(s, [s] { s->destroy(); });
    destroying_ = nullptr;
    s->view_->detach();
    s->view_.reset();
    // What the scene started ends with its view: a later showing is a new life.
    s->life_.end();
}

bool SceneManager::switchTo(const std::string& name, const SceneOptions& o) {
    if (!isKnown(name)) {
        logLine("scene not found: " + name);
        return false;
    }
    // A scene asked for from its own destroy() would be built again while it is torn down.
    assert(!(destroying_ && destroying_->name_ == name) && "a scene requested from inside its own destroy");
    if (busy_ || pending_) {
        // A request while a change is under way runs once that change has completed.
        queued_.emplace_back(name, o);
        return true;
    }
    if (current_ && current_->name_ == name && !pending_) return true;  // already on show
    busy_ = true;
    Scene* from = current_;
    if (overlay_) closeOverlay();  // an overlay goes with the scene beneath
    if (from) as(from, [from] { from->hide(Phase::Before); });
    // Loaded after the old scene began to hide, so its cancel of all never reaches
    // what the new module does when it first loads.
    // The new scene is laid out for the window as it is now.
    Engine::get().applyRequestedPixelSize();
    Scene* to = load(name);
    if (!to->view_) build(to);
    auto& layer = *Engine::get().stage().sceneLayer;
    layer.insert(to->view_);
    current_ = to;
    as(to, [to] { to->show(Phase::Before); });
    const bool effect = !o.effect.empty() && o.time > 0;
    pending_ = Pending{from, to, Engine::get().now(), effect ? o.time : 0, o.effect};
    busy_ = false;
    if (!effect) finish();
    return true;
}

void SceneManager::finish() {
    if (!pending_) return;
    Pending p = *pending_;
    busy_ = true;
    if (p.from && p.from != p.to) {
        as(p.from, [&p] { p.from->hide(Phase::After); });
        if (dropHiddenViews_) {
            dropView(p.from);
        } else {
            if (p.from->view_) p.from->view_->detach();
            p.from->life_.end();  // left, though its view is kept
        }
    }
    // The scene entered may have been discarded while the effect ran.
    if (p.to && p.to->view_) as(p.to, [&p] { p.to->show(Phase::After); });
    pending_.reset();
    busy_ = false;
    if (!queued_.empty()) {
        auto next = queued_.front();
        queued_.erase(queued_.begin());
        switchTo(next.first, next.second);
    }
}

void SceneManager::forget(const std::string& name) {
    // The scene object may be running the handler that asked for this: free it later.
    auto it = loaded_.find(name);
    if (it == loaded_.end()) return;
    it->second->life_.end();
    dead_.push_back(std::move(it->second));
    loaded_.erase(it);
}

void SceneManager::update(double now) {
    dead_.clear();
    if (pending_ && now >= pending_->start + pending_->time) finish();
}

double SceneManager::fadeAlpha(double now) const {
    if (!pending_ || pending_->time <= 0 || pending_->effect != "fade") return 0;
    const double p = (now - pending_->start) / pending_->time;
    return p < 0.5 ? p * 2 : std::max(0.0, 2 - p * 2);
}

bool SceneManager::openOverlay(const std::string& name, const SceneOptions&) {
    if (!isKnown(name)) {
        logLine("scene not found: " + name);
        return false;
    }
    if (overlay_) closeOverlay();
    Scene* s = load(name);
    if (!s->view_) build(s);
    Engine::get().stage().overlayLayer->insert(s->view_);
    overlay_ = s;
    as(s, [s] {
        s->show(Phase::Before);
        s->show(Phase::After);
    });
    return true;
}

void SceneManager::closeOverlay() {
    Scene* s = overlay_;
    if (!s) return;
    overlay_ = nullptr;
    as(s, [s] {
        s->hide(Phase::Before);
        s->hide(Phase::After);
    });
    // Closing discards the overlay: its next showing is built anew.
    dropView(s);
    forget(s->name_);
}

void SceneManager::discard(const std::string& name) {
    Scene* s = find(name);
    if (!s) return;
    if (s == overlay_) {
        closeOverlay();
        return;
    }
    if (pending_) {
        // Being left or entered right now: the change completes without it.
        if (pending_->from == s) pending_->from = nullptr;
        if (pending_->to == s) pending_->to = nullptr;
    }
    dropView(s);
    if (current_ == s) current_ = nullptr;
    forget(name);
}

void SceneManager::removeAll() {
    if (overlay_) closeOverlay();
    for (auto& [n, s] : loaded_) dropView(s.get());
    loaded_.clear();
    current_ = nullptr;
    pending_.reset();
    queued_.clear();
}

void SceneManager::clear() {
    dead_.clear();
    loaded_.clear();
    modules_.clear();
    current_ = overlay_ = nullptr;
    pending_.reset();
    queued_.clear();
}

std::string SceneManager::currentName() const { return current_ ? current_->name_ : ""; }
std::string SceneManager::overlayName() const { return overlay_ ? overlay_->name_ : ""; }
Scene* SceneManager::current() const { return current_; }
Scene* SceneManager::overlay() const { return overlay_; }

Owner SceneManager::ownerOf(const DisplayObject* obj) const {
    for (const DisplayObject* o = obj; o; o = o->parent()) {
        for (Scene* s : {overlay_, current_, pending_ ? pending_->from : nullptr})
            if (s && s->view_ && s->view_.get() == o) return s->owner();
    }
    return Owner::current();
}

namespace scenes {
bool switchTo(const std::string& name, const SceneOptions& o) { return Engine::get().scenes().switchTo(name, o); }
bool openOverlay(const std::string& name, const SceneOptions& o) { return Engine::get().scenes().openOverlay(name, o); }
void closeOverlay() { Engine::get().scenes().closeOverlay(); }
void discard(const std::string& name) { Engine::get().scenes().discard(name); }
std::string currentName() { return Engine::get().scenes().currentName(); }
}  // namespace scenes

}  // namespace platform
