#pragma once
// JSON of a list of shared entries (a record whose entries are handed out as shared objects):
// the same text as a plain list of the entries. A missing entry is written as null; a null in the
// text reads as an entry at its defaults, like a plain list.
#include "engine/platform/Json.h"

#include <memory>
#include <string>
#include <vector>

template <class T>
Eng::Json SharedListToJson(const std::vector<std::shared_ptr<T>>& list) {
    Eng::Json array = Eng::Json::array();
    for (const auto& entry : list) array.push_back(entry ? Eng::ToJsonValue(*entry) : Eng::Json(nullptr));
    return array;
}

// Reads member `name` of `object` into `list` when present (null reads as an empty list).
template <class T>
void ReadSharedListMember(const Eng::Json& object, const char* name, std::vector<std::shared_ptr<T>>& list) {
    std::vector<T> plain;
    bool present = false;
    auto it = object.find(name);
    if (it != object.end()) {
        present = true;
        try {
            Eng::FromJsonValue(*it, plain);
        } catch (const Eng::JsonTypeError& e) {
            throw e.Within(name);
        }
    }
    if (!present) return;
    std::vector<std::shared_ptr<T>> shared;
    shared.reserve(plain.size());
    for (auto& entry : plain) shared.push_back(std::make_shared<T>(std::move(entry)));
    list = std::move(shared);
}
