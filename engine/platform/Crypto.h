#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Eng::Crypto {

using Key128 = std::array<uint8_t, 16>;

// IV (16 fresh random bytes) followed by the AES-128-CBC ciphertext of `plain` with PKCS#7
// padding: 16 + 16 * (plain.size() / 16 + 1) bytes. Throws std::runtime_error when no random
// IV can be had or the cipher fails (never returns a partial result).
std::vector<uint8_t> AesCbcEncrypt(std::span<const uint8_t, 16> key, std::span<const uint8_t> plain);

// The reverse of AesCbcEncrypt. nullopt for anything that is not IV + whole blocks with valid
// padding under this key (too short, ragged length, bad padding, ...). Never throws.
std::optional<std::vector<uint8_t>> AesCbcDecrypt(std::span<const uint8_t, 16> key, std::span<const uint8_t> data);

// A key from exactly 32 hex digits (either case, surrounding spaces allowed); nullopt otherwise.
std::optional<Key128> ParseHexKey(std::string_view hex);

// Lower-case hex of the SHA-256 digest.
std::string Sha256Hex(std::span<const uint8_t> bytes);
std::string Sha256Hex(std::string_view text);

// Fills `out` from the system's secure random source; false when it failed.
bool RandomBytes(std::span<uint8_t> out);

// A random (version 4) UUID as 36 lower-case characters, 8-4-4-4-12. Throws std::runtime_error
// when no random bytes can be had.
std::string NewUuid();

} // namespace Eng::Crypto
