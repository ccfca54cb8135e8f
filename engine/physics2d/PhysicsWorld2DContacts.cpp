// Contact pairs: Box2D callbacks buffered during the step, then dispatched as enter, stay and exit events.
#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/ScratchList.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/detail/Box2DHelpers.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace Eng {

using namespace PhysicsDetail;

bool PhysicsWorld2D::ShouldCollide(b2Fixture* fa, b2Fixture* fb) const {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    // A fixture without a collider has no layer to filter by, so it collides with everything.
    if (!a || !b) return true;
    // Each layer has a mask with one bit per other layer. With mask 5 (binary 101), layer 2 gives
    // (5 >> 2) & 1 = 1 and collides, while layer 1 gives 0. Only the row of a's layer is read, so
    // the rows of two layers have to agree.
    return ((_collisionMask[a->_rt.layer] >> b->_rt.layer) & 1u) != 0;
}

// ---- Contacts -------------------------------------------------------------------------------------

std::weak_ptr<Object> PhysicsWorld2D::WeakBody(const Collider2D& c) {
    // Events hold the body weakly, so a queued event does not keep a destroyed body alive;
    // LiveBody turns it back into a pointer at delivery.
    if (!c._rt.rb) return {};
    return c._rt.rb->weak_from_this();
}

void PhysicsWorld2D::FillContact(Event& e, b2Contact* contact, bool swapped) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // An event has room for two points, which is also the most a Box2D manifold holds.
    const int n = std::clamp(contact->GetManifold()->pointCount, 0, 2);
    e.pointCount = n;
    for (int i = 0; i < n; ++i) {
        e.points[i] = FromB2(wm.points[i]);
        e.separations[i] = wm.separations[i];
    }
    const Vec2 normal = FromB2(wm.normal);
    // Box2D's normal points from fixture A to fixture B. The event's a and b are ordered by
    // instance id, so the normal is turned round when that order is the opposite one.
    e.normalAB = swapped ? -normal : normal;
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    // The velocities are taken at the first contact point, so that spin counts too; without
    // points, midway between the centres of mass. If A moves at (3, 0) and B rests, B relative to
    // A is (-3, 0), and swapped it becomes (3, 0).
    const b2Vec2 at = n > 0 ? wm.points[0] : 0.5f * (bodyA->GetWorldCenter() + bodyB->GetWorldCenter());
    const Vec2 vba = FromB2(bodyB->GetLinearVelocityFromWorldPoint(at) - bodyA->GetLinearVelocityFromWorldPoint(at));
    e.velocityBA = swapped ? -vba : vba;
}

void PhysicsWorld2D::OnBeginContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    // Box2D may pass the two fixtures in either order. Sorting by instance id gives the stored a
    // and b one fixed meaning for the whole life of the pair.
    const bool swapped = ca->GetInstanceID() > cb->GetInstanceID();
    Collider2D* a = swapped ? cb : ca;
    Collider2D* b = swapped ? ca : cb;
    const uint64_t key = PairKey(a, b);
    auto it = _pairs.find(key);
    const bool inserted = it == _pairs.end();
    if (inserted) {
        if (_sparePairs.empty()) {
            it = _pairs.try_emplace(key).first;
        } else {
            // The node of a pair that ended earlier (shells make and end pairs all the time).
            auto node = std::move(_sparePairs.back());
            _sparePairs.pop_back();
            // A map node's key may only be changed while the node is outside a map, as it is here.
            node.key() = key;
            it = _pairs.insert(std::move(node)).position;
        }
    }
    PairState& p = it->second;
    if (inserted) {
        p.a = SharedOf(a);
        p.b = SharedOf(b);
    }
    const bool sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // A collider may have several fixtures, so one pair can have several Box2D contacts. Only the
    // step from 0 to 1 is news; a second contact raises the count to 2 and reports nothing.
    if (++p.count != 1) return;
    if (p.suspect) {
        p.suspect = false;
        if (p.sensor == sensor) return; // still touching after a rebuild: nothing to report
        // QueueExit clears touching, so the code below goes on to queue the enter of the new kind,
        // after the exit.
        QueueExit(key, p, _events);     // a trigger became solid or the other way round
    }
    if (p.touching) return;
    p.touching = true;
    p.sensor = sensor;
    Event e;
    e.enter = true;
    e.sensor = sensor;
    e.key = key;
    e.a = p.a;
    e.b = p.b;
    // Taken now because the collider may belong to another body, or to none, by the time the event
    // is dispatched.
    e.rbA = WeakBody(*a);
    e.rbB = WeakBody(*b);
    // Sensor contacts have no manifold in Box2D, so there are no points or normal to read.
    if (!sensor) FillContact(e, contact, swapped);
    // Each queued event counts here and Dispatch takes it off again, so EraseIfIdle cannot drop
    // the pair while an event still refers to it.
    ++p.pending;
    _events.push_back(std::move(e));
}

