/*
 * Collects what a tap binding reads, writes and needs, as object addresses. Parts are merged with
 * add, and the lists behave as sets that keep the order of first insertion.
 */
#include "escapes/Footprint.h"

#include <algorithm>

namespace velmora {

namespace {
// Only the addresses matter: three separate objects give three distinct identities.
const char backButtonState = 0, markerState = 0, actorState = 0;

// Null is dropped here, so callers may pass the identity of an absent object.
void insert(std::vector<const void*>& list, const void* object) {
    if (object && std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
}
} // namespace

const void* Footprint::backButton() {
    return &backButtonState;
}
const void* Footprint::markers() {
    return &markerState;
}
const void* Footprint::actor() {
    return &actorState;
}

Footprint& Footprint::read(const void* object) {
    insert(reads, object);
    return *this;
}

Footprint& Footprint::write(const void* object) {
    insert(writes, object);
    insert(reads, object);
    return *this;
}

Footprint& Footprint::add(const Footprint& part, bool gates) {
    everything = everything || part.everything;
    readsHand = readsHand || part.readsHand;
    for (const void* o : part.reads)
        insert(reads, o);
    for (const void* o : part.writes)
        insert(writes, o);
    // Without gates the part's needs are left out, because the whole can still do something when
    // that part cannot.
    if (gates)
        for (const void* o : part.needs)
            insert(needs, o);
    for (const void* o : part.items)
        insert(items, o);
    for (const auto& d : part.opens)
        if (std::find(opens.begin(), opens.end(), d) == opens.end()) opens.push_back(d);
    return *this;
}

} // namespace velmora
