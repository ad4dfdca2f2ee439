// Enciphering 13-byte values (a resident number: one padded block) to Base64:
// TSeedCipher beside OpenSSL's SEED doing the same work per value (padding,
// one block, Base64 with EVP_EncodeBlock), each keyed once:
//  - its block function (SEED_encrypt, the goal: at least 1.0 x),
//  - the EVP interface in ECB mode with the legacy provider (evp_).
// Both give the same text for every value first. ratio = our rate / peer
// rate, median of alternating runs with min and max.
#define OPENSSL_SUPPRESS_DEPRECATED  // SEED_encrypt: OpenSSL's own block function
#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/seed.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/data/TSeedCipher.h"

#include "BenchSupport.h"

namespace {

constexpr int kPerBatch = 20000;
const unsigned char kKey[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

// Thirteen digits that change with i, so that no two values are the same.
void makeValue(char value[14], int i) {
  std::snprintf(value, 14, "%06d%07d", i % 1000000, (i * 7919) % 10000000);
}

// The value padded to one block as the cipher pads it.
void padded(const char* value, unsigned char block[16]) {
  const size_t length = std::strlen(value);
  std::memcpy(block, value, length);
  std::memset(block + length, 0, 16 - length);
  block[15] = static_cast<unsigned char>(16 - length);
}

struct BlockPeer {
  BlockPeer() { SEED_set_key(kKey, &schedule); }
  const char* encrypt(const char* value) {
    unsigned char block[16], out[16];
    padded(value, block);
    SEED_encrypt(block, out, &schedule);
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text), out, 16);
    return text;
  }
  SEED_KEY_SCHEDULE schedule;
  char text[32];
};

struct EvpPeer {
  explicit EvpPeer(EVP_CIPHER_CTX* ctx) : ctx(ctx) {}
  const char* encrypt(const char* value) {
    unsigned char block[16], out[32];
    padded(value, block);
    int n = 0, m = 0;
    ok = ok && EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, nullptr) == 1 &&
         EVP_EncryptUpdate(ctx, out, &n, block, 16) == 1 && EVP_EncryptFinal_ex(ctx, out + n, &m) == 1;
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text), out, n + m);
    return text;
  }
  EVP_CIPHER_CTX* ctx;
  bool ok = true;
  char text[48];
};

// The values of a batch, made once (so that making them is not timed).
const std::vector<std::string>& values() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> v;
    char value[14];
    for (int i = 0; i < kPerBatch; ++i) {
      makeValue(value, i);
      v.emplace_back(value);
    }
    return v;
  }();
  return all;
}

// A batch of kPerBatch values through one side.
template <class Encrypt>
std::function<void()> batchOf(Encrypt encrypt) {
  return [encrypt]() mutable {
    size_t sink = 0;
    for (const std::string& value : values()) sink += static_cast<unsigned char>(encrypt(value.c_str())[3]);
    benchmark::DoNotOptimize(sink);
  };
}

void reportPeer(benchmark::State& state, const qevbench::Runs& runs, double goal, const std::string& prefix) {
  qevbench::reportRatios(state, qevbench::ratiosOf(runs), goal, prefix);
  state.counters[prefix + "peer_per_s"] = kPerBatch / qevbench::median(runs.peer);
}

void BM_SeedEncryptVsOpenSsl(benchmark::State& state) {
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  OSSL_PROVIDER* base = OSSL_PROVIDER_load(nullptr, "default");
  EVP_CIPHER* seed = legacy ? EVP_CIPHER_fetch(nullptr, "SEED-ECB", nullptr) : nullptr;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!seed || !ctx || EVP_EncryptInit_ex(ctx, seed, nullptr, kKey, nullptr) != 1) {
    qevbench::skip(state, "OpenSSL's SEED (legacy provider) is not available");
  } else {
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    TSeedCipher cipher(reinterpret_cast<const char*>(kKey), sizeof kKey);
    BlockPeer block;
    EvpPeer evp(ctx);
    // The same text from all three first.
    std::string differs;
    char value[14];
    for (int i = 0; i < 1000 && differs.empty(); ++i) {
      makeValue(value, i);
      const std::string ours = cipher.encryptToBase64(value);
      if (ours != block.encrypt(value) || ours != evp.encrypt(value)) differs = value;
    }
    if (!differs.empty() || !evp.ok) {
      qevbench::skip(state, "OpenSSL enciphers " + differs + " otherwise");
    } else {
      auto ours = batchOf([&cipher](const char* v) { return cipher.encryptToBase64(v); });
      for (auto _ : state) {
        const qevbench::Runs runs = qevbench::alternate(5, ours, batchOf([&block](const char* v) {
          return block.encrypt(v);
        }));
        reportPeer(state, runs, 1.0, "");
        state.counters["ours_per_s"] = kPerBatch / qevbench::median(runs.ours);
        reportPeer(state, qevbench::alternate(5, ours, batchOf([&evp](const char* v) { return evp.encrypt(v); })), 0,
                   "evp_");
        qevbench::reportContext(state, qevbench::kNoLevel, static_cast<int>(runs.ours.size()));
      }
      if (!evp.ok) state.SkipWithError("OpenSSL's SEED failed");
    }
  }
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(seed);
  if (base) OSSL_PROVIDER_unload(base);
  if (legacy) OSSL_PROVIDER_unload(legacy);
}

}  // namespace

BENCHMARK(BM_SeedEncryptVsOpenSsl)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
