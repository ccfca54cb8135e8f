#pragma once

namespace Eng {

class Transform;

// Hears of every pose change of one transform: a write to it or to an ancestor, or a re-parent.
// It is told from within the write, after the new pose is set; OnTransformChanged must not add or
// remove watchers. A copy watches nothing; destroying a watcher stops it watching.
class TransformWatcher {
public:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) {}
    TransformWatcher& operator=(const TransformWatcher&) { return *this; }
    virtual ~TransformWatcher();

    // The transform this watcher is told about (nullptr when none).
    Transform* watched() const { return _watched; }
    // Called on each change of the watched transform's pose.
    virtual void OnTransformChanged() = 0;

private:
    friend class Transform;
    Transform* _watched = nullptr;
    TransformWatcher* _next = nullptr;
};

} // namespace Eng
