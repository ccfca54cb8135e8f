#pragma once
#include "engine/platform/Json.h"

#include <string>

// What every save file holds: the record and the identifier of the device that wrote it, in this
// order.
template <class T>
struct LocalDataVerify {
    T data{};
    std::string deviceId;
};

// Writes {"data":<record>,"deviceId":"<id>"}. Reading goes through LocalStorage, which checks
// the wrapper member by member before it reads the record.
template <class T>
void EngJsonRecordMarker(LocalDataVerify<T>*) {}

template <class T>
void to_json(Eng::Json& json, const LocalDataVerify<T>& value) {
    json = Eng::Json::object();
    Eng::WriteMember(json, "data", value.data);
    Eng::WriteMember(json, "deviceId", value.deviceId);
}

template <class T>
void from_json(const Eng::Json& json, LocalDataVerify<T>& value) {
    if (json.is_null()) return;
    Eng::JsonDetail::RequireObject(json);
    Eng::ReadMember(json, "data", value.data);
    Eng::ReadMember(json, "deviceId", value.deviceId);
}
