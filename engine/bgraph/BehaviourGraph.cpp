/*
 * Reads behaviour graphs from JSON and builds node trees from them. Load fetches a graph by key
 * from a shared cache or parses its file; Parse checks the variables and then makes one trial
 * build, so a graph it returns has passed the same checks a real build makes. For use,
 * MakeBlackboard creates the variables and Build creates the nodes linked to them, in that order.
 * Errors leave as BehaviourGraphError, raised through Fail with the source and the node's place.
 */
#include "engine/bgraph/BehaviourGraph.h"

#include "engine/bgraph/NodeRegistry.h"

#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

namespace Eng::BGraph {

namespace {

// The cache shared by all loads; the mutex guards both root and graphs.
struct Library {
    std::mutex mutex;
    std::filesystem::path root;
    std::map<std::string, std::shared_ptr<const BehaviourGraph>> graphs;
};
Library& Lib() {
    static Library lib;
    return lib;
}

// Names a node for error messages, such as "'Guard' (Sequence at root/0)". It runs before the node
// is validated, so it must accept any JSON value and falls back to "?" for the type.
std::string Describe(const Json& node, const std::string& path) {
    std::string type = node.is_object() && node.contains("type") && node["type"].is_string()
                           ? node["type"].get<std::string>()
                           : std::string("?");
    if (node.is_object() && node.contains("name") && node["name"].is_string())
        return "'" + node["name"].get<std::string>() + "' (" + type + " at " + path + ")";
    return type + " at " + path;
}

} // namespace

// Always throws. Callers go on without a return after it and rely on that.
void BehaviourGraph::Fail(const std::string& where, const std::string& what) const {
    throw BehaviourGraphError("Behaviour graph '" + _source + "': " + (where.empty() ? "" : "node " + where + ": ") +
                              what);
}

std::shared_ptr<const BehaviourGraph> BehaviourGraph::Parse(std::string_view text, const std::string& source) {
    auto graph = std::make_shared<BehaviourGraph>();
    graph->_source = source;
    std::string error;
    auto json = ParseJson(text, &error);
    if (!json) graph->Fail("", "not valid JSON: " + error);
    if (!json->is_object()) graph->Fail("", "the file must hold an object");
    graph->_variables = json->contains("variables") ? (*json)["variables"] : Json::array();
    if (!graph->_variables.is_array()) graph->Fail("", "'variables' must be an array");
    std::set<std::string> names;
    for (auto& v : graph->_variables) {
        if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("type") ||
            !v["type"].is_string())
            graph->Fail("", "each variable needs a string 'name' and 'type'");
        std::string name = v["name"].get<std::string>();
        // The second member is false when the name was already in the set.
        if (!names.insert(name).second) graph->Fail("", "variable '" + name + "' is declared twice");
        // The variable made here is thrown away; it only shows that the registry knows the type.
        // MakeBlackboard later reads these entries without checking them again.
        if (!NodeRegistry::MakeVariable(v["type"].get<std::string>(), name))
            graph->Fail("", "variable '" + name + "' has the unknown type '" + v["type"].get<std::string>() + "'");
    }
    if (!json->contains("root")) graph->Fail("", "no 'root' node");
    graph->_root = (*json)["root"];
    // Building once checks every node, its children, links and parameters.
    Blackboard probe = graph->MakeBlackboard();
    // The trial build has no owner, so a node's Configure must cope with a null one. The tree is
    // destroyed at the end of this statement, before the blackboard its links point into.
    graph->Build(probe, nullptr);
    return graph;
}

