#pragma once
// Internal state of the engine, shared by the core's source files.
#include "engine/core/Engine.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Eng {

struct Engine::State {
    // One component in one per-frame walk: its pointer and its walk state, so the walk reads
    // 16 bytes per component and touches the component only to call it. The pointer is read
    // only while kListed is set: a component leaves its walks (RemoveActive) before its memory
    // goes, and the component finds its entries again through Component::_walkSlots.
    struct ActiveEntry {
        static constexpr uint32_t kListed = 1;  // still in the walk (enabled, not destroyed)
        static constexpr uint32_t kStarted = 2; // its Start phase has run
        static constexpr uint32_t kDue = kListed | kStarted;
        Component* component = nullptr;
        uint32_t state = 0;
        int32_t executionOrder = 0;
        // Still the component's entry (it did not leave the walks since it was added).
        bool Valid() const { return (state & kListed) != 0; }
        // Valid and started: the walk calls it.
        bool Due() const { return state == kDue; }
    };

    // Clocks
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float time = 0;
    float unscaledTime = 0;
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0;
    float timeScale = 1;
    int frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
    double realtime = 0;

    // The components of one per-frame walk (FixedUpdate, Update or LateUpdate), only those whose
    // type overrides that hook, sorted by (execution order, creation order).
    struct WalkList {
        std::vector<ActiveEntry> entries;
        std::vector<ActiveEntry> pending; // enabled since the last walk: merged before the next
        std::vector<ActiveEntry> merging; // scratch for the merge, kept for its capacity
        // Components that left since the last walk, kept alive until their entries are dropped
        // there (a destroyed component's memory lasts until the next walk, as it always did).
        std::vector<std::shared_ptr<Component>> left;
        std::vector<std::shared_ptr<Component>> releasing; // swapped with `left`, kept for its capacity
        bool stale = false;               // an entry left since the last walk
    };
    static constexpr int kWalkCount = 3;
    WalkList walks[kWalkCount];
    std::vector<std::shared_ptr<Component>> startQueue;

    // Objects whose destruction was requested this frame.
    std::vector<std::shared_ptr<Object>> deferredDestroy;

    // Scenes
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    Scene* persistentScene = nullptr;
    Scene* buildingScene = nullptr;
    int nextSceneHandle = 1;
    bool firstSceneLoaded = false;
    bool tearingDown = false;

    void AddActive(Component* c);
    void RemoveActive(Component* c);
    // The component's Start phase has run: its entries become due.
    void MarkStarted(Component* c) { SetEntryState(c, 0, ActiveEntry::kStarted); }
    // Destroy was requested: its entries are skipped from now on (RemoveActive follows with the
    // destroy's OnDisable).
    void MarkLeaving(Component* c) { SetEntryState(c, ActiveEntry::kListed, 0); }
    // Drops the entries that left and merges the ones that joined; cheap when nothing changed.
    void PrepareWalk(int which);
    // Nothing listed, nothing joining, nothing to drop: the walk has nothing to do.
    bool WalkIdle(int which) const {
        const WalkList& list = walks[which];
        return list.entries.empty() && list.pending.empty() && !list.stale;
    }

private:
    // Clears then sets state bits on every current entry of `c` (pending ones included).
    void SetEntryState(Component* c, uint32_t clear, uint32_t set);
    // Walk order: (execution order, creation order as instance ids follow it); only for listed
    // entries, whose components are alive.
    static bool EntryLess(const ActiveEntry& a, const ActiveEntry& b);
    // Points the components of entries [from, end) at their positions after the list moved.
    static void Renumber(std::vector<ActiveEntry>& entries, size_t from, int which);
};

Engine::State& CurrentState();
bool HasEngine();

} // namespace Eng
