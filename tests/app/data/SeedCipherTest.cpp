/*
 * Checks a SEED block cipher and its Base64 form against fixed vectors, the openssl command and
 * hand-counted cases of padding, foreign characters and key choice. Values go out through
 * encryptToBase64 and come back through the decrypted helper with their padding still on, so they
 * are compared with the padded value. The OpenSSL comparison skips itself when the command cannot
 * reproduce a known block. The key test must reload the settings before it builds a cipher that
 * reads them.
 */
#include "app/data/TSeedCipher.h"
#include "host/Settings.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>

using qevtest::TempProgramFolder;

namespace {

std::string fromHex(const char* hex) {
  std::string out;
  // Two digits make one byte, so "5EBA" gives 0x5E and 0xBA; a single digit left at the end is
  // dropped.
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) out += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
  return out;
}

std::string toHex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The value padded as the booking requests pad it: to whole 16-byte blocks,
// zero bytes and then the count of padding bytes; whole blocks unchanged.
std::string padded(const std::string& value) {
  std::string p = value;
  // The outer remainder turns a fill of 16 into 0: 13 bytes need 3, while 16 bytes, or none, need
  // nothing.
  const size_t fill = (16 - value.size() % 16) % 16;
  if (fill) {
    p.append(fill - 1, '\0');
    p += static_cast<char>(fill);
  }
  return p;
}

// OpenSSL's SEED in ECB mode without padding, its output as one Base64 line;
// false when the command fails.
bool opensslSeed(const std::string& key, const std::string& data, std::string& base64) {
  char path[] = "/tmp/qev-seed-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  const bool written = write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
  close(fd);
  base64.clear();
  bool ok = false;
  if (written) {
    // The data arrives in whole blocks, hence -nopad. SEED lives in the legacy provider, and
    // naming one provider stops the default from loading by itself, so both are named. With -A the
    // Base64 has no line breaks and can be compared as it is.
    const std::string command = "openssl enc -seed-ecb -nopad -provider legacy -provider default -K " +
                                toHex(key) + " -a -A -in " + path + " 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[512];
      size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) base64.append(buffer, n);
      ok = pclose(pipe) == 0;
    }
  }
  unlink(path);
  return ok;
}

std::string decrypted(TSeedCipher& cipher, const std::string& text) {
  const char* plain = cipher.decryptFromBase64(text.c_str());
  // The length comes from the cipher because the padding holds zero bytes, at which a plain C
  // string would end.
  return plain ? std::string(plain, cipher.decryptedLength()) : "(null)";
}

}  // namespace

// The test vectors of the cipher's definition.
TEST(SeedCipher, ReferenceVectors) {
  const struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } vectors[] = {
      {"00000000000000000000000000000000", "000102030405060708090A0B0C0D0E0F", "5EBAC6E0054E166819AFF1CC6D346CDB"},
      {"000102030405060708090A0B0C0D0E0F", "00000000000000000000000000000000", "C11F22F20140505084483597E4370F43"},
      {"4706480851E61BE85D74BFB3FD956185", "83A2F8A288641FB9A4E9A5CC2F131C7D", "EE54D13EBCAE706D226BC3142CD40D4A"},
      {"28DBC3BC49FFD87DCFA509B11D422BE7", "B41E6BE2EBA84A148E2EED84593C5EC7", "9B9B7BFCD1813CB95D0B3618F40F5122"},
  };
  for (const auto& v : vectors) {
    const std::string key = fromHex(v.key);
    TSeedCipher cipher(key.data(), key.size());
    std::string block = fromHex(v.plain);
    cipher.encryptBlock(reinterpret_cast<uint8_t*>(block.data()));
    EXPECT_EQ(toHex(block), v.cipher) << v.key;
    cipher.decryptBlock(reinterpret_cast<uint8_t*>(block.data()));
    EXPECT_EQ(toHex(block), v.plain) << v.key;
  }
}

// Random keys and values of every length from 0 to 40, padded, against
// OpenSSL's SEED; deciphering gives the padded value back.
TEST(SeedCipher, MatchesOpenSsl) {
  std::string probe;
  // The probe is the first reference vector, its cipher text 5EBAC6... written in Base64 as
  // XrrG... Comparing the text as well as the exit status makes a command with other output skip
  // the test instead of failing it.
  if (!opensslSeed(std::string(16, '\0'), fromHex("000102030405060708090A0B0C0D0E0F"), probe) ||
      probe != "XrrG4AVOFmgZr/HMbTRs2w==")
    GTEST_SKIP() << "openssl with SEED (legacy provider) is not available";

  std::mt19937 random(4269);
  // Value bytes start at 1 since encryptToBase64 takes a C string, which a zero byte would cut
  // short; the key goes in with its length and may hold zeros.
  std::uniform_int_distribution<int> byte(0, 255), valueByte(1, 255);
  for (int length = 0; length <= 40; ++length) {
    for (int round = 0; round < 2; ++round) {
      std::string key(16, '\0'), value(length, '\0');
      for (auto& c : key) c = static_cast<char>(byte(random));
      for (auto& c : value) c = static_cast<char>(valueByte(random));

      std::string expected;
      ASSERT_TRUE(opensslSeed(key, padded(value), expected));
      TSeedCipher cipher(key.data(), key.size());
      const char* text = cipher.encryptToBase64(value.c_str());
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(std::string(text), expected) << "length " << length;

      EXPECT_EQ(decrypted(cipher, text), padded(value)) << "length " << length;
    }
  }
}

