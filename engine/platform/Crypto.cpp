/*
 * Wraps OpenSSL's EVP and random functions for AES-128-CBC, SHA-256, random bytes and UUIDs, with
 * hex helpers for text in and out. Encryption puts its random IV at the front of the output and
 * decryption reads it back from there, so the two must agree on that layout. No state is kept
 * between calls: each cipher call makes its own context, which a smart pointer frees on every way
 * out. OpenSSL reports success as 1, so results are compared with 1 and not just tested for
 * nonzero.
 */
#include "engine/platform/Crypto.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace Eng::Crypto {

namespace {

constexpr size_t kBlock = 16;

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// Gives 0 to 15 for a hex digit and -1 for any other character, so callers must test for a
// negative value before shifting or combining it.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The high four bits come first: 0x4F becomes "4f".
std::string ToHex(std::span<const uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0xF]);
    }
    return text;
}

} // namespace

std::vector<uint8_t> AesCbcEncrypt(std::span<const uint8_t, 16> key, std::span<const uint8_t> plain) {
    // Padding adds 1 to 16 bytes, so a whole extra block is needed when the input already ends on
    // a block edge: 16 bytes of input take 16 + 32 = 48, and so do 20.
    std::vector<uint8_t> out(kBlock + (plain.size() / kBlock + 1) * kBlock);
    if (RAND_bytes(out.data(), static_cast<int>(kBlock)) != 1)
        throw std::runtime_error("AES encryption: no random IV available");
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int tail = 0;
    // The order matters: the context is tested before it is used, and the size before it is cast
    // to the int that OpenSSL takes. For 20 input bytes the update step writes 16 and the final
    // step the last padded 16; the closing test checks that the buffer is filled exactly.
    if (!ctx || plain.size() > static_cast<size_t>(INT32_MAX - 2 * kBlock) ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), out.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data() + kBlock, &written, plain.data(),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + kBlock + written, &tail) != 1 ||
        kBlock + static_cast<size_t>(written + tail) != out.size())
        throw std::runtime_error("AES encryption failed");
    return out;
}

std::optional<std::vector<uint8_t>> AesCbcDecrypt(std::span<const uint8_t, 16> key, std::span<const uint8_t> data) {
    // Even an empty plaintext encrypts to the IV plus one block of padding, hence the minimum of
    // 32 bytes.
    if (data.size() < 2 * kBlock || data.size() % kBlock != 0 ||
        data.size() > static_cast<size_t>(INT32_MAX))
        return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    const auto body = data.subspan(kBlock);
    // The spare block is there because OpenSSL may ask for up to one block more than the input
    // length while decrypting.
    std::vector<uint8_t> plain(body.size() + kBlock);
    int written = 0;
    int tail = 0;
    // The padding is checked in the final step, so what the update step wrote is not handed out
    // until that has passed.
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), data.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), plain.data(), &written, body.data(), static_cast<int>(body.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), plain.data() + written, &tail) != 1)
        return std::nullopt;
    plain.resize(static_cast<size_t>(written + tail));
    return plain;
}

std::optional<Key128> ParseHexKey(std::string_view hex) {
    while (!hex.empty() && (hex.front() == ' ' || hex.front() == '\t' || hex.front() == '\n' || hex.front() == '\r'))
        hex.remove_prefix(1);
    while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t' || hex.back() == '\n' || hex.back() == '\r'))
        hex.remove_suffix(1);
    // The length is checked after trimming, which keeps both indexes in the loop in range. A space
    // between the digits is not trimmed and fails in HexValue.
    if (hex.size() != 32) return std::nullopt;
    Key128 key{};
    for (size_t i = 0; i < key.size(); ++i) {
        int high = HexValue(hex[2 * i]);
        int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        key[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return key;
}

std::string Sha256Hex(std::span<const uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    // SHA-256 sets length to 32, so 64 characters come out although the buffer has room for larger
    // digests.
    return ToHex({digest, length});
}

std::string Sha256Hex(std::string_view text) {
    return Sha256Hex(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool RandomBytes(std::span<uint8_t> out) {
    // An empty request succeeds without asking OpenSSL.
    if (out.empty()) return true;
    if (out.size() > static_cast<size_t>(INT32_MAX)) return false;
    return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

std::string NewUuid() {
    std::array<uint8_t, 16> b{};
    if (!RandomBytes(b)) throw std::runtime_error("UUID: no random bytes available");
    // The masks keep the random low bits and force the top ones: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF in byte 8.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string hex = ToHex(b);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

} // namespace Eng::Crypto
