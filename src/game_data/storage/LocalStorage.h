#pragma once
// The save-file store: writes one record to one file of the persistent data directory and reads
// it back.
//
// A file is 16 random bytes (the initialisation vector, new for every write) followed by the
// AES-128-CBC ciphertext (PKCS#7 padding) of the compact UTF-8 JSON text
// {"data":<record>,"deviceId":"<this device's identifier>"}; no header, length or checksum.
//
// Reading never fails: a file that is missing, unreadable, too short, not whole blocks, under
// another key, badly padded, not UTF-8 JSON, without a string deviceId equal to this device's,
// with a null or absent data member, or whose record has a member of the wrong type reads as the
// record's default (T().SetDefault()). Nothing is logged then and the file is left as it is.
//
// Writes build their bytes at the call (so the file gets the record as it stood then) and go
// through Files, which runs the writes of one path one after another in request order, each to a
// temporary file that is flushed and renamed over the target: the file always ends with the
// content of the later save, and a crash mid-write leaves the old file intact.
#include "src/game_data/storage/IStructable.h"
#include "src/game_data/storage/RecordJson.h"

#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonFwd.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// A save whose file write failed.
class SaveWriteError : public std::runtime_error {
public:
    SaveWriteError(const std::string& filePath, const std::string& reason);
    const std::string& FilePath() const { return _filePath; }

private:
    std::string _filePath;
};

class LocalStorage {
public:
    LocalStorage() = delete;

    // Writes `data` to `filePath` (relative to the persistent data directory) and completes
    // when the write has completed. A failure while building the bytes or in the write fails
    // the task (SaveWriteError for the write).
    template <StructableRecord T>
    static Eng::Task<void> SaveDataAsync(const std::string& filePath, const T& data) {
        return StartWrite(filePath, [&] { return EncodeRecord(data); });
    }
    // The same for a record held as a shared object; an absent object is written as null.
    template <StructableRecord T>
    static Eng::Task<void> SaveDataAsync(const std::string& filePath, const std::shared_ptr<T>& data) {
        return StartWrite(filePath, [&] { return EncodeRecord(data); });
    }

    // Completes with the stored record, or with the default record; never fails.
    template <StructableRecord T>
    static Eng::Task<T> LoadDataAsync(std::string filePath) {
        Eng::FileReadResult read = co_await ReadFileTask(std::move(filePath));
        co_return DecodeRead<T>(read);
    }

    // Builds the bytes now and starts the write without waiting; a failed write is only logged.
    // A failure while building the bytes is thrown to the caller.
    template <StructableRecord T>
    static void SaveData(const std::string& filePath, const T& data) {
        StartWriteUnobserved(filePath, EncodeRecord(data));
    }
    template <StructableRecord T>
    static void SaveData(const std::string& filePath, const std::shared_ptr<T>& data) {
        StartWriteUnobserved(filePath, EncodeRecord(data));
    }

    // The blocking form of LoadDataAsync (it waits for the file requests made before it).
    template <StructableRecord T>
    static T LoadData(const std::string& filePath) {
        return DecodeRead<T>(Eng::Files::ReadAllBytes(filePath));
    }

    // The whole file content for `data` under the key in force and this device's identifier.
    template <StructableRecord T>
        requires JsonRecord<T>
    static std::vector<uint8_t> EncodeRecord(const T& data) {
        return EncodeData([&](Eng::Json& json) { to_json(json, data); });
    }
    template <StructableRecord T>
        requires JsonRecord<T>
    static std::vector<uint8_t> EncodeRecord(const std::shared_ptr<T>& data) {
        if (!data) return EncodeData(nullptr);
        return EncodeData([&](Eng::Json& json) { to_json(json, *data); });
    }

    // The record a file with this content reads as (its default when the content is not a
    // valid save file of this device). Never throws for any content.
    template <StructableRecord T>
    static T DecodeRecord(std::span<const uint8_t> fileBytes) {
        if (auto record = TryDecodeRecord<T>(fileBytes)) return std::move(*record);
        return DefaultRecord<T>();
    }
    // The same without the fallback: nullopt for content that is not a valid save file.
    template <StructableRecord T>
        requires JsonRecord<T>
    static std::optional<T> TryDecodeRecord(std::span<const uint8_t> fileBytes) {
        T record{};
        if (!DecodeData(fileBytes, [&](const Eng::Json& json) { from_json(json, record); })) return std::nullopt;
        return record;
    }

    // The JSON text a record is written as: {"data":...,"deviceId":"..."}.
    static std::string PlainText(const Eng::Json& data);

    // The key of every save file: the built-in one, or MORVA_SAVE_KEY (see SaveKey.h). Read from
    // the environment the first time the store is used.
    static const Eng::Crypto::Key128& EncryptionKey();
    // Reads the setting again (tests change the environment).
    static void ReloadEncryptionKeySetting();

private:
    template <class Encode>
    static Eng::Task<void> StartWrite(const std::string& filePath, Encode&& encode) {
        std::vector<uint8_t> bytes;
        try {
            bytes = encode();
        } catch (...) {
            return Eng::Task<void>::FromException(std::current_exception());
        }
        return WriteFileTask(filePath, std::move(bytes));
    }

    template <StructableRecord T>
    static T DecodeRead(const Eng::FileReadResult& read) {
        if (!read.ok) return DefaultRecord<T>();
        return DecodeRecord<T>(read.bytes);
    }

    static Eng::Task<void> WriteFileTask(std::string filePath, std::vector<uint8_t> bytes);
    static Eng::Task<Eng::FileReadResult> ReadFileTask(std::string filePath);
    static void StartWriteUnobserved(const std::string& filePath, std::vector<uint8_t> bytes);

    // The file content for the `data` member that `write` fills (null without a writer).
    static std::vector<uint8_t> EncodeData(const std::function<void(Eng::Json&)>& write);
    // Hands the `data` member of a valid save file of this device (not null) to `read`; false
    // for any other content or when `read` throws.
    static bool DecodeData(std::span<const uint8_t> fileBytes, const std::function<void(const Eng::Json&)>& read);

    static std::vector<uint8_t> EncryptStringToBytes(const std::string& plainText, const Eng::Crypto::Key128& key);
    static std::optional<std::string> DecryptStringFromBytes(std::span<const uint8_t> cipherText,
                                                             const Eng::Crypto::Key128& key);
};
