// libFuzzer target for the save-file decode path: whatever bytes a save file holds, reading it
// must neither crash nor leak, and a record that reads must write back to a file that reads as
// the same record.
//
// Each input is tried twice: as a whole save file (vector + ciphertext), and as the plaintext
// inside a correctly enciphered file, so the JSON and record readers see every mutation too.
// Build and run with scripts/fuzz.sh; the seed corpus in fuzz/corpus holds real save files of
// the device id below, written under the built-in key.
#include "src/game_data/holders/InventoryItemDataRuntime.h"
#include "src/game_data/storage/LocalStorage.h"

#include "engine/log/Log.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Json.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

constexpr const char* kFuzzDeviceId = "fuzz-device-0001";
constexpr size_t kLargestPlaintext = 1 << 16;

template <class T>
void CheckRecord(std::span<const uint8_t> file) {
    std::optional<T> record = LocalStorage::TryDecodeRecord<T>(file);
    (void)LocalStorage::DecodeRecord<T>(file);
    if (!record) return;
    const std::string text = Eng::DumpJson(Eng::ToJsonValue(*record));
    std::optional<T> again = LocalStorage::TryDecodeRecord<T>(LocalStorage::EncodeRecord(*record));
    if (!again || Eng::DumpJson(Eng::ToJsonValue(*again)) != text) std::abort();
}

void CheckFile(std::span<const uint8_t> file) {
    CheckRecord<InventoryItemDataRuntime>(file);
    CheckRecord<CurrencyItemDataRuntime>(file);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Eng::Log::SetEchoToStderr(false);
    Eng::DeviceInfo::SetDeviceIdOverride(kFuzzDeviceId);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    CheckFile(input);
    if (size <= kLargestPlaintext) CheckFile(Eng::Crypto::AesCbcEncrypt(LocalStorage::EncryptionKey(), input));
    return 0;
}
