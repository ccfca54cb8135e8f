#pragma once
#include "engine/bgraph/Blackboard.h"
#include "engine/bgraph/Node.h"
#include "engine/platform/Json.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace Eng {
class GameObject;
}

namespace Eng::BGraph {

// A graph file that cannot be used; the message names the file and the node.
class BehaviourGraphError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A behaviour graph asset: its variable declarations and its node tree, checked when it is
// read. Each agent builds its own nodes from it.
//
// File format (JSON): {"variables": [{"name": "Weapon", "type": "WeaponController"}, ...],
// "root": NODE}, where NODE is {"type": "Sequence", "name": "optional", "children": [NODE...],
// "vars": {"<field>": "<variable>"}, "params": {...}}.
class BehaviourGraph {
public:
    // Reads and checks a graph from text; `source` names it in errors.
    static std::shared_ptr<const BehaviourGraph> Parse(std::string_view text, const std::string& source);
    // The graph of that key, read once from "<library root>/<key>.json".
    static std::shared_ptr<const BehaviourGraph> Load(const std::string& key);
    // Where Load looks for graph files; changing it forgets the graphs already read.
    static void SetLibraryRoot(std::filesystem::path root);

    const std::string& Source() const { return _source; }
    // A blackboard with every declared variable at its default.
    Blackboard MakeBlackboard() const;
    // A fresh node tree for an agent on `owner` whose variables live in `blackboard`.
    std::unique_ptr<Node> Build(Blackboard& blackboard, GameObject* owner) const;

private:
    std::unique_ptr<Node> BuildNode(const Json& node, const std::string& where, Blackboard& blackboard,
                                    GameObject* owner) const;
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

    std::string _source;
    Json _variables;
    Json _root;
};

} // namespace Eng::BGraph