void PhysicsWorld2D::OnEndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    // The colliders come in Box2D's order here, not sorted as in OnBeginContact, so PairKey must
    // give the same key both ways round.
    const uint64_t key = PairKey(ca, cb);
    auto it = _pairs.find(key);
    if (it == _pairs.end()) return;
    PairState& p = it->second;
    // Only the last contact of the pair ends the touch: going from 2 to 1 returns here, going from
    // 1 to 0 carries on.
    if (p.count == 0 || --p.count != 0 || !p.touching) return;
    // Contacts that end during the step have really parted. Outside it, a rebuild may have ended
    // them, so in Suspect mode the pair waits for ResolveSuspects while touching stays set.
    if (!_inStep && _endMode == EndMode::Suspect) {
        if (!p.suspect) {
            p.suspect = true;
            _suspects.push_back(key);
        }
        return;
    }
    QueueExit(key, p, _events);
}

void PhysicsWorld2D::QueueExit(uint64_t key, PairState& p, std::vector<Event>& into) {
    p.touching = false;
    Event e;
    e.enter = false;
    e.sensor = p.sensor;
    e.key = key;
    e.a = p.a;
    e.b = p.b;
    e.rbA = WeakBody(*p.a);
    e.rbB = WeakBody(*p.b);
    // An exit has no contact points, so the relative velocity is the difference of the bodies'
    // linear velocities, and a collider without a body counts as at rest.
    const b2Body* ba = p.a->_rt.body;
    const b2Body* bb = p.b->_rt.body;
    const Vec2 va = ba ? FromB2(ba->GetLinearVelocity()) : Vec2{};
    const Vec2 vb = bb ? FromB2(bb->GetLinearVelocity()) : Vec2{};
    e.velocityBA = vb - va;
    ++p.pending;
    into.push_back(std::move(e));
}

void PhysicsWorld2D::ResolveSuspects(std::vector<Event>& into) {
    // The list is taken out first, so that keys added from here on wait for the next round.
    auto keys = std::move(_suspects);
    _suspects.clear();
    for (uint64_t key : keys) {
        auto it = _pairs.find(key);
        if (it == _pairs.end()) continue;
        PairState& p = it->second;
        // OnBeginContact clears the flag when the pair touches again. A key can be listed twice if
        // the pair became suspect a second time; the first entry settles it and the second stops
        // here.
        if (!p.suspect) continue;
        p.suspect = false;
        // No contact came back during the step, so the exit held back by OnEndContact is sent
        // after all.
        if (p.count == 0 && p.touching) QueueExit(key, p, into);
    }
}

void PhysicsWorld2D::EraseIfIdle(uint64_t key) {
    auto it = _pairs.find(key);
    if (it == _pairs.end()) return;
    const PairState& p = it->second;
    // A pair may go only when nothing needs it any more: no contacts, no exit still owed, no open
    // suspicion and no queued event.
    if (p.count == 0 && !p.touching && !p.delivered && !p.suspect && p.pending == 0) {
        auto node = _pairs.extract(it);
        node.mapped() = PairState{}; // lets go of the colliders
        // At most kSparePairs emptied nodes are kept for OnBeginContact to reuse; beyond that the
        // node is freed.
        if (_sparePairs.size() < kSparePairs) _sparePairs.push_back(std::move(node));
    }
}

