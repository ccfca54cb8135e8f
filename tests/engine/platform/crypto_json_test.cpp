/*
 * Checks the crypto helpers and the JSON record layer from the outside, by round trips, fixed
 * vectors and tables of bad input. The crypto half encrypts with a shared test key and compares
 * the result with OpenSSL called directly through RawCbc, so an error made alike in the encryptor
 * and the decryptor would still show. The JSON half declares a few record types through the
 * macros, dumps them to exact text and reads text back, either with Read, which throws, or with
 * TryFromJson, which returns an empty optional. The last tests stay at the text level: UTF-8
 * handling and the wording and position of parse errors.
 */
#include "engine/platform/Crypto.h"
#include "engine/platform/Json.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

using namespace Eng;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Shared by RawCbc and the tests, so both sides work on the same key.
// ParseHexKeyAcceptsExactly32HexDigits spells the same 16 bytes out as hex text.
const Crypto::Key128 kKey = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                             0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

// Plain AES-128-CBC through OpenSSL directly, to check the layout (IV first) and to build inputs
// the encryptor would never produce. `pad` off encrypts whole blocks as they are.
std::vector<uint8_t> RawCbc(bool encrypt, const uint8_t* iv, std::span<const uint8_t> in, bool pad) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // One spare block is enough: padding adds 1 to 16 bytes, so 16 input bytes become at most 32.
    std::vector<uint8_t> out(in.size() + 16);
    int n = 0;
    int tail = 0;
    EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, kKey.data(), iv, encrypt ? 1 : 0);
    // Has to follow the init call, which sets up the cipher the setting applies to. With padding
    // off, the input length must be a multiple of 16 or the final step fails.
    EVP_CIPHER_CTX_set_padding(ctx, pad ? 1 : 0);
    EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size()));
    // The final step writes behind the n bytes already produced. When decrypting with padding on,
    // this is where bad padding is detected.
    const bool ok = EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // Trims the spare room to the bytes really written; a failed final step gives an empty vector.
    out.resize(ok ? static_cast<size_t>(n + tail) : 0);
    return out;
}

TEST(PlatformCrypto, RoundTripsEveryLengthWithIvFirstAndPkcs7Size) {
    // The lengths sit on both sides of the block boundaries, where the amount of padding changes,
    // plus the empty input.
    for (size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> plain(length);
        // 7 is odd, so the values do not repeat within 100 bytes and a swapped or repeated block
        // cannot pass unnoticed.
        for (size_t i = 0; i < length; ++i) plain[i] = static_cast<uint8_t>(i * 7 + 1);
        const auto data = Crypto::AesCbcEncrypt(kKey, plain);
        // IV plus padded body. A full block gains a whole block of padding: length 15 gives 16 +
        // 16 = 32, length 16 gives 16 + 32 = 48.
        EXPECT_EQ(data.size(), 16 + 16 * (length / 16 + 1));
        EXPECT_EQ(Crypto::AesCbcDecrypt(kKey, data), plain);
        // Any standard AES-CBC decoder reads it with the first 16 bytes as IV.
        EXPECT_EQ(RawCbc(false, data.data(), std::span(data).subspan(16), true), plain);
    }
}

TEST(PlatformCrypto, EveryCallUsesAFreshIv) {
    const auto plain = Bytes(R"({"data":{"playerId":""},"deviceId":"x"})");
    const auto a = Crypto::AesCbcEncrypt(kKey, plain);
    const auto b = Crypto::AesCbcEncrypt(kKey, plain);
    EXPECT_NE(std::vector(a.begin(), a.begin() + 16), std::vector(b.begin(), b.begin() + 16));
    // The bodies differ as well because the IV is mixed into the first block and each block feeds
    // the next, so equal plaintexts cannot be recognised by their ciphertext.
    EXPECT_NE(std::vector(a.begin() + 16, a.end()), std::vector(b.begin() + 16, b.end()));
    EXPECT_EQ(Crypto::AesCbcDecrypt(kKey, a), Crypto::AesCbcDecrypt(kKey, b));
}

