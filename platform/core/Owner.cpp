/*
 * Tells whose code is running from one process-wide stack, and whether that owner still lives.
 * OwnerScope pushes and pops the stack, Owner::current() reads its top, and alive() tests weak
 * references, so holding an Owner never keeps a scene token or display object in existence.
 */
#include "platform/core/Owner.h"

#include <vector>

#include "platform/display/Display.h"

namespace platform {

namespace {
std::vector<Owner>& running() {
    static std::vector<Owner> stack;
    return stack;
}
std::function<Owner()>& fallback() {
    static std::function<Owner()> f;
    return f;
}
}  // namespace

// The innermost scope wins, then the installed fallback; an empty fallback gives the application.
Owner Owner::current() {
    if (!running().empty()) return running().back();
    if (fallback()) return fallback()();
    return application();
}

void Owner::setFallback(std::function<Owner()> f) {
    fallback() = std::move(f);
}

Owner Owner::of(const std::shared_ptr<DisplayObject>& obj) {
    Owner o;
    o.kind_ = Kind::Object;
    o.object_ = obj;
    return o;
}

bool Owner::alive() const {
    switch (kind_) {
        case Kind::Application:
            return true;
        case Kind::Token:
            return !token_.expired();
        case Kind::Object: {
            auto obj = object_.lock();
            if (!obj) return false;
            // Detaching a group takes everything in it off the display.
            for (const DisplayObject* o = obj.get(); o; o = o->parent())
                if (o->isRemoved()) return false;
            return true;
        }
    }
    return false;
}

// The token is held weakly: Lifetime::end() swaps in a new one, which expires owners handed out
// before.
Owner Lifetime::owner() const {
    Owner o;
    o.kind_ = Owner::Kind::Token;
    o.token_ = token_;
    return o;
}

OwnerScope::OwnerScope(Owner owner) {
    running().push_back(std::move(owner));
}
OwnerScope::~OwnerScope() {
    running().pop_back();
}

}  // namespace platform