void PhysicsWorld2D::Dispatch(std::vector<Event>& events) {
    for (auto& e : events) {
        auto it = _pairs.find(e.key);
        if (it == _pairs.end()) continue;
        PairState& p = it->second;
        --p.pending;
        if (e.enter) {
            // Dropped when either collider left the simulation earlier in this dispatch (or
            // since the step); its exit is then dropped too.
            if (InSimulation(*e.a) && InSimulation(*e.b)) {
                if (!p.delivered) AddStayCandidate(e.key, p);
                p.delivered = true;
                // Remembers the step of the enter, so that the pair gets no stay event in that
                // same step.
                p.enterStep = _stepCount;
                Deliver(e, true, false);
            }
        } else if (p.delivered) {
            p.delivered = false;
            // The candidate holds a raw pointer to the pair, so it must be gone before EraseIfIdle
            // below can take the node away.
            RemoveStayCandidate(e.key);
            Deliver(e, false, false);
        }
        // Runs for dropped events too, since those may have been the last thing that kept the
        // pair.
        EraseIfIdle(e.key);
    }
    // Stays come after the whole list, so a pair whose exit was just delivered is no longer a
    // candidate.
    DispatchStays();
}

namespace {
// Whether a component of the collider's object or of its body's object overrides the stay hook
// (the others would be called for nothing).
bool HasStayReceiver(const Collider2D& c, const Rigidbody2D* rb, uint8_t hook) {
    const GameObject* objects[2] = {c.HasGameObject() ? &c.gameObject() : nullptr, nullptr};
    if (rb && rb->HasGameObject()) objects[1] = &rb->gameObject();
    for (const GameObject* go : objects) {
        if (!go) continue;
        for (const auto& comp : go->components())
            if (comp->hooks() & hook) return true;
    }
    return false;
}
} // namespace

void PhysicsWorld2D::AddStayCandidate(uint64_t key, PairState& p) {
    // The list is sorted by key, so a binary search finds either the pair itself or the place that
    // keeps the order.
    auto at = std::lower_bound(_stayCandidates.begin(), _stayCandidates.end(), key,
                               [](const StayCandidate& s, uint64_t k) { return s.key < k; });
    if (at != _stayCandidates.end() && at->key == key) return;
    _stayCandidates.insert(at, StayCandidate{key, &p});
}

void PhysicsWorld2D::RemoveStayCandidate(uint64_t key) {
    auto at = std::lower_bound(_stayCandidates.begin(), _stayCandidates.end(), key,
                               [](const StayCandidate& s, uint64_t k) { return s.key < k; });
    if (at != _stayCandidates.end() && at->key == key) _stayCandidates.erase(at);
}

