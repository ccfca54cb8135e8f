// The save-file store: file format, damaged files, write ordering and atomicity, the key setting.
#include "tests/support/PersistenceFixture.h"

#include "src/game_data/holders/InventoryItemDataRuntime.h"
#include "src/game_data/storage/DataHolder.h"
#include "src/game_data/storage/LocalStorage.h"
#include "src/game_data/storage/SaveKey.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using namespace PersistenceTesting;

namespace {

// A value record whose default (after SetDefault) differs from what its constructor gives, so
// a read that fell back to the default is told apart from a partial read.
struct ProbeRecord : IStructable<ProbeRecord> {
    std::string name;
    int64_t amount = 0;
    IDCategoryInventoryItem category = IDCategoryInventoryItem::None;
    // SetDefault leaves this list and category alone, so they keep whatever they held before it
    // ran.
    std::vector<int32_t> ids;

    ProbeRecord() = default;
    ProbeRecord(std::string n, int64_t a) : name(std::move(n)), amount(a) {}
    // Sets the record in place and also returns a copy of it. The amount of -7 matters as much as
    // the name: a record that was only constructed holds 0, so -7 proves that this method ran.
    ProbeRecord SetDefault() override {
        name = "fresh";
        amount = -7;
        return *this;
    }
};
ENG_JSON_RECORD(ProbeRecord, name, amount, category, ids)

std::string Dump(const auto& record) { return Eng::DumpJson(Eng::ToJsonValue(record)); }

// Pastes data in as raw JSON without escaping or checking it, so callers can pass null, a list or
// a broken record. The result is compared with the store's decrypted text character by character,
// so the member order and the lack of spaces count.
std::string Wrapped(const std::string& data, const std::string& deviceId = kDeviceId) {
    return "{\"data\":" + data + ",\"deviceId\":\"" + deviceId + "\"}";
}

// Builds new objects on each call, so a test may change one sample and still compare against a
// second, unchanged one. The last quantity, 9000000000000000000, lies just under the signed 64-bit
// limit of 9223372036854775807.
std::shared_ptr<InventoryItemDataRuntime> SampleInventory() {
    auto record = std::make_shared<InventoryItemDataRuntime>();
    record->DataRuntime = {std::make_shared<InventoryItemDataModel>(IDCategoryInventoryItem::Weapon, 1, 2),
                           std::make_shared<InventoryItemDataModel>(IDCategoryInventoryItem::Bullet, 70, 40),
                           std::make_shared<InventoryItemDataModel>(IDCategoryInventoryItem::Soldier, 1000,
                                                                    9'000'000'000'000'000'000)};
    return record;
}

// The last two arguments are Quantity and previousQuantity: 500 and 430 in the first row. The
// second row has 0 and -3 to show that zero is still written out and that a negative number
// survives the round trip.
std::shared_ptr<CurrencyItemDataRuntime> SampleCurrencies() {
    auto record = std::make_shared<CurrencyItemDataRuntime>();
    record->DataRuntime = {std::make_shared<CurrencyData>(IDCategoryInventoryItem::Currency, 1, 500, 430),
                           std::make_shared<CurrencyData>(IDCategoryInventoryItem::Currency, 2, 0, -3)};
    return record;
}

class SaveFileStore : public PersistenceTest {};

TEST_F(SaveFileStore, RecordsRoundTripAndTheFileIsTheVectorThenTheExactWrapperText) {
    // The two item records are passed as shared pointers and the probe further down by value, so
    // both ways of calling SaveDataAsync are covered.
    Await(LocalStorage::SaveDataAsync("inventory_item_data.dat", SampleInventory()));
    Await(LocalStorage::SaveDataAsync("currency_item_data.dat", SampleCurrencies()));
    ProbeRecord probe("Sarvo é", -12);
    probe.category = IDCategoryInventoryItem::Soldier;
    probe.ids = {3, 1000};
    Await(LocalStorage::SaveDataAsync("probe.dat", probe));

    struct Case {
        const char* file;
        std::string data;  // the record's JSON inside the wrapper
        // A function, because each row loads a different record type; dumping the result to text
        // gives the rows a common type to compare.
        std::function<std::string()> load;
    };
    // The JSON is written out by hand rather than produced by Dump. A renamed member or a changed
    // number format would otherwise pass, since writer and reader would change together.
    const std::vector<Case> cases = {
        {"inventory_item_data.dat",
         "{\"DataRuntime\":[{\"CategoryId\":1,\"SubCategoryId\":1,\"Quantity\":2},"
         "{\"CategoryId\":3,\"SubCategoryId\":70,\"Quantity\":40},"
         "{\"CategoryId\":5,\"SubCategoryId\":1000,\"Quantity\":9000000000000000000}]}",
         [&] { return Dump(Await(LocalStorage::LoadDataAsync<InventoryItemDataRuntime>("inventory_item_data.dat"))); }},
        {"currency_item_data.dat",
         "{\"DataRuntime\":[{\"CategoryId\":4,\"SubCategoryId\":1,\"Quantity\":500,\"previousQuantity\":430},"
         "{\"CategoryId\":4,\"SubCategoryId\":2,\"Quantity\":0,\"previousQuantity\":-3}]}",
         [&] { return Dump(Await(LocalStorage::LoadDataAsync<CurrencyItemDataRuntime>("currency_item_data.dat"))); }},
        {"probe.dat", "{\"name\":\"Sarvo \xC3\xA9\",\"amount\":-12,\"category\":5,\"ids\":[3,1000]}",
         [&] { return Dump(Await(LocalStorage::LoadDataAsync<ProbeRecord>("probe.dat"))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Members in declared order, enumerations as numbers, compact, UTF-8 without a BOM.
        const std::string plain = Wrapped(c.data);
        EXPECT_EQ(PlainTextOf(c.file), plain);
        // 16 bytes of vector, then the padded ciphertext. Padding adds 1 to 16 bytes, so a
        // plaintext of 31 bytes gives 16 + 32 = 48, while one of 32 bytes gains a whole extra
        // block and gives 16 + 48 = 64.
        EXPECT_EQ(FileBytes(c.file).size(), 16 + 16 * (plain.size() / 16 + 1));
        // What is read back is what was written.
        EXPECT_EQ(c.load(), c.data);
    }
    EXPECT_EQ(Dump(LocalStorage::LoadData<ProbeRecord>("probe.dat")), Dump(probe)) << "the blocking read agrees";
}

TEST_F(SaveFileStore, FileSizeFollowsThePaddingRuleAndEverySaveDrawsANewVector) {
    // Names of growing length walk the plaintext through a whole multiple of the block size.
    for (size_t length = 0; length < 17; ++length) {
        // Seventeen lengths, one byte apart, hit every remainder of 16 at least once, whatever the
        // length of the fixed text around the name. A plaintext of 95 bytes gives a file of 112,
        // and one of 96 gives 128.
        ProbeRecord record(std::string(length, 'n'), 1);
        const size_t plain = LocalStorage::PlainText(Eng::ToJsonValue(record)).size();
        EXPECT_EQ(LocalStorage::EncodeRecord(record).size(), 16 + 16 * (plain / 16 + 1)) << "plaintext " << plain;
    }
    ProbeRecord record("twice", 2);
    // Same record, same key, two files: the vector is the only thing that can make them differ.
    Await(LocalStorage::SaveDataAsync("a.dat", record));
    Await(LocalStorage::SaveDataAsync("b.dat", record));
    const auto a = FileBytes("a.dat");
    const auto b = FileBytes("b.dat");
    // The first 16 bytes are the vector. If it repeated, equal records would produce equal files
    // and reveal that their contents match.
    EXPECT_NE(std::vector<uint8_t>(a.begin(), a.begin() + 16), std::vector<uint8_t>(b.begin(), b.begin() + 16));
    EXPECT_NE(a, b);
    // Both files decrypt although their bytes differ, because the reader takes the vector from the
    // front of the file itself.
    EXPECT_EQ(Dump(LocalStorage::LoadData<ProbeRecord>("a.dat")), Dump(record));
    EXPECT_EQ(Dump(LocalStorage::LoadData<ProbeRecord>("b.dat")), Dump(record));
}

TEST_F(SaveFileStore, TheFileGetsTheRecordAsItStoodAtTheCall) {
    auto inventory = SampleInventory();
    // The task is deliberately not awaited yet. The record has to be turned into bytes during this
    // call, because the caller is free to change it as soon as the call returns.
    Eng::Task<void> awaited = LocalStorage::SaveDataAsync("inventory_item_data.dat", inventory);
    // The two changes catch two different mistakes. A store that copied only the list of pointers
    // would write 99 as the quantity, and one that kept the record pointer would write an empty
    // list.
    inventory->DataRuntime[0]->Quantity = 99;
    inventory->DataRuntime.clear();
    Await(std::move(awaited));
    EXPECT_EQ(Dump(LocalStorage::LoadData<InventoryItemDataRuntime>("inventory_item_data.dat")), Dump(*SampleInventory()));

    ProbeRecord probe("before", 1);
    // This form returns nothing to wait on, so the read below has to line up behind the pending
    // write by itself.
    LocalStorage::SaveData("probe.dat", probe);
    probe.name = "after";
    // The blocking read waits for the write started before it.
    EXPECT_EQ(LocalStorage::LoadData<ProbeRecord>("probe.dat").name, "before");
}

TEST_F(SaveFileStore, DamagedFilesReadAsTheDefaultRecordAndAreLeftUntouched) {
    ProbeRecord kept("kept", 42);
    const std::string validPlain = Wrapped(Dump(kept));
    const std::vector<uint8_t> valid = Encipher(validPlain);
    Eng::Crypto::Key128 otherKey = SaveKeySetting::DefaultKey();
    // A single flipped bit is enough to make this a different key.
    otherKey[0] ^= 0x01;
    auto withBadPadding = valid;
    // This is the last byte of the block before the final one. CBC decryption XORs that block into
    // the final plaintext block, so the flip lands on the last padding byte: 0x05, for instance,
    // becomes 0x85, far above the largest legal value of 16.
    withBadPadding[withBadPadding.size() - 17] ^= 0x80;  // flips the last padding byte to >= 0x81
    auto ragged = valid;
    // Five extra bytes leave the length 5 past a multiple of 16.
    ragged.insert(ragged.end(), {1, 2, 3, 4, 5});
    std::string otherDevice = kDeviceId;
    // Changes the last character to one that differs whatever the identifier ends in, and keeps
    // the length, so the row fails on the content alone.
    otherDevice.back() = otherDevice.back() == 'e' ? 'f' : 'e';

    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> file;  // nullopt: no file
    };
    // The rows follow a read from the outside in: the file and its length, the decryption, the
    // text encoding, the JSON, the wrapper, the record's members and last the device. The category
    // 4294967296 is 2 to the power 32, which would turn into 0 if it were cut down to 32 bits
    // instead of being refused.
    const std::vector<Case> cases = {
        {"missing file", std::nullopt},
        {"0 bytes", std::vector<uint8_t>{}},
        {"15 bytes", std::vector<uint8_t>(valid.begin(), valid.begin() + 15)},
        {"16 bytes, a vector and no ciphertext", std::vector<uint8_t>(valid.begin(), valid.begin() + 16)},
        {"length not a multiple of 16", ragged},
        {"another key", Encipher(validPlain, otherKey)},
        {"bad padding", withBadPadding},
        {"invalid UTF-8", Encipher(Wrapped("{\"name\":\"\xFF\xFE\",\"amount\":1}"))},
        {"not JSON", Encipher("kept 42")},
        {"a JSON array", Encipher("[" + validPlain + "]")},
        {"{}", Encipher("{}")},
        {"data null", Encipher(Wrapped("null"))},
        {"data absent", Encipher("{\"deviceId\":\"" + std::string(kDeviceId) + "\"}")},
        {"data not an object", Encipher(Wrapped("[1,2]"))},
        {"a member of the wrong type", Encipher(Wrapped("{\"name\":\"kept\",\"amount\":\"42\"}"))},
        {"an enumeration out of range", Encipher(Wrapped("{\"name\":\"kept\",\"category\":4294967296}"))},
        {"another deviceId", Encipher(Wrapped(Dump(kept), otherDevice))},
        {"deviceId not text", Encipher("{\"data\":" + Dump(kept) + ",\"deviceId\":7}")},
        {"deviceId absent", Encipher("{\"data\":" + Dump(kept) + "}")},
    };
    // The table's good file reads back, so each damaged row differs from it only by its damage.
    WriteFile("probe.dat", valid);
    ASSERT_EQ(Await(LocalStorage::LoadDataAsync<ProbeRecord>("probe.dat")).name, "kept");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's file, so that the row without a file really finds none.
        // Removing a file that does not exist is not an error here.
        std::filesystem::remove(_data / "probe.dat");
        if (c.file) WriteFile("probe.dat", *c.file);
        // Taken before the reads and compared after them, to show that reading does not create,
        // rename or delete an entry in the folder.
        const auto before = DataFolderEntries();

        ProbeRecord read = Await(LocalStorage::LoadDataAsync<ProbeRecord>("probe.dat"));
        // In the row with a mistyped amount the name itself is valid, so a reader that kept the
        // good members would give "kept" here. One bad member has to discard the whole record.
        EXPECT_EQ(read.name, "fresh");
        EXPECT_EQ(read.amount, -7);
        EXPECT_EQ(LocalStorage::LoadData<ProbeRecord>("probe.dat").name, "fresh");

        EXPECT_EQ(DataFolderEntries(), before);
        if (c.file) {
            EXPECT_EQ(FileBytes("probe.dat"), *c.file);
        }
    }
    // Checked once after the loop, so it covers the reads of all the rows together.
    EXPECT_EQ(log.Count(Eng::LogType::Error) + log.Count(Eng::LogType::Warning), 0) << "reads log nothing";
}

TEST_F(SaveFileStore, ClassRecordsWithNullOrMistypedDataReadAsAnEmptyRecord) {
    // Apart from the null, each row breaks one thing: text for a number, an object for the list, a
    // fraction for an integer, and 9223372036854775808, which is one more than a signed 64-bit
    // integer can hold.
    const std::vector<std::string> datas = {
        "null",
        "{\"DataRuntime\":[{\"CategoryId\":1,\"SubCategoryId\":1,\"Quantity\":\"x\"}]}",
        "{\"DataRuntime\":{\"CategoryId\":1}}",
        "{\"DataRuntime\":[{\"CategoryId\":1,\"SubCategoryId\":1.5,\"Quantity\":2}]}",
        "{\"DataRuntime\":[{\"CategoryId\":1,\"SubCategoryId\":1,\"Quantity\":9223372036854775808}]}",
    };
    for (const auto& data : datas) {
        SCOPED_TRACE(data);
        WriteFile("inventory_item_data.dat", Encipher(Wrapped(data)));
        auto read = Await(LocalStorage::LoadDataAsync<InventoryItemDataRuntime>("inventory_item_data.dat"));
        EXPECT_TRUE(read.IsEmpty());
    }
    // Tolerated: a byte-order mark, unknown members, absent members, null lists.
    WriteFile("inventory_item_data.dat",
              Encipher("\xEF\xBB\xBF" + Wrapped("{\"Extra\":1,\"DataRuntime\":[{\"SubCategoryId\":70,\"Note\":\"x\"}]}")));
    auto read = Await(LocalStorage::LoadDataAsync<InventoryItemDataRuntime>("inventory_item_data.dat"));
    // The item is kept although two of its members are absent and one is unknown. The absent ones
    // take the values of a newly built item, None and 0.
    ASSERT_EQ(read.DataRuntime.size(), 1u);
    EXPECT_EQ(read.DataRuntime[0]->SubCategoryId, 70);
    EXPECT_EQ(read.DataRuntime[0]->CategoryId, IDCategoryInventoryItem::None);
    EXPECT_EQ(read.DataRuntime[0]->Quantity, 0);
    WriteFile("currency_item_data.dat", Encipher(Wrapped("{\"DataRuntime\":null}")));
    EXPECT_TRUE(Await(LocalStorage::LoadDataAsync<CurrencyItemDataRuntime>("currency_item_data.dat")).IsEmpty());
}

TEST_F(SaveFileStore, OverlappingSavesOfOnePathEndWithTheLaterContentWhateverOrderTheirCompletionsRunIn) {
    std::mutex mutex;
    std::vector<std::function<void()>> held;
    // Collects the completions instead of running them, so the test can choose their order. The
    // lock is there because the dispatcher can be called from a different thread than the one that
    // empties the list.
    Eng::Files::SetDispatcher([&](std::function<void()> fn) {
        std::lock_guard lock(mutex);
        held.push_back(std::move(fn));
    });
    // The earlier save is much larger, so it would still be writing if the two ran side by side.
    Eng::Task<void> first = LocalStorage::SaveDataAsync("slot.dat", ProbeRecord(std::string(200'000, 'a'), 1));
    Eng::Task<void> second = LocalStorage::SaveDataAsync("slot.dat", ProbeRecord("later", 2));
    // Waits for the writes themselves. Their completions have been handed over by then but not
    // run, which the count of 2 below confirms.
    Eng::Files::Flush();
    std::vector<std::function<void()>> completions;
    {
        std::lock_guard lock(mutex);
        // The list is taken out under the lock and run without it. A completion that dispatches
        // more work would otherwise try to take a mutex its own thread already holds.
        completions.swap(held);
    }
    ASSERT_EQ(completions.size(), 2u);
    // Runs the later save's completion first. The file must still hold the later content, so its
    // content has to be settled by the order of the calls and not by the order of the completions.
    for (auto it = completions.rbegin(); it != completions.rend(); ++it) (*it)();
    // The dispatcher refers to the local mutex and list, so it has to be removed before they go
    // out of scope. The load below also needs normal delivery again.
    Eng::Files::SetDispatcher(nullptr);

    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(LocalStorage::LoadData<ProbeRecord>("slot.dat").name, "later");
    EXPECT_EQ(DataFolderEntries(), std::vector<std::string>{"slot.dat"});
}

TEST_F(SaveFileStore, AKillBetweenTheTemporaryWriteAndTheRenameLeavesTheOldFileReadable) {
    Await(LocalStorage::SaveDataAsync("slot.dat", ProbeRecord("old", 1)));
    // What a write killed before its rename leaves: a torn temporary file beside the target.
    const auto next = LocalStorage::EncodeRecord(ProbeRecord("new", 2));
    // 21 bytes are the 16 of the vector and 5 of ciphertext, less than one block, so this content
    // could not be read as a record if a load picked it up.
    WriteFile("slot.dat.tmp", std::vector<uint8_t>(next.begin(), next.begin() + 21));

    EXPECT_EQ(Await(LocalStorage::LoadDataAsync<ProbeRecord>("slot.dat")).name, "old");
    Await(LocalStorage::SaveDataAsync("slot.dat", ProbeRecord("new", 2)));
    EXPECT_EQ(Await(LocalStorage::LoadDataAsync<ProbeRecord>("slot.dat")).name, "new");
    EXPECT_EQ(DataFolderEntries(), std::vector<std::string>{"slot.dat"}) << "the stale temporary file is gone";
}

TEST_F(SaveFileStore, AFailedWriteFailsTheAwaitedSaveAndIsLoggedForAStartedOne) {
    Await(LocalStorage::SaveDataAsync("slot.dat", ProbeRecord("old", 1)));
    // A directory that already has the temporary file's name makes creating that file fail, while
    // slot.dat itself stays intact and readable.
    std::filesystem::create_directory(_data / "slot.dat.tmp");  // the temporary file cannot be made

    Eng::Task<void> awaited = LocalStorage::SaveDataAsync("slot.dat", ProbeRecord("new", 2));
    // Bounded, so that a task which never finishes fails the assertion below instead of hanging
    // the test run.
    for (int i = 0; i < 10 && !awaited.IsCompleted(); ++i) Pump();
    ASSERT_TRUE(awaited.IsFaulted());
    EXPECT_THROW(awaited.GetResult(), SaveWriteError);

    LocalStorage::SaveData("slot.dat", ProbeRecord("newer", 3));
    Drain();
    // The count covers both failed saves. The awaited one gave its error to the caller and was not
    // logged as well; the started one has no caller to tell, so the log is where its failure
    // shows.
    EXPECT_EQ(log.CountContaining("saving slot.dat failed"), 1);
    EXPECT_EQ(LocalStorage::LoadData<ProbeRecord>("slot.dat").name, "old");
}

// A holder of a value record, loading the way every holder does: read, repair, save, done.
class ProbeHolder : public LocalDataHolder<ProbeRecord> {
public:
    // The name "fresh" means that no usable file was found. The repaired record is saved, and that
    // save awaited, before the load is reported as done, so whoever sees the flag can rely on the
    // file being there.
    Eng::Task<void> LoadDataAsync() override {
        data = co_await LoadDataLocalAsync();
        if (data.name == "fresh") {
            data.name = "started";
            co_await SaveDataLocalAsync();
        }
        DoneLoadData();
    }
};

TEST_F(SaveFileStore, HolderBasesLoadOnceSaveTheRecordAsRequestedAndHandOutCopiesOfValueRecords) {
    ProbeHolder holder;
    holder.fileName = "probe";
    EXPECT_FALSE(holder.IsDoneLoad());
    Eng::Task<void> load = holder.LoadDataAsync();
    EXPECT_FALSE(holder.IsDoneLoad());
    Await(std::move(load));
    EXPECT_TRUE(holder.IsDoneLoad());
    EXPECT_EQ(holder.Data().name, "started");
    EXPECT_EQ(LocalStorage::LoadData<ProbeRecord>("probe.dat").name, "started") << "saved before reporting loaded";

    ProbeRecord copy = holder.Data();
    copy.name = "changed through a copy";
    EXPECT_EQ(holder.Data().name, "started");

    // Two saves requested one after the other: the file holds the record as at the second.
    holder.data.amount = 1;
    // Each save takes the record as it stands at its own call: 1 here and 2 in the next one. The 3
    // set afterwards is in memory only. The second save has no task to await, hence the Drain
    // before the file is read.
    Eng::Task<void> first = holder.SaveDataLocalAsync();
    holder.data.amount = 2;
    holder.SaveDataLocal();
    holder.data.amount = 3;
    Await(std::move(first));
    Drain();
    EXPECT_EQ(LocalStorage::LoadData<ProbeRecord>("probe.dat").amount, 2);

    // Reading the file alone leaves the record in memory as it is.
    EXPECT_EQ(Await(holder.LoadDataLocalAsync()).amount, 2);
    EXPECT_EQ(holder.data.amount, 3);
    // A full load replaces the record in memory, so the unsaved 3 gives way to the 2 in the file.
    // The name is "started" by now, so the repair step does not run again.
    Await(holder.LoadDataAsync());
    EXPECT_TRUE(holder.IsDoneLoad()) << "a second load keeps the flag";
    EXPECT_EQ(holder.data.amount, 2);
}

// Sets MORVA_SAVE_KEY for the life of the object and restores the store's key afterwards.
class ScopedSaveKeyEnvironment {
public:
    // The old value is copied into a string first, because setenv may invalidate the pointer that
    // getenv returned. The reload has to come after the change, or the store would resolve the
    // previous value.
    explicit ScopedSaveKeyEnvironment(const char* value) {
        if (const char* old = std::getenv(SaveKeySetting::kEnvironmentVariable)) _old = old;
        setenv(SaveKeySetting::kEnvironmentVariable, value, 1);
        LocalStorage::ReloadEncryptionKeySetting();
    }
    // Tells a variable that was unset from one that had a value and puts back exactly that state,
    // then reloads so that later tests do not run with this key.
    ~ScopedSaveKeyEnvironment() {
        if (_old)
            setenv(SaveKeySetting::kEnvironmentVariable, _old->c_str(), 1);
        else
            unsetenv(SaveKeySetting::kEnvironmentVariable);
        LocalStorage::ReloadEncryptionKeySetting();
    }

private:
    std::optional<std::string> _old;
};

// Two lower-case digits per byte, high half first: 0xA7 becomes "a7", and a 128-bit key gives 32
// digits.
std::string Hex(const Eng::Crypto::Key128& key) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : key) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0xF]);
    }
    return text;
}

