// Cost of saving and loading the inventory and currency records through the save-file store,
// against the raw cost of the same steps done directly on the same bytes: OpenSSL encryption,
// a durable write (temporary file, flush, rename, folder flush), a read and the decryption.
#include "src/game_data/holders/InventoryItemDataRuntime.h"
#include "src/game_data/records/CatalogueLoader.h"
#include "src/game_data/storage/LocalStorage.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The values serve as benchmark arguments and as indexes into kNames and kFiles, so all three must
// keep the same order.
enum RecordKind { kInventory = 0, kCurrency = 1 };
const char* const kNames[] = {"inventory", "currency"};
const char* const kFiles[] = {"inventory_item_data.dat", "currency_item_data.dat"};

// Points the engine's file layer at a fresh temporary folder and fills both records in memory. The
// constructor changes process-wide settings, so it must run before any save, load or key lookup
// here; the benchmarks get that by calling TheFixture first.
struct Fixture {
    fs::path folder;
    std::shared_ptr<InventoryItemDataRuntime> inventory = std::make_shared<InventoryItemDataRuntime>();
    std::shared_ptr<CurrencyItemDataRuntime> currency = std::make_shared<CurrencyItemDataRuntime>();

    Fixture() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string, and the folder name is read from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "save-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        Eng::Files::SetPersistentDataPath(folder);
        // No frame loop here: completions run where they finish.
        Eng::Files::SetDispatcher([](std::function<void()> fn) { fn(); });
        Eng::DeviceInfo::SetDeviceIdOverride("bench-device-0001");
        // A player well into the campaign: every item of the catalogue, both currencies.
        const GameCatalogues catalogues = LoadGameCatalogues();
        int64_t amount = 1234;
        for (const auto& item : catalogues.inventoryItemDataConfig->Data()) {
            auto entry = std::make_shared<InventoryItemDataModel>(item.ParseToInventoryItemDataModel());
            // Adds before storing, so the quantities climb by 977 and no two entries match: the
            // first gets 2211, the second 3188.
            entry->Quantity = amount += 977;
            inventory->DataRuntime.push_back(entry);
        }
        for (const auto& c : catalogues.currencyItemDataConfig->Data()) {
            auto entry = std::make_shared<CurrencyData>(c.ParseToRuntimeData());
            entry->Quantity = 48'250;
            entry->previousQuantity = 47'900;
            currency->DataRuntime.push_back(entry);
        }
    }
    // Flush comes first, while the folder and the dispatcher are still in place; the folder is
    // deleted last, once the file layer no longer points at it.
    ~Fixture() {
        Eng::Files::Flush();
        Eng::Files::SetDispatcher(nullptr);
        Eng::Files::SetPersistentDataPath({});
        fs::remove_all(folder);
    }
    // Gives the JSON text of one record, which the raw benchmark encrypts and main measures for
    // its size. Any kind other than kInventory selects the currency record.
    std::string PlainText(int kind) const {
        return LocalStorage::PlainText(kind == kInventory ? Eng::ToJsonValue(*inventory) : Eng::ToJsonValue(*currency));
    }
};

// Built on the first call and shared by both benchmarks and the report in main, then destroyed at
// program exit. Each benchmark calls it ahead of its timed loop, so loading the catalogues is not
// measured.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_StoreSaveLoad(benchmark::State& state) {
    Fixture& f = TheFixture();
    const int kind = static_cast<int>(state.range(0));
    size_t entries = 0;
    for (auto _ : state) {
        // LoadData needs its record type at compile time, hence one branch per kind inside the
        // loop.
        if (kind == kInventory) {
            LocalStorage::SaveData(kFiles[kind], f.inventory);
            entries = LocalStorage::LoadData<InventoryItemDataRuntime>(kFiles[kind]).DataRuntime.size();
        } else {
            LocalStorage::SaveData(kFiles[kind], f.currency);
            entries = LocalStorage::LoadData<CurrencyItemDataRuntime>(kFiles[kind]).DataRuntime.size();
        }
        benchmark::DoNotOptimize(entries);
    }
    // Compares only the number of entries read back in the last iteration, outside the timed loop,
    // so the check adds nothing to the figure.
    const size_t expected = kind == kInventory ? f.inventory->DataRuntime.size() : f.currency->DataRuntime.size();
    if (entries != expected) state.SkipWithError("the record did not read back");
    state.SetLabel(kNames[kind]);
}

// --- The same steps done directly ---

