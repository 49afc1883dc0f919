// Touching pairs after each step, and the enter events of pairs that began.
#include "engine/physics/World.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace fl::physics_detail {

// Bullet objects carry the kind of their record in the user index and the record itself in the
// user pointer. A collider with its own world object is found at once; a body still has to choose
// among its solids. Null objects, unknown kinds and bodies without solids give nullptr, which
// callers must handle.
ColliderRec* World::colliderOf(const btCollisionObject* obj, int index) const {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderRec) return static_cast<ColliderRec*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyRec) return nullptr;
    const BodyRec* b = static_cast<const BodyRec*>(obj->getUserPointer());
    if (b->solids.empty()) return nullptr;
    // index matters only for a compound, whose children stand in the order of solids. With one
    // solid it may be -1 or a triangle number, so it is ignored.
    if (b->single || b->solids.size() == 1) return b->solids[0];
    if (index < 0 || static_cast<size_t>(index) >= b->solids.size()) return b->solids[0];
    return b->solids[static_cast<size_t>(index)];
}

// The side with the lower id becomes a, so both listing orders of a pair give one key. The normal
// points from b towards a and must flip with the swap: ids 9 and 4 with normal (0, 1, 0) are
// stored as 4 and 9 with (0, -1, 0).
void World::addContact(ColliderRec* a, ColliderRec* b, const Vec3& point, Vec3 normalOnB) {
    if (!a || !b || a == b) return;
    if (a->id > b->id) {
        std::swap(a, b);
        normalOnB = -normalOnB;
    }
    contacts.push_back({pairKey(a->id, b->id), a, b, point, normalOnB});
}

void World::gatherContacts() {
    contacts.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while two bounds overlap, even when the shapes do not touch.
        if (points == 0) continue;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& cp = m->getContactPoint(p);
            // Looked up per point, because the points of one manifold can name different children
            // of a compound.
            ColliderRec* a = colliderOf(m->getBody0(), cp.m_index0);
            ColliderRec* b = colliderOf(m->getBody1(), cp.m_index1);
            if (!a || !b) continue;
            // A trigger counts real overlap only, not Bullet's contact margin.
            if ((a->trigger || b->trigger) && cp.getDistance() > 0) continue;
            // Halfway between the two surfaces: which body Bullet lists
            // second is an accident of creation order and shape pairing.
            const btVector3 mid = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f;
            addContact(a, b, fromBt(mid), fromBt(cp.m_normalWorldOnB));
        }
    }
    // Added after the manifold points. The sort is stable, so a pair found both ways keeps its
    // manifold point and drops the swept one.
    for (const Contact& c : sweptContacts) addContact(c.a, c.b, c.point, c.normalOnB);
    std::stable_sort(contacts.begin(), contacts.end(),
                     [](const Contact& x, const Contact& y) { return x.key < y.key; });
    // Duplicate points of one pair fold into its first.
    contacts.erase(std::unique(contacts.begin(), contacts.end(),
                               [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                   contacts.end());
}

// Finds the pairs missing from the previous set, copies what their events need, and only then
// calls handlers.
void World::deliver() {
    std::vector<Contact> began;
    std::vector<uint64_t> now;
    now.reserve(contacts.size());
    for (const Contact& c : contacts) {
        now.push_back(c.key);
        // The search needs touching in key order, which holds because it was filled from the
        // sorted contacts. With touching {5, 8} and contacts {5, 9} only 9 begins; 8 is forgotten
        // and would begin again on its return.
        if (!std::binary_search(touching.begin(), touching.end(), c.key)) began.push_back(c);
    }
    touching.swap(now);
    if (began.empty()) return;
    struct Side {
        Handle<Collider> self, other;
        bool trigger;
        Collision info;
    };
    // Filled completely before the first handler runs, since a Contact holds raw record pointers.
    std::vector<Side> sides;
    for (const Contact& c : began) {
        const bool trigger = c.a->trigger || c.b->trigger;
        Collision toA, toB;
        toA.collider = c.b->comp;
        toA.rigidBody = c.b->owner ? c.b->owner->comp : nullptr;
        toB.collider = c.a->comp;
        toB.rigidBody = c.a->owner ? c.a->owner->comp : nullptr;
        toA.point = toB.point = c.point;
        Vec3 normal = c.normalOnB;
        if (glm::length(normal) < 1e-6f) normal = kUp;
        toA.normal = normal;
        toB.normal = -normal;
        // Read from the record, because the finished step may have altered the live velocity. A
        // collider without a body counts as still: with va (0, -5, 0), side a is told (0, 5, 0)
        // and side b (0, -5, 0).
        const Vec3 va = c.a->owner ? fromBt(c.a->owner->startVelocity) : Vec3(0);
        const Vec3 vb = c.b->owner ? fromBt(c.b->owner->startVelocity) : Vec3(0);
        toA.relativeVelocity = vb - va;
        toB.relativeVelocity = va - vb;
        sides.push_back({c.a->comp, c.b->comp, trigger, toA});
        sides.push_back({c.b->comp, c.a->comp, trigger, toB});
    }
    // Handlers may destroy, create, move or deactivate anything: every
    // pointer is re-checked through its handle before use.
    for (Side& s : sides) {
        Collider* self = s.self.get();
        Collider* other = s.other.get();
        if (!self || !other) continue;
        // The second target stays null when the body sits on the collider's own object, so its
        // components are not called twice.
        SceneObject* targets[2] = {&self->object(), nullptr};
        if (RigidBody* body = self->attachedRigidBody(); body && &body->object() != targets[0])
            targets[1] = &body->object();
        for (SceneObject* t : targets) {
            if (!t) continue;
            Handle<SceneObject> alive(t);
            // Indexed, with the size read again each round, because a handler may add or remove
            // components.
            for (size_t i = 0; alive && i < t->components().size(); ++i) {
                if (t->destroyPending() || !t->activeInHierarchy()) break;
                Component* c = t->components()[i].get();
                if (!c->hasCreated()) continue;
                if (!s.other) break;
                if (s.trigger) c->triggerEntered(*s.other.get());
                else c->collisionEntered(s.info);
            }
        }
    }
}

}  // namespace fl::physics_detail