TEST(SeedCipher, PaddingAndTextLengths) {
  TSeedCipher cipher;
  const struct {
    const char* value;
    // Base64 turns each started group of 3 bytes into 4 characters: one block of 16 gives 24, and
    // 17 characters, padded to 32 bytes, give 44.
    size_t base64Length;
  } cases[] = {{"", 0}, {"9001011234568", 24}, {"0123456789abcdef", 24}, {"0123456789abcdefg", 44}};
  for (const auto& c : cases) {
    const std::string text = cipher.encryptToBase64(c.value);
    EXPECT_EQ(text.size(), c.base64Length) << c.value;
  }
  // A resident number: two zero bytes and the byte 3 fill its one block.
  const std::string text = cipher.encryptToBase64("9001011234568");
  EXPECT_EQ(text.substr(22), "==");
  EXPECT_EQ(decrypted(cipher, text), std::string("9001011234568") + std::string(2, '\0') + '\3');

  EXPECT_EQ(cipher.encryptToBase64(nullptr), nullptr);
  EXPECT_EQ(cipher.decryptFromBase64(nullptr), nullptr);
}

TEST(SeedCipher, DecryptionLeavesThePaddingAndSkipsForeignCharacters) {
  TSeedCipher cipher;
  std::string text = cipher.encryptToBase64("01012345678");
  const std::string expected = std::string("01012345678") + std::string(4, '\0') + '\5';
  EXPECT_EQ(decrypted(cipher, text), expected);

  // Line breaks, blanks and bytes of 0x80 and above are not Base64 and are
  // skipped wherever they stand.
  text.insert(20, "\r\n");
  // Inserting from the back forwards keeps 20 and 8 positions in the original text.
  text.insert(8, " \xB0\xA1\xFF");
  text.insert(0, "\x80");
  EXPECT_EQ(decrypted(cipher, text), expected);

  // Fewer than 16 bytes come back as decoded, undeciphered.
  EXPECT_EQ(decrypted(cipher, "Zm9v\nYmFy"), "foobar");
  EXPECT_EQ(decrypted(cipher, "Zm9vYmFy\xC0"), "foobar");
  // The helper would show a null pointer as "(null)", so this also pins a non-null result of
  // length zero.
  EXPECT_EQ(decrypted(cipher, ""), "");
}

TEST(SeedCipher, Base64ReferenceVectors) {
  const struct {
    const char* plain;
    const char* encoded;
  } vectors[] = {{"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& v : vectors) {
    EXPECT_EQ(TSeedCipher::toBase64(v.plain, std::strlen(v.plain)), v.encoded);
    EXPECT_EQ(TSeedCipher::fromBase64(v.encoded), v.plain);
  }
  // The first three bytes split into the six-bit values 62, 62, 63, 63 and the others into 0, 1,
  // 2, 3. The length is given because the fourth byte is zero.
  const std::string all = TSeedCipher::toBase64("\xFB\xEF\xFF\x00\x10\x83", 6);
  EXPECT_EQ(all, "++//ABCD");
  EXPECT_EQ(TSeedCipher::fromBase64(all.c_str()), std::string("\xFB\xEF\xFF\x00\x10\x83", 6));
}

TEST(SeedCipher, KeyComesFromTheSettingWithTheBuiltInDefault) {
  TempProgramFolder home;
  host::reloadSettings();
  const std::string value = "9001011234568";
  const std::string builtIn = TSeedCipher(TSeedCipher::kDefaultKey).encryptToBase64(value.c_str());
  EXPECT_EQ(TSeedCipher().encryptToBase64(value.c_str()), builtIn);

  home.write("settings.ini", "seed_key = 0123456789ABCDEF\n");
  host::reloadSettings();
  const std::string configured = TSeedCipher().encryptToBase64(value.c_str());
  EXPECT_EQ(configured, TSeedCipher("0123456789ABCDEF").encryptToBase64(value.c_str()));
  // If both keys gave the same text, the check above would pass even with the setting ignored.
  EXPECT_NE(configured, builtIn);

  // Only the first 16 bytes count; a shorter key is filled with zero bytes.
  EXPECT_EQ(TSeedCipher("0123456789ABCDEFtail").encryptToBase64(value.c_str()), configured);
  // Five characters and 11 zero bytes make 16. One side is made a std::string because two char
  // pointers would be compared by address.
  EXPECT_EQ(std::string(TSeedCipher("short").encryptToBase64(value.c_str())),
            TSeedCipher(std::string("short").append(11, '\0').data(), 16).encryptToBase64(value.c_str()));
  EXPECT_EQ(std::string(TSeedCipher("", 0).encryptToBase64(value.c_str())),
            TSeedCipher(std::string(16, '\0').data(), 16).encryptToBase64(value.c_str()));
  host::reloadSettings();
}
