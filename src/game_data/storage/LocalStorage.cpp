/*
 * Turns a record's JSON into the bytes of a save file and back. Encoding wraps the record with the
 * device identifier, dumps the wrapper to text and encrypts it. Decoding undoes these steps in
 * reverse and returns false at the first one that fails, which lets the templates in the header
 * fall back to a default record. Both directions take their key from one mutex-guarded slot.
 */
#include "src/game_data/storage/LocalStorage.h"

#include "src/game_data/storage/LocalDataVerify.h"
#include "src/game_data/storage/SaveKey.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Json.h"

#include <mutex>
#include <utility>

namespace {

struct KeySlot {
    std::mutex mutex;
    std::optional<Eng::Crypto::Key128> key;
};

KeySlot& Slot() {
    static KeySlot slot;
    return slot;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

SaveWriteError::SaveWriteError(const std::string& filePath, const std::string& reason)
    : std::runtime_error("saving " + filePath + " failed: " + reason), _filePath(filePath) {}

const Eng::Crypto::Key128& LocalStorage::EncryptionKey() {
    KeySlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    if (!slot.key) slot.key = SaveKeySetting::FromEnvironment();
    return *slot.key;
}

// When the key changes, files written under the earlier one read as defaults until they are saved
// again.
void LocalStorage::ReloadEncryptionKeySetting() {
    KeySlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.key = SaveKeySetting::FromEnvironment();
}

std::string LocalStorage::PlainText(const Eng::Json& data) {
    LocalDataVerify<Eng::Json> wrapper{data, Eng::DeviceInfo::DeviceUniqueIdentifier()};
    return Eng::DumpJson(Eng::ToJsonValue(wrapper));
}

std::vector<uint8_t> LocalStorage::EncryptStringToBytes(const std::string& plainText, const Eng::Crypto::Key128& key) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(plainText.data());
    return Eng::Crypto::AesCbcEncrypt(key, std::span<const uint8_t>(bytes, plainText.size()));
}

std::optional<std::string> LocalStorage::DecryptStringFromBytes(std::span<const uint8_t> cipherText,
                                                                const Eng::Crypto::Key128& key) {
    auto plain = Eng::Crypto::AesCbcDecrypt(key, cipherText);
    if (!plain) return std::nullopt;
    std::string text(plain->begin(), plain->end());
    // Drops a leading byte order mark, so the bytes EF BB BF followed by {"data":...} reach the
    // parser starting at the brace.
    if (text.starts_with(kUtf8Bom)) text.erase(0, kUtf8Bom.size());
    return text;
}

std::vector<uint8_t> LocalStorage::EncodeData(const std::function<void(Eng::Json&)>& write) {
    // Stays null without a writer: the file then holds "data":null, which DecodeData turns down,
    // so an absent shared record reads back as the default.
    Eng::Json data(nullptr);
    if (write) write(data);
    return EncryptStringToBytes(PlainText(data), EncryptionKey());
}

bool LocalStorage::DecodeData(std::span<const uint8_t> fileBytes, const std::function<void(const Eng::Json&)>& read) {
    try {
        std::optional<std::string> text = DecryptStringFromBytes(fileBytes, EncryptionKey());
        if (!text) return false;
        std::optional<Eng::Json> root = Eng::ParseJson(*text); // rejects invalid UTF-8 as well
        if (!root || !root->is_object()) return false;

        auto deviceId = root->find("deviceId");
        // A save copied from another device decrypts under the same key but stops here.
        if (deviceId == root->end() || !deviceId->is_string() ||
            deviceId->get_ref<const std::string&>() != Eng::DeviceInfo::DeviceUniqueIdentifier())
            return false;

        auto data = root->find("data");
        if (data == root->end() || data->is_null()) return false;
        // A throw in the middle of reading can leave the caller's record half filled;
        // TryDecodeRecord discards that record when it gets false.
        read(*data);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
