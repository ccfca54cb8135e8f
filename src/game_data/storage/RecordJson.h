#pragma once
// Record JSON declared apart from its definition, so that a header of records needs only the
// JSON type's name. In the record's header, at namespace scope in its namespace:
//     GAME_JSON_RECORD_DECLARE(Reward)
// and in its source file, in the same namespace (after including RecordJsonDefine.h):
//     GAME_JSON_RECORD_DEFINE(Reward, CategoryId, Quantity)
// The rules are those of ENG_JSON_RECORD (engine/platform/Json.h).
#include "engine/platform/JsonFwd.h"

// A type with record JSON (GAME_JSON_RECORD_DECLARE or ENG_JSON_RECORD).
template <class T>
concept JsonRecord = requires(T* p) { EngJsonRecordMarker(p); };

#define GAME_JSON_RECORD_DECLARE(Type)                                                             \
    void EngJsonRecordMarker(Type*);                                                               \
    void to_json(::Eng::Json& json, const Type& value);                                            \
    void from_json(const ::Eng::Json& json, Type& value);
