#pragma once
#include <stdexcept>

namespace Eng {

// Thrown by an engine operation on an object whose destroy callbacks have already run,
// and by dereferencing an empty Ref.
class MissingObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Eng