TEST(PlatformCrypto, DecryptRejectsShortRaggedTamperedAndGarbageInput) {
    const auto plain = Bytes("0123456789abcdef");  // one full block: the last block is all padding
    const auto good = Crypto::AesCbcEncrypt(kKey, plain);
    // 16 bytes of IV, 16 of text and 16 of padding. The tampering below relies on this layout,
    // hence the assert.
    ASSERT_EQ(good.size(), 48u);

    auto tampered = good;
    // Byte 31 is the last one of the first ciphertext block (16 to 31). In CBC, flipping a bit
    // there flips the same bit in the next plaintext block, whose last byte is the padding length;
    // 0x11 is 17, more than a block.
    tampered[31] ^= 0x01;  // turns the final padding byte 0x10 into 0x11: invalid
    const uint8_t iv[16] = {};
    std::vector<uint8_t> badPadding(16, 0);  // IV of zeros + a block whose last byte decrypts to 0
    // Padding is off so that the block goes in exactly as given. After decryption it ends in 0,
    // which is outside the valid padding range of 1 to 16.
    const auto block = RawCbc(true, iv, std::vector<uint8_t>(16, 0), false);
    badPadding.insert(badPadding.end(), block.begin(), block.end());

    // The first rows break the size rules: there must be an IV, at least one block after it, and
    // whole blocks throughout. The others have a valid size and fail on their padding. Key and
    // bytes of the garbage row are fixed, so its outcome is the same on every run.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> rows = {
        {"empty", {}},
        {"15 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 15)},
        {"IV only", std::vector<uint8_t>(good.begin(), good.begin() + 16)},
        {"ragged body", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"extra byte", [&] { auto v = good; v.push_back(0); return v; }()},
        {"tampered padding", tampered},
        {"zero padding byte", badPadding},
        {"garbage", std::vector<uint8_t>(64, 0xAB)},
    };
    for (const auto& [name, data] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Crypto::AesCbcDecrypt(kKey, data), std::nullopt);
    }

    // A wrong key never yields the plaintext (CBC has no integrity check, so garbage may pass).
    Crypto::Key128 other = kKey;
    other[0] ^= 0x80;
    EXPECT_NE(Crypto::AesCbcDecrypt(other, good), std::optional(plain));
}

TEST(PlatformCrypto, ParseHexKeyAcceptsExactly32HexDigits) {
    const auto key = Crypto::ParseHexKey("2b7e151628aed2a6ABF7158809CF4F3C");
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, kKey);
    // Blanks and line ends around the key are ignored, and letter case does not matter. A blank
    // between the digits is refused, as the last row below shows.
    EXPECT_EQ(Crypto::ParseHexKey("  2b7e151628aed2a6abf7158809cf4f3c\n"), kKey);
    // The rows have 31 digits, 33 digits, a 0x prefix and a stray g. Those last two are 32
    // characters long, so a check of the length alone would let them through.
    for (const char* bad : {"", "2b7e151628aed2a6abf7158809cf4f3", "2b7e151628aed2a6abf7158809cf4f3c0",
                            "0x2b7e151628aed2a6abf7158809cf4f", "2b7e151628aed2a6abf7158809cf4f3g",
                            "2b7e1516 28aed2a6abf7158809cf4f3c"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Crypto::ParseHexKey(bad), std::nullopt);
    }
}

