#pragma once
// Who a callback belongs to.
//
// Every timer, tween, listener and sound callback has an owner and ends when its owner
// goes: it is never called again, and a handle to it reads as finished. The owners are
//   - a scene: it goes when it is left (its view dropped) or discarded;
//   - a display object: it goes when it is detached from its parent or freed;
//   - the application: it never goes. What must run on after a scene is left is
//     started as the application's, on purpose.
// Unless a caller names one, the owner is whoever's code is running: the scene being
// built, shown or hidden, or the owner of the callback now running; outside all of
// those, the scene on show; with no scene on show, the application.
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