void PhysicsWorld2D::DispatchStays() {
    // Pair nodes stay put while the callbacks run: only the event loop erases pairs. Only pairs
    // whose enter was delivered are candidates, kept in key order. The list's storage is kept for
    // the next step.
    std::vector<std::pair<uint64_t, PairState*>> stays = std::move(_stayBuffer);
    stays.clear();
    // Works from a copy of the list, because the callbacks may run code that changes the
    // candidates.
    for (const StayCandidate& s : _stayCandidates) {
        const PairState& p = *s.pair;
        // An enter delivered in step 10 gets its first stay in step 11. Pairs that wait for a
        // decision after a rebuild get none.
        if (p.count > 0 && !p.suspect && p.enterStep < _stepCount) stays.emplace_back(s.key, s.pair);
    }
    for (auto [key, pp] : stays) {
        PairState& p = *pp;
        // An earlier callback in this loop may have ended the contact or rebuilt a shape, so the
        // state is checked again just before use.
        if (!p.delivered || p.count == 0 || p.suspect) continue;
        // Two sleeping bodies touch without news (checked first: it is the common case).
        const b2Body* ba = p.a->_rt.body;
        const b2Body* bb = p.b->_rt.body;
        if (ba && bb && !ba->IsAwake() && !bb->IsAwake()) continue;
        if (!InSimulation(*p.a) || !InSimulation(*p.b)) continue;
        const uint8_t hook = p.sensor ? Component::HookTriggerStay : Component::HookCollisionStay;
        // Looks for an override before the event is built, which saves the contact search for
        // pairs nobody listens to.
        if (!HasStayReceiver(*p.a, p.a->_rt.rb, hook) && !HasStayReceiver(*p.b, p.b->_rt.rb, hook)) continue;
        Event e;
        e.enter = false;
        e.sensor = p.sensor;
        e.key = key;
        e.a = p.a;
        e.b = p.b;
        e.rbA = WeakBody(*p.a);
        e.rbB = WeakBody(*p.b);
        if (!p.sensor) {
            // Walks the contacts of a's body for a touching one between these two colliders and
            // stops at the first, so a pair with several contacts reports the points of just one.
            for (b2ContactEdge* ce = p.a->_rt.body->GetContactList(); ce; ce = ce->next) {
                b2Contact* contact = ce->contact;
                if (!contact->IsTouching()) continue;
                Collider2D* ca = ColliderOf(contact->GetFixtureA());
                Collider2D* cb = ColliderOf(contact->GetFixtureB());
                // The last argument tells FillContact whether Box2D's fixture order is the reverse
                // of the pair's a and b.
                if (ca == p.a.get() && cb == p.b.get()) FillContact(e, contact, false);
                else if (ca == p.b.get() && cb == p.a.get()) FillContact(e, contact, true);
                else continue;
                break;
            }
        }
        Deliver(e, false, true);
    }
    stays.clear();
    _stayBuffer = std::move(stays);
}

namespace {

enum class Phase { Enter, Stay, Exit };

// Calls `fn` on every enabled component of the collider's object and of its body's object, each
// checked just before its call.
template <class F>
void ForEachReceiver(Collider2D& self, Rigidbody2D* body, const char* hook, F&& fn) {
    // A destroyed collider or body has no receivers left (its exits still reach the other side).
    GameObject* objects[2] = {self.IsDestroyed() ? nullptr : &self.gameObject(), nullptr};
    // When the collider sits on the body's own object the second slot stays empty, so its
    // components are called once and not twice.
    if (body && !body->IsDestroyed() && body->HasGameObject() && &body->gameObject() != objects[0])
        objects[1] = &body->gameObject();
    for (GameObject* go : objects) {
        if (!go) continue;
        // The dispatch holds the components it calls, in a list that reuses earlier storage.
        detail::ScratchList<std::shared_ptr<Component>> components;
        // A callback may add or remove components or destroy the object, so the loop runs over
        // shared pointers of its own and not over the live list.
        components.list.assign(go->components().begin(), go->components().end());
        for (const auto& comp : components.list) {
            // Checked again for each component, because one called earlier may have disabled or
            // destroyed it.
            if (!comp->IsAlive() || !comp->isActiveAndEnabled()) continue;
            Lifecycle::Call(comp.get(), hook, [&] { fn(*comp); });
        }
    }
}

void SendTrigger(Collider2D& self, Rigidbody2D* body, Collider2D& other, Phase phase) {
    switch (phase) {
    case Phase::Enter:
        ForEachReceiver(self, body, "OnTriggerEnter2D", [&](Component& c) { c.OnTriggerEnter2D(other); });
        break;
    case Phase::Stay:
        ForEachReceiver(self, body, "OnTriggerStay2D", [&](Component& c) { c.OnTriggerStay2D(other); });
        break;
    case Phase::Exit:
        ForEachReceiver(self, body, "OnTriggerExit2D", [&](Component& c) { c.OnTriggerExit2D(other); });
        break;
    }
}

void SendCollision(Collider2D& self, Rigidbody2D* body, const Collision2D& collision, Phase phase) {
    switch (phase) {
    case Phase::Enter:
        ForEachReceiver(self, body, "OnCollisionEnter2D", [&](Component& c) { c.OnCollisionEnter2D(collision); });
        break;
    case Phase::Stay:
        ForEachReceiver(self, body, "OnCollisionStay2D", [&](Component& c) { c.OnCollisionStay2D(collision); });
        break;
    case Phase::Exit:
        ForEachReceiver(self, body, "OnCollisionExit2D", [&](Component& c) { c.OnCollisionExit2D(collision); });
        break;
    }
}

Rigidbody2D* LiveBody(const std::weak_ptr<Object>& weak, std::shared_ptr<Object>& hold) {
    // The caller's hold keeps the body in memory through all callbacks of the event, even if one
    // of them destroys it. A body already destroyed gives null, and the collider's own object is
    // still served.
    hold = weak.lock();
    auto* rb = static_cast<Rigidbody2D*>(hold.get());
    return rb && rb->IsAlive() ? rb : nullptr;
}

} // namespace

