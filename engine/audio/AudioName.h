#pragma once
// The name of a clip or a mixer group as a voice carries it: shared and immutable, so starting a
// voice copies a pointer instead of the text. It reads and compares like a string.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace Eng {

class AudioName {
public:
    // The empty name.
    AudioName() = default;
    explicit AudioName(std::string text) : _text(std::make_shared<const std::string>(std::move(text))) {}

    const std::string& str() const { return _text ? *_text : Empty(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return str().empty(); }

    friend bool operator==(const AudioName& a, const AudioName& b) { return a.str() == b.str(); }
    friend bool operator==(const AudioName& a, std::string_view b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const AudioName& name) { return out << name.str(); }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }

    std::shared_ptr<const std::string> _text;
};

// Keeps the shared name of an object whose name may change: a new one is made only when the
// name differs from the last one handed out.
class AudioNameCache {
public:
    const AudioName& Of(const std::string& current) const {
        if (!_made || _name.str() != current) {
            _name = AudioName(current);
            _made = true;
        }
        return _name;
    }

private:
    mutable AudioName _name;
    mutable bool _made = false;
};

} // namespace Eng
