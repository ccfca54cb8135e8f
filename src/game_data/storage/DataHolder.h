#pragma once
// The bases of the data holders: a holder keeps one record in memory, loads it once at start-up
// and saves it through the save-file store whenever it changes.
#include "src/game_data/storage/IStructable.h"
#include "src/game_data/storage/LocalStorage.h"

#include "engine/log/Log.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>

// The loaded flag and the record slot.
template <StructableRecord T>
class DataHolder {
public:
    using Record = T;
    // A class record lives in a shared object (no object before the first load); a value record
    // is held by value.
    using Slot = std::conditional_t<kIsClassRecord<T>, std::shared_ptr<T>, T>;

    virtual ~DataHolder() = default;

    // The record.
    Slot data{};

    // The current record: for a value record a copy, for a class record the shared object.
    Slot Data() const { return data; }

    // Loads the holder's file, repairs or creates the record, may save, and marks the holder
    // loaded.
    virtual Eng::Task<void> LoadDataAsync() = 0;

    bool IsDoneLoad() const { return isDoneLoad; }
    // Marks the holder loaded; nothing sets it back.
    void DoneLoadData() { isDoneLoad = true; }

private:
    bool isDoneLoad = false;
};

// The file binding: the holder's file is `fileName` + ".dat" in the persistent data directory.
template <StructableRecord T>
class LocalDataHolder : public DataHolder<T> {
public:
    using typename DataHolder<T>::Slot;

    // The file name without extension; set by whoever creates the holder, before the first load.
    std::string fileName;

    std::string FilePath() const { return fileName + ".dat"; }

    // The stored record (its default when the file cannot be used); `data` is not assigned.
    virtual Eng::Task<Slot> LoadDataLocalAsync() {
        if constexpr (kIsClassRecord<T>) {
            T record = co_await LocalStorage::LoadDataAsync<T>(FilePath());
            co_return std::make_shared<T>(std::move(record));
        } else {
            co_return co_await LocalStorage::LoadDataAsync<T>(FilePath());
        }
    }

    // Captures the record now; completes when the file write has completed, failing when the
    // write failed.
    virtual Eng::Task<void> SaveDataLocalAsync() { return LocalStorage::SaveDataAsync(FilePath(), this->data); }

    // Captures the record now and starts the write without waiting for it.
    virtual void SaveDataLocal() { LocalStorage::SaveData(FilePath(), this->data); }

    // SaveDataLocalAsync for change operations: a failed save is logged under `tag` and the task
    // still completes (the record in memory keeps the change and the next save rewrites the
    // file). Before the load has finished nothing is saved (logged).
    Eng::Task<void> SaveDataLocalLoggingFailure(std::string tag) {
        if (RefusedBeforeLoad(tag.c_str(), "A save after a change")) co_return;
        std::string failure;
        try {
            co_await SaveDataLocalAsync();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown error";
        }
        if (!failure.empty()) Eng::Log::Error("[" + tag + "] " + failure + "; the change is kept in memory");
    }

protected:
    // Changes are refused until the first load has finished: the record in memory is then made
    // up (empty, or the catalogue's starting values) and saving it would overwrite the stored
    // file. True, with a warning naming `operation`, when the change must not run.
    bool RefusedBeforeLoad(const char* tag, const char* operation) const {
        if (this->IsDoneLoad()) return false;
        Eng::Log::Warning(std::string("[") + tag + "] " + operation +
                          " before the load has finished is refused; the stored file is kept");
        return true;
    }
};

// The quantity contract of the inventory-like holders. Items are named by category and a
// 32-bit id within it; amounts are signed 64-bit.
template <StructableRecord T, class TCategory, class TDataModel>
class BaseLocalInventoryDataHolder : public LocalDataHolder<T> {
public:
    // The amount held.
    virtual int64_t GetQuantityItemPlayerData(TCategory category, int32_t idItem) = 0;
    // The holder's own entry for the item; changes made through it change the holder's record.
    virtual std::shared_ptr<TDataModel> GetItemData(TCategory category, int32_t idItem) = 0;
    // Adds `quantity` (negative to take) and completes with the new amount, or -1 when the change
    // would take the amount below zero (the amount is then unchanged).
    virtual Eng::Task<int64_t> ChangeQuantityItemPlayerDataAsync(TCategory category, int32_t idItem,
                                                                 int64_t quantity) = 0;
};