// Returns the shared graph for a key, reading the file on the first request. A failed read or
// parse throws before anything is stored, so a later call tries the file again.
std::shared_ptr<const BehaviourGraph> BehaviourGraph::Load(const std::string& key) {
    auto& lib = Lib();
    std::filesystem::path file;
    {
        // The lock covers only the look-up and the copy of the path; reading and parsing run
        // without it, so other threads are not held up by the disk.
        std::lock_guard lock(lib.mutex);
        auto it = lib.graphs.find(key);
        if (it != lib.graphs.end()) return it->second;
        file = lib.root / (key + ".json");
    }
    // A key is a bare name: "guard" stands for guard.json under the root, while "a/b" and ".." are
    // refused before any file is opened.
    if (key.empty() || key.find("..") != std::string::npos || key.find('/') != std::string::npos ||
        key.find('\\') != std::string::npos)
        throw BehaviourGraphError("Behaviour graph '" + key + "': not a graph key");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw BehaviourGraphError("Behaviour graph '" + file.string() + "': the file cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    auto graph = Parse(text.str(), file.string());
    std::lock_guard lock(lib.mutex);
    lib.graphs[key] = graph;
    return graph;
}

void BehaviourGraph::SetLibraryRoot(std::filesystem::path root) {
    auto& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.root = std::move(root);
    // Cached graphs came from the old root, so they are dropped; holders of a shared pointer keep
    // theirs alive.
    lib.graphs.clear();
}

// Each call makes new variables, so trees built on separate blackboards do not share values.
Blackboard BehaviourGraph::MakeBlackboard() const {
    Blackboard bb;
    for (auto& v : _variables)
        bb.Add(NodeRegistry::MakeVariable(v["type"].get<std::string>(), v["name"].get<std::string>()));
    return bb;
}

// The nodes keep raw pointers to the blackboard's variables, so the blackboard must outlive the
// tree.
std::unique_ptr<Node> BehaviourGraph::Build(Blackboard& blackboard, GameObject* owner) const {
    return BuildNode(_root, "root", blackboard, owner);
}

// Checks and builds one node, then its children by recursion. The path grows by child index, so
// root/1/0 is the first child of the root's second child. When a check throws, the partly built
// tree is freed by its unique pointers.
std::unique_ptr<Node> BehaviourGraph::BuildNode(const Json& json, const std::string& path, Blackboard& blackboard,
                                                GameObject* owner) const {
    std::string where = Describe(json, path);
    if (!json.is_object()) Fail(where, "a node must be an object");
    if (!json.contains("type") || !json["type"].is_string()) Fail(where, "a node needs a string 'type'");
    std::string type = json["type"].get<std::string>();
    const NodeTypeInfo* info = NodeRegistry::Find(type);
    if (!info) Fail(where, "unknown node type '" + type + "'");
    // A named default lets children refer either to the JSON or to this value without copying; it
    // has to live as long as that reference.
    const Json empty = Json::array();
    const Json& children = json.contains("children") ? json["children"] : empty;
    if (!children.is_array()) Fail(where, "'children' must be an array");
    int count = static_cast<int>(children.size());
    if (count < info->minChildren || count > info->maxChildren)
        Fail(where, type + " takes " +
                        (info->minChildren == info->maxChildren
                             ? std::to_string(info->minChildren)
                             : "at least " + std::to_string(info->minChildren)) +
                        " child node(s), not " + std::to_string(count));
    std::unique_ptr<Node> node = info->make();
    node->_name = json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>() : type;
    node->_owner = owner;
    const Json noVars = Json::object();
    const Json& vars = json.contains("vars") ? json["vars"] : noVars;
    if (!vars.is_object()) Fail(where, "'vars' must be an object");
    for (auto& field : info->variables) {
        // Each field the node type declares must be linked, while extra entries in 'vars' are
        // ignored.
        if (!vars.contains(field.field) || !vars[field.field].is_string())
            Fail(where, "the field '" + field.field + "' is not linked to a variable");
        std::string variable = vars[field.field].get<std::string>();
        BlackboardVariableBase* v = blackboard.Find(variable);
        if (!v) Fail(where, "the field '" + field.field + "' names the undeclared variable '" + variable + "'");
        // A temporary variable of the declared type is made only to compare its Type() with that
        // of the blackboard's variable.
        auto expected = NodeRegistry::MakeVariable(field.typeName, variable);
        if (!expected || expected->Type() != v->Type())
            Fail(where, "the variable '" + variable + "' is not of type " + field.typeName);
        node->_links.emplace_back(field.field, v);
    }
    const Json noParams = Json::object();
    const Json& params = json.contains("params") ? json["params"] : noParams;
    if (!params.is_object()) Fail(where, "'params' must be an object");
    // Configure runs after name, owner and links are set but before the node has children. Its
    // exceptions are rethrown with the node's place added.
    try {
        node->Configure(params);
    } catch (const std::exception& e) {
        Fail(where, e.what());
    }
    // Children are built outside the try block, so an error deep in the tree keeps its own place
    // and is not wrapped again by each parent.
    for (int i = 0; i < count; ++i)
        node->_children.push_back(BuildNode(children[static_cast<size_t>(i)], path + "/" + std::to_string(i),
                                            blackboard, owner));
    return node;
}

} // namespace Eng::BGraph
