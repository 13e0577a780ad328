#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// What a tap binding may look at and change, named by the objects whose state it depends on: lets a tool
// tell which taps of a room are independent of each other. Code that does not describe itself stands for
// "everything", so a tool can only ever be too careful.
struct Footprint {
    std::vector<const void*> reads; // writes are read too: a change depends on the state it changes
    std::vector<const void*> writes;
    std::vector<const void*> needs; // items that must be in the hand for the binding to do anything
    std::vector<std::string> opens; // documents it shows
    std::vector<const void*> items; // the inventory items among the objects it names
    bool readsHand = false;         // depends on which item is in the hand
    bool everything = false;

    static Footprint all() {
        Footprint f;
        f.everything = true;
        return f;
    }
    // The identity of an object as footprints name it (the most derived object).
    template <class T> static const void* of(const T* object) {
        return object ? dynamic_cast<const void*>(object) : nullptr;
    }
    template <class T> static const void* of(const std::shared_ptr<T>& object) { return of(object.get()); }
    // State outside the scene objects.
    static const void* backButton();
    static const void* markers();
    static const void* actor();

    Footprint& read(const void* object);
    Footprint& write(const void* object);
    // A part that runs within this one; its needs count only when they gate the whole.
    Footprint& add(const Footprint& part, bool gates = false);
};

// A callback or predicate that carries its footprint; plain callables are read back as "everything".
template <class R> struct Described {
    std::shared_ptr<const Footprint> footprint;
    std::function<R()> fn;
    R operator()() const { return fn(); }
};

template <class R> std::function<R()> described(Footprint footprint, std::function<R()> fn) {
    return Described<R>{std::make_shared<const Footprint>(std::move(footprint)), std::move(fn)};
}

template <class R> Footprint footprintOf(const std::function<R()>& fn) {
    if (!fn) return {};
    if (const auto* d = fn.template target<Described<R>>()) return *d->footprint;
    return Footprint::all();
}

} // namespace velmora
