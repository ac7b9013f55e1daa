#pragma once
// Who a callback belongs to.
//
// One rule: a callback ends with what it acts on, never merely because the scene that
// started it was left.
//   - Pictures. A tween and a sprite's frames act on their display object and end once it
//     leaves the display; so does a timer given a display object as its owner (Owner::of).
//   - A scene's own steps and input. Per-frame listeners and screen-wide touch listeners
//     drive the scene they are added from: they end when it is left or discarded.
//   - Everything else acts on the game: timers, the end of a sound, the answer of an alert
//     or of a connection probe ask for scenes, play sounds, hand addresses to the desktop,
//     open alerts, write the store and globals. They belong to the application and run to
//     their end wherever the scene that started them has gone, unless they are cancelled
//     (by their handle, or by a cancel of all when they are registered).
// Such a callback must not reach into a scene object that may be discarded before it runs:
// it captures what it needs, or the pictures it acts on weakly, or names them as owner.
// The owners are
//   - a scene: it goes when it is left (its view dropped) or discarded;
//   - a display object: it goes when it is detached from its parent or freed;
//   - the application: it never goes.
// Owner::current() is whoever's code is running: the scene being built, shown or hidden,
// or the owner of the callback now running; outside all of those, the scene on show; with
// no scene on show, the application.
#include <functional>
#include <memory>
#include <utility>

namespace platform {

class DisplayObject;

class Owner {
  public:
    Owner() = default;  // the application
    // The owner of the code running now (see above).
    static Owner current();
    static Owner application() { return Owner(); }
    // A display object as owner: gone once it (or a group above it) is detached, or freed.
    static Owner of(const std::shared_ptr<DisplayObject>& obj);

    bool alive() const;
    bool isApplication() const { return kind_ == Kind::Application; }

    // fn, to run only while this owner lives, and as this owner (so what it starts is
    // this owner's too).
    template <class F>
    auto bind(F fn) const;

    // Where current() looks when no owner is running: the scenes install the scene on
    // show. Empty: the application.
    static void setFallback(std::function<Owner()> fallback);

  private:
    friend class Lifetime;
    enum class Kind { Application, Token, Object };
    Kind kind_ = Kind::Application;
    std::weak_ptr<const void> token_;
    std::weak_ptr<DisplayObject> object_;
};

// The life an owner (a scene) holds: end() ends everything owned so far, and a new life
// begins for what is started after.
class Lifetime {
  public:
    Owner owner() const;
    void end() { token_ = std::make_shared<int>(0); }

  private:
    std::shared_ptr<const void> token_ = std::make_shared<int>(0);
};

// Makes owner the one whose code runs, for the scope (nested scopes stack).
class OwnerScope {
  public:
    explicit OwnerScope(Owner owner);
    ~OwnerScope();
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;
};

template <class F>
auto Owner::bind(F fn) const {
    return [owner = *this, fn = std::move(fn)](auto&&... args) {
        if (!owner.alive()) return;
        OwnerScope scope(owner);
        fn(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace platform