std::vector<uint8_t> RawEncrypt(const Eng::Crypto::Key128& key, const std::string& plain) {
    // Room for a 16-byte IV and the padded ciphertext. CBC padding adds 1 to 16 bytes, a whole
    // block when the text already fills its last one: 100 bytes give 16 + 7 * 16 = 128, and 96
    // bytes give 128 too.
    std::vector<uint8_t> out(16 + (plain.size() / 16 + 1) * 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int written = 0, tail = 0;
    // The order matters: the random IV is written to the front of the buffer first, because
    // EVP_EncryptInit_ex then reads it from there.
    if (RAND_bytes(out.data(), 16) != 1 || !ctx ||
        EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), out.data()) != 1 ||
        EVP_EncryptUpdate(ctx, out.data() + 16, &written, reinterpret_cast<const uint8_t*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx, out.data() + 16 + written, &tail) != 1)
        throw std::runtime_error("encryption failed");
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

// Reverses RawEncrypt: the first 16 bytes of the input must be the IV and the rest whole cipher
// blocks.
std::string RawDecrypt(const Eng::Crypto::Key128& key, const std::vector<uint8_t>& file) {
    // Sized like the whole file, which leaves one block more than the ciphertext, the room OpenSSL
    // asks for when decrypting.
    std::string plain(file.size(), '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int written = 0, tail = 0;
    auto* out = reinterpret_cast<uint8_t*>(plain.data());
    if (!ctx || EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), file.data()) != 1 ||
        EVP_DecryptUpdate(ctx, out, &written, file.data() + 16, static_cast<int>(file.size() - 16)) != 1 ||
        EVP_DecryptFinal_ex(ctx, out + written, &tail) != 1)
        throw std::runtime_error("decryption failed");
    EVP_CIPHER_CTX_free(ctx);
    // Cuts the buffer to the real text. For 100 bytes of text the update call yields 96, holding
    // back the last block, and the final call yields the other 4 after removing the padding.
    plain.resize(static_cast<size_t>(written + tail));
    return plain;
}

// Writes a sibling file, flushes it and only then renames it over the target, so the target name
// never refers to half-written content. The temporary file shares the target's folder because
// rename cannot cross file systems. A short write counts as a failure.
void RawWrite(const fs::path& path, const std::vector<uint8_t>& bytes) {
    const fs::path temp = path.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0)
        throw std::runtime_error("write failed");
    // The rename itself is made durable too, as the store does.
    if (int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::vector<uint8_t> RawRead(const fs::path& path) {
    // The buffer takes its size from the file before the read, so a read that returns fewer bytes
    // is reported as an error.
    std::vector<uint8_t> bytes(static_cast<size_t>(fs::file_size(path)));
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::close(fd) != 0)
        throw std::runtime_error("read failed");
    return bytes;
}

void BM_RawSaveLoad(benchmark::State& state) {
    Fixture& f = TheFixture();
    const int kind = static_cast<int>(state.range(0));
    // The JSON is made once before timing, so the raw figure covers encryption, file work and
    // decryption but no conversion of records.
    const std::string plain = f.PlainText(kind);
    // The prefix keeps this file apart from the one the store writes in the same folder.
    const fs::path path = f.folder / (std::string("raw-") + kFiles[kind]);
    const auto& key = LocalStorage::EncryptionKey();
    std::string back;
    for (auto _ : state) {
        RawWrite(path, RawEncrypt(key, plain));
        back = RawDecrypt(key, RawRead(path));
        benchmark::DoNotOptimize(back.data());
    }
    if (back != plain) state.SkipWithError("the bytes did not read back");
    state.SetLabel(kNames[kind]);
}

BENCHMARK(BM_StoreSaveLoad)->Arg(kInventory)->Arg(kCurrency)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
BENCHMARK(BM_RawSaveLoad)->Arg(kInventory)->Arg(kCurrency)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, [](const BenchSupport::RatioReporter& reporter) {
        for (int kind : {kInventory, kCurrency}) {
            // The number is the RecordKind value, so the inventory run of the store is looked up
            // as "BM_StoreSaveLoad/0/min_time:0.200".
            const std::string arg = "/" + std::to_string(kind) + "/min_time:0.200";
            if (auto r = reporter.Ratio("BM_StoreSaveLoad" + arg, "BM_RawSaveLoad" + arg))
                std::printf("save + load through the store / raw steps (%s, %zu bytes of JSON) = %.2fx\n",
                            kNames[kind], TheFixture().PlainText(kind).size(), *r);
        }
    });
}