TEST(PlatformCrypto, Sha256AndUuid) {
    EXPECT_EQ(Crypto::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Crypto::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::string a = Crypto::NewUuid();
    // An assert, because the lines below index up to position 23.
    ASSERT_EQ(a.size(), 36u);
    for (size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(a[i], '-');
    // The version digit opens the third group: 8 digits, a dash, 4 digits and a dash put it at
    // index 14.
    EXPECT_EQ(a[14], '4');
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef-"), std::string::npos);
    EXPECT_NE(a, Crypto::NewUuid());
}

// --- JSON records ---

enum class Kind : int32_t { Easy = 0, Normal = 1, Hard = 2 };

struct Reward {
    int32_t CategoryId = 0;
    int32_t Quantity = 0;
    friend bool operator==(const Reward&, const Reward&) = default;
};
ENG_JSON_RECORD(Reward, CategoryId, Quantity)

struct Sample {
    // The defaults here are mostly not zero, so a field that kept its default can be told from one
    // that was reset to an empty value.
    std::string id = "none";
    int32_t amount = 7;
    int64_t big = 0;
    bool isClaimed = false;
    float volume = -5.0f;
    Kind kind = Kind::Hard;
    DateTime when;
    std::optional<std::string> extra;
    std::vector<Reward> rewards;
    // Differs from Reward's own zeros on purpose: reading {"Quantity":9} must give {4, 9}, which
    // shows that a nested record is filled in place and not built anew.
    Reward main{4, 1};
    friend bool operator==(const Sample&, const Sample&) = default;
};
// The order of the names here is the order of the members in the written text, which the tests
// compare character by character.
ENG_JSON_RECORD(Sample, id, amount, big, isClaimed, volume, kind, when, extra, rewards, main)

// A record with values that are written after the fields and never read back.
struct Mission {
    int32_t amount = 0;
    int32_t amountPass = 1;
    bool IsCompleted() const { return amount >= amountPass; }
};
// The value is derived from the two fields, so reading it back could only contradict them.
inline void EngJsonWriteExtra(Json& json, const Mission& m) { WriteMember(json, "IsCompleted", m.IsCompleted()); }
ENG_JSON_RECORD(Mission, amount, amountPass)

// Private fields, through the in-class form.
class Sealed {
public:
    Sealed() = default;
    Sealed(int32_t id, std::string name) : _id(id), _name(std::move(name)) {}
    int32_t Id() const { return _id; }
    const std::string& Name() const { return _name; }
    // Sits inside the class to reach the private fields; they may be declared further down because
    // member function bodies see the whole class.
    ENG_JSON_RECORD_INTRUSIVE(Sealed, _id, _name)

private:
    // Not 0, so that an element read from null can be recognised by its default.
    int32_t _id = -1;
    std::string _name = "unnamed";
};

Sample Read(const std::string& text) {
    auto json = ParseJson(text);
    // A plain runtime_error is not caught by the JsonTypeError handler further down, so a typo in
    // a test's JSON cannot pass for the expected type error.
    if (!json) throw std::runtime_error("bad test JSON: " + text);
    return json->get<Sample>();
}

TEST(PlatformJsonRecords, WriteInDeclaredOrderAndReadBack) {
    Sample s;
    s.id = "dé";
    s.amount = -3;
    // Far above 2^53, so a detour through double would lose digits.
    s.big = DateTime::MaxTicks;
    s.isClaimed = true;
    // Must come out as 0.1, not as the longer decimal form of the float widened to double.
    s.volume = 0.1f;
    s.kind = Kind::Normal;
    s.when = DateTime(2025, 1, 1, 10, 0, 0, DateTime::Kind::Utc);
    s.rewards = {{4, 50}, {1, 2}};
    const std::string text = DumpJson(Json(s));
    EXPECT_EQ(text, R"({"id":"dé","amount":-3,"big":3155378975999999999,"isClaimed":true,"volume":0.1,"kind":1,)"
                    R"("when":"2025-01-01T10:00:00.0000000Z","extra":null,"rewards":[{"CategoryId":4,"Quantity":50},)"
                    R"({"CategoryId":1,"Quantity":2}],"main":{"CategoryId":4,"Quantity":1}})");
    EXPECT_EQ(Read(text), s);

    s.extra = "{\"battleId\":5}";
    s.when = DateTime::MaxValue;  // unspecified kind is written as UTC
    const std::string second = DumpJson(Json(s));
    EXPECT_NE(second.find(R"("when":"9999-12-31T23:59:59.9999999Z","extra":"{\"battleId\":5}")"), std::string::npos)
        << second;
    // Equal although s.when has no kind and the value read is UTC: DateTime equality looks at the
    // ticks and not at the kind.
    EXPECT_EQ(Read(second), s);

    EXPECT_EQ(DumpJson(Json(Sealed(3, "x"))), R"({"_id":3,"_name":"x"})");
    // A missing member and a null element both fall back on the defaults of Sealed.
    auto sealed = TryFromJson<std::vector<Sealed>>(*ParseJson(R"([{"_id":8},null])"));
    ASSERT_TRUE(sealed.has_value());
    ASSERT_EQ(sealed->size(), 2u);
    EXPECT_EQ((*sealed)[0].Id(), 8);
    EXPECT_EQ((*sealed)[0].Name(), "unnamed");
    EXPECT_EQ((*sealed)[1].Id(), -1);

    Mission m{1, 1};
    EXPECT_EQ(DumpJson(Json(m)), R"({"amount":1,"amountPass":1,"IsCompleted":true})");
    // The text claims completion with 0 of 3 done. The read must succeed and take just the two
    // real fields.
    Mission back = ParseJson(R"({"amount":0,"amountPass":3,"IsCompleted":true})")->get<Mission>();
    EXPECT_EQ(back.amount, 0);
    EXPECT_EQ(back.amountPass, 3);
}

TEST(PlatformJsonRecords, LenientReadingRules) {
    const Sample defaults;
    EXPECT_EQ(Read("{}"), defaults);
    EXPECT_EQ(Read("null"), defaults) << "a null record keeps its defaults";

    // Unknown members are skipped at both levels, whatever their type, so text with additional
    // members can still be read.
    Sample partial = Read(R"({"unknown":[1,{"x":2}],"amount":3,"IsCompleted":false,"main":{"Quantity":9,"z":0}})");
    EXPECT_EQ(partial.amount, 3);
    EXPECT_EQ(partial.id, "none") << "an absent member keeps the field's default";
    EXPECT_EQ(partial.kind, Kind::Hard);
    EXPECT_EQ(partial.main, (Reward{4, 9}));

    // Null empties an optional or a list and leaves a record at its defaults. For plain numbers
    // and strings it is an error, see the next test.
    Sample nulls = Read(R"({"extra":null,"rewards":null,"main":null})");
    EXPECT_EQ(nulls.extra, std::nullopt);
    EXPECT_TRUE(nulls.rewards.empty());
    EXPECT_EQ(nulls.main, defaults.main);

    EXPECT_EQ(static_cast<int32_t>(Read(R"({"kind":99})").kind), 99) << "undefined enum values survive";
    EXPECT_EQ(Read(R"({"big":-9223372036854775808})").big, INT64_MIN);
    EXPECT_EQ(Read(R"({"volume":-5})").volume, -5.0f);

    const DateTime tenUtc(2025, 1, 1, 10, 0, 0, DateTime::Kind::Utc);
    // Four spellings of one instant: 12:00 at +02:00 is 10:00 UTC. The last has no zone and is
    // taken as UTC here, whereas DateTime::ParseIso8601 alone leaves its kind unspecified.
    for (const char* date : {"2025-01-01T10:00:00.0000000Z", "2025-01-01T10:00:00Z", "2025-01-01T12:00:00+02:00",
                             "2025-01-01T10:00:00"}) {
        SCOPED_TRACE(date);
        DateTime when = Read(std::string(R"({"when":")") + date + "\"}").when;
        EXPECT_EQ(when.ticks, tenUtc.ticks);
        EXPECT_EQ(when.kind, DateTime::Kind::Utc);
    }
}

TEST(PlatformJsonRecords, WrongTypesAreReportedWithTheMemberPath) {
    // Each row pairs a text with the path of the offending value; list indexes count from 0 and an
    // empty path means the root. 4294967296 is 2^32, which would wrap to 0 in 32 bits, and 1e300
    // is beyond the range of float.
    const std::vector<std::pair<const char*, const char*>> rows = {
        {R"({"amount":"x"})", "amount"},
        {R"({"amount":1.5})", "amount"},
        {R"({"amount":4294967296})", "amount"},
        {R"({"amount":null})", "amount"},
        {R"({"id":5})", "id"},
        {R"({"id":null})", "id"},
        {R"({"isClaimed":1})", "isClaimed"},
        {R"({"volume":"loud"})", "volume"},
        {R"({"volume":1e300})", "volume"},
        {R"({"kind":"Hard"})", "kind"},
        {R"({"when":"yesterday"})", "when"},
        {R"({"when":0})", "when"},
        {R"({"extra":7})", "extra"},
        {R"({"rewards":{}})", "rewards"},
        {R"({"rewards":[{"CategoryId":1},{"Quantity":"x"}]})", "rewards[1].Quantity"},
        {R"({"rewards":[7]})", "rewards[0]"},
        {R"({"main":[]})", "main"},
        {R"([])", ""},
        {R"("text")", ""},
    };
    for (const auto& [text, path] : rows) {
        SCOPED_TRACE(text);
        try {
            Read(text);
            ADD_FAILURE() << "no error";
        } catch (const JsonTypeError& e) {
            EXPECT_EQ(e.Path(), path) << e.what();
        }
        std::string error;
        // The same text through the form that does not throw: it must fail as well and fill in the
        // message.
        EXPECT_EQ(TryFromJson<Sample>(*ParseJson(text), &error), std::nullopt);
        EXPECT_FALSE(error.empty());
    }
}

TEST(PlatformJsonText, ParseAndDumpHandleUtf8AndBadText) {
    // The first three bytes are the UTF-8 byte order mark, which is dropped and does not come back
    // in the dump.
    auto withBom = ParseJson("\xEF\xBB\xBF{\"a\":\"\xC3\xA9\"}");
    ASSERT_TRUE(withBom.has_value());
    EXPECT_EQ(DumpJson(*withBom), "{\"a\":\"\xC3\xA9\"}") << "UTF-8 stays as is, no escapes";

    std::string error;
    for (const char* bad : {"", "{", "{\"a\":\"\xFF\"}", "{\"a\":1,}", "nul"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ParseJson(bad, &error), std::nullopt);
    }
    EXPECT_FALSE(error.empty());
    // The replacement is U+FFFD, written as the bytes EF BF BD.
    EXPECT_EQ(DumpJson(Json("\xFF")), "\"\xEF\xBF\xBD\"") << "invalid UTF-8 is replaced, not thrown";
}

TEST(PlatformJsonText, AParseErrorSaysWhereInLinesAndColumnsAndInPlainWords) {
    // Lines and columns count from 1. In the first row the x follows two blanks, "b", a colon and
    // a blank, so it is in column 8; input that ends too early is reported one column past its
    // last character, 7 for six characters.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": x\n}", "line 3, column 8: invalid literal"},
        {"{\"a\":1", "line 1, column 7: unexpected end of input; expected '}'"},
        {"", "line 1, column 1: unexpected end of input"},
        {"[1,2]]", "line 1, column 6: unexpected ']'"},
        {"\xEF\xBB\xBF[1,]", "line 1, column 4: unexpected ']'"},               // the BOM takes no column
        {"[\"\xC3\xA9\xC3\xA9\", x]", "line 1, column 8: invalid literal; last read: '\"??\", x'"},  // characters, not bytes
        {"{\"a\": \"\xFF\"}", "line 1, column 8: invalid string: ill-formed UTF-8 byte; last read: '\"?'"},
        {"{\n\"a\":\n\"abc\ndef\"}", "line 3, column 5: invalid string: control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(ParseJson(c.text, &error), std::nullopt);
        // Compares the beginning, so a row may leave out the details that follow.
        EXPECT_TRUE(error.starts_with(c.error)) << error;
        // The JSON library's own exception tag must not leak into the message shown to people.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
}

} // namespace