void PhysicsWorld2D::Deliver(const Event& e, bool enter, bool stay) {
    const Phase phase = stay ? Phase::Stay : (enter ? Phase::Enter : Phase::Exit);
    Collider2D& a = *e.a;
    Collider2D& b = *e.b;
    std::shared_ptr<Object> holdA, holdB;
    Rigidbody2D* ra = LiveBody(e.rbA, holdA);
    Rigidbody2D* rb = LiveBody(e.rbB, holdB);
    // Trigger receivers get only the other collider, so no contact data is built. Either way a's
    // side is called before b's.
    if (e.sensor) {
        SendTrigger(a, ra, b, phase);
        SendTrigger(b, rb, a, phase);
        return;
    }
    // The contact lists' storage is kept between deliveries (a nested delivery finds it taken
    // and makes its own).
    auto make = [&](bool forA) {
        Collision2D col;
        col.contacts = std::move(_contactBuffer);
        col.contacts.clear();
        // Seen from the receiver, collider is the other side and otherCollider its own; the
        // rigidbodies follow the same rule.
        col.collider = forA ? &b : &a;
        col.otherCollider = forA ? &a : &b;
        col.rigidbody = forA ? rb : ra;
        col.otherRigidbody = forA ? ra : rb;
        col.relativeVelocity = forA ? e.velocityBA : -e.velocityBA;
        // With a to the left of b, normalAB is (1, 0): a receives (-1, 0) and b receives (1, 0).
        // The relative velocity changes sign in the same way, so each side gets the other's motion
        // relative to itself.
        const Vec2 normal = forA ? -e.normalAB : e.normalAB; // from the other towards the receiver
        for (int i = 0; i < e.pointCount; ++i) {
            ContactPoint2D cp;
            cp.point = e.points[i];
            cp.normal = normal;
            cp.separation = e.separations[i];
            cp.relativeVelocity = col.relativeVelocity;
            cp.collider = col.collider;
            cp.otherCollider = col.otherCollider;
            cp.rigidbody = col.rigidbody;
            cp.otherRigidbody = col.otherRigidbody;
            col.contacts.push_back(cp);
        }
        if (e.pointCount > 0) col.contactPoint = e.points[0];
        return col;
    };
    Collision2D forA = make(true);
    SendCollision(a, ra, forA, phase);
    // Given back before the second make, which can then reuse the same storage for b's side.
    _contactBuffer = std::move(forA.contacts);
    Collision2D forB = make(false);
    SendCollision(b, rb, forB, phase);
    _contactBuffer = std::move(forB.contacts);
}

bool PhysicsWorld2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    if (&a == &b) return false;
    auto it = _pairs.find(PairKey(&a, &b));
    // A suspect pair has no contacts for the moment but still counts as touching, so a rebuilt
    // shape does not seem to part until the next step has decided.
    return it != _pairs.end() && (it->second.count > 0 || it->second.suspect);
}

} // namespace Eng
