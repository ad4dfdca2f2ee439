// Enciphering 13-byte values (a resident number: one padded block) to Base64:
// TSeedCipher beside OpenSSL's SEED in ECB mode through EVP with the legacy
// provider, doing the same work per value (padding, one block, Base64), each
// with a cipher keyed once. Figures: both rates and their ratio
// (TSeedCipher / OpenSSL).
#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/data/TSeedCipher.h"

namespace {

constexpr int kRounds = 7;
constexpr int kPerRound = 200000;
const unsigned char kKey[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

// Thirteen digits that change with i, so that no two values are the same.
void makeValue(char value[14], int i) {
  std::snprintf(value, 14, "%06d%07d", i % 1000000, (i * 7919) % 10000000);
}

double oursRate(size_t& sink) {
  TSeedCipher cipher(reinterpret_cast<const char*>(kKey), sizeof kKey);
  char value[14];
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPerRound; ++i) {
    makeValue(value, i);
    const char* text = cipher.encryptToBase64(value);
    sink += static_cast<unsigned char>(text[3]);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return kPerRound / s;
}

double opensslRate(EVP_CIPHER_CTX* ctx, size_t& sink, bool& ok) {
  char value[14];
  unsigned char block[16], out[32];
  char text[32];
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPerRound; ++i) {
    makeValue(value, i);
    const size_t length = std::strlen(value);
    std::memcpy(block, value, length);
    std::memset(block + length, 0, 16 - length);
    block[15] = static_cast<unsigned char>(16 - length);
    int n = 0, m = 0;
    ok = ok && EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, nullptr) == 1 &&
         EVP_EncryptUpdate(ctx, out, &n, block, 16) == 1 && EVP_EncryptFinal_ex(ctx, out + n, &m) == 1;
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text), out, n + m);
    sink += static_cast<unsigned char>(text[3]);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return kPerRound / s;
}

void BM_SeedEncryptVsOpenSsl(benchmark::State& state) {
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  OSSL_PROVIDER* base = OSSL_PROVIDER_load(nullptr, "default");
  EVP_CIPHER* seed = legacy ? EVP_CIPHER_fetch(nullptr, "SEED-ECB", nullptr) : nullptr;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!seed || !ctx || EVP_EncryptInit_ex(ctx, seed, nullptr, kKey, nullptr) != 1) {
    state.SkipWithError("OpenSSL's SEED (legacy provider) is not available");
  } else {
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    size_t sink = 0;
    bool ok = true;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
      // Alternate rounds and keep each side's best, so that a noisy moment
      // does not count against one side only.
      for (int r = 0; r < kRounds; ++r) {
        const double a = oursRate(sink);
        const double b = opensslRate(ctx, sink, ok);
        if (a > ours) ours = a;
        if (b > theirs) theirs = b;
      }
    }
    benchmark::DoNotOptimize(sink);
    if (!ok) {
      state.SkipWithError("OpenSSL's SEED failed");
    } else {
      state.counters["ours_per_s"] = ours;
      state.counters["openssl_per_s"] = theirs;
      state.counters["ratio"] = ours / theirs;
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
