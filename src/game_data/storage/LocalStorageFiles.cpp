// The store's file requests. Kept apart from the encoding and decoding in LocalStorage.cpp,
// which the decode fuzz target instruments for coverage without these coroutines.
#include "src/game_data/storage/LocalStorage.h"

#include "engine/log/Log.h"
#include "engine/platform/FileTasks.h"

#include <utility>

Eng::Task<void> LocalStorage::WriteFileTask(std::string filePath, std::vector<uint8_t> bytes) {
    Eng::FileWriteResult result = co_await Eng::WriteAllBytesTask(filePath, std::move(bytes));
    if (!result.ok) throw SaveWriteError(filePath, result.error);
}

Eng::Task<Eng::FileReadResult> LocalStorage::ReadFileTask(std::string filePath) {
    return Eng::ReadAllBytesTask(filePath);
}

void LocalStorage::StartWriteUnobserved(const std::string& filePath, std::vector<uint8_t> bytes) {
    Eng::Files::WriteAllBytesAsync(filePath, std::move(bytes), [filePath](Eng::FileWriteResult result) {
        if (!result.ok) Eng::Log::Warning(std::string("[LocalStorage] ") + SaveWriteError(filePath, result.error).what());
    });
}