TEST_F(SaveFileStore, TheKeyIsASettingWhoseInvalidValuesFallBackToTheDefaultWithoutBeingLogged) {
    const std::string good = "00112233445566778899AABBCCDDEEFF";
    // The result is used without a check, so the literal above has to stay a valid key of 32 hex
    // digits.
    const auto goodKey = *Eng::Crypto::ParseHexKey(good);
    // A null pointer stands for an unset variable. That is a normal setup and not a mistake, so it
    // gives the default key without a warning.
    EXPECT_EQ(SaveKeySetting::Resolve(nullptr), SaveKeySetting::DefaultKey());
    EXPECT_EQ(SaveKeySetting::Resolve(good.c_str()), goodKey);
    EXPECT_EQ(log.Count(Eng::LogType::Warning), 0);

    // The rows get the length or the digits wrong: 4 digits, 33, 31, and 32 characters of which
    // the first two are not hex digits. The last one shows that checking the length alone is not
    // enough.
    const std::vector<std::string> invalid = {"", "0011", good + "0", good.substr(1), "zz" + good.substr(2)};
    for (const auto& value : invalid) {
        SCOPED_TRACE(value);
        const int before = log.Count(Eng::LogType::Warning);
        EXPECT_EQ(SaveKeySetting::Resolve(value.c_str()), SaveKeySetting::DefaultKey());
        EXPECT_EQ(log.Count(Eng::LogType::Warning), before + 1);
        EXPECT_EQ(log.CountContaining("MORVA_SAVE_KEY"), before + 1);
        if (value.size() > 1) {
            EXPECT_EQ(log.CountContaining(value), 0) << "the value is not logged";
        }
    }

    {
        ScopedSaveKeyEnvironment environment(good.c_str());
        Await(LocalStorage::SaveDataAsync("slot.dat", ProbeRecord("under the setting", 5)));
        // Decrypts the file directly with each key, which proves which one the store used. A round
        // trip through the store would succeed with either.
        EXPECT_TRUE(Eng::Crypto::AesCbcDecrypt(goodKey, FileBytes("slot.dat")).has_value());
        EXPECT_FALSE(Eng::Crypto::AesCbcDecrypt(SaveKeySetting::DefaultKey(), FileBytes("slot.dat")).has_value());
        EXPECT_EQ(Await(LocalStorage::LoadDataAsync<ProbeRecord>("slot.dat")).name, "under the setting");
    }
    // Back on the built-in key, that file is foreign.
    EXPECT_EQ(Await(LocalStorage::LoadDataAsync<ProbeRecord>("slot.dat")).name, "fresh");
    {
        ScopedSaveKeyEnvironment environment("not a key");
        EXPECT_EQ(LocalStorage::EncryptionKey(), SaveKeySetting::DefaultKey());
    }
    // Looks through everything logged during the test. Hex gives lower case while the setting was
    // written in upper case, so that key is searched for in both spellings.
    for (const auto& line : log.Messages()) {
        EXPECT_EQ(line.find(Hex(SaveKeySetting::DefaultKey())), std::string::npos) << line;
        EXPECT_EQ(line.find(Hex(goodKey)), std::string::npos) << line;
        EXPECT_EQ(line.find(good), std::string::npos) << line;
    }
}

} // namespace
