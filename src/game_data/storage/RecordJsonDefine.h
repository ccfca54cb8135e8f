/*
 * Generates the marker and the two conversion functions that the store calls to encode and decode
 * a record. Writing starts from a fresh object, while reading null leaves the record as it was.
 */
#pragma once
// The definitions that go with GAME_JSON_RECORD_DECLARE (see RecordJson.h); for source files.
#include "src/game_data/storage/RecordJson.h"

#include "engine/platform/Json.h"

// One field list drives both directions: for (Reward, CategoryId, Quantity) the same two fields
// are written and read. The functions are not inline, so a type may be defined in one source file
// only; a second would break the link.
#define GAME_JSON_RECORD_DEFINE(Type, ...)                                                         \
    void EngJsonRecordMarker(Type*) {}                                                             \
    void to_json(::Eng::Json& eng_json_out, const Type& eng_json_in) {                             \
        eng_json_out = ::Eng::Json::object();                                                      \
        ENG_JSON_WRITE_FIELDS(eng_json_out, eng_json_in, __VA_ARGS__);                             \
        ::Eng::JsonDetail::WriteExtra(eng_json_out, eng_json_in);                                  \
    }                                                                                              \
    void from_json(const ::Eng::Json& eng_json_in, Type& eng_json_out) {                           \
        if (eng_json_in.is_null()) return;                                                         \
        ::Eng::JsonDetail::RequireObject(eng_json_in);                                             \
        ENG_JSON_READ_FIELDS(eng_json_in, eng_json_out, __VA_ARGS__);                              \
    }
