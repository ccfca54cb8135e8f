#pragma once
// A first-in first-out queue on storage it keeps: unlike std::deque, which allocates and frees a
// block whenever its ends cross one, a queue that has reached its longest allocates no more.
#include <cstddef>
#include <utility>
#include <vector>

namespace MorvaGames::Velk21::GameBattleController {

template <class T>
class KeptQueue {
public:
    bool empty() const { return _head == _items.size(); }
    size_t size() const { return _items.size() - _head; }
    void push_back(T item) { _items.push_back(std::move(item)); }
    // The oldest item; the queue must not be empty.
    T& front() { return _items[_head]; }
    const T& front() const { return _items[_head]; }
    // Drops the oldest item (and what it holds) now; the queue must not be empty.
    void pop_front() {
        _items[_head] = T{};
        if (++_head == _items.size()) {
            _items.clear();
            _head = 0;
        } else if (_head >= kCompactAfter && _head * 2 >= _items.size()) {
            // A queue that never runs dry moves its live items to the front now and then.
            _items.erase(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(_head));
            _head = 0;
        }
    }

private:
    static constexpr size_t kCompactAfter = 16;

    std::vector<T> _items;
    size_t _head = 0; // index of the oldest item
};

} // namespace MorvaGames::Velk21::GameBattleController
