// Throughput of the string helpers beside the standard library doing the
// same work: StringPrintf vs snprintf into a std::string, SplitString vs a
// find/substr loop, StringToFloat vs std::from_chars. Prints each ratio.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchRatioReporter.h"
#include "foundation/Conversions.h"
#include "foundation/Strings.h"

namespace {

// Eight texts mixing signs, fractions and an exponent, so StringToFloat and from_chars parse the
// same varied inputs in the same order.
const char* const kFloats[] = {"0.5", "-12.25",   "3.14159", "1e-3",
                               "250", "65535.75", "-0.0001", "42.42"};
// Element count taken from the array's size; the index `i % kFloatCount` then cycles through 0..7.
constexpr size_t kFloatCount = sizeof kFloats / sizeof kFloats[0];

// Twelve fields, eleven commas and no empty fields, so both splitters produce the same twelve
// tokens.
const std::string kCsv = "alpha,beta,gamma,delta,epsilon,zeta,eta,theta,iota,kappa,lambda,mu";

void BM_StringPrintf(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        // The counter changes every iteration so the number and fraction differ each time, e.g. i
        // = 7 formats "images/frame_007.png 3.50".
        std::string s = Engine::StringPrintf("images/%s_%03d.png %.2f", "frame", i, 0.5 * i);
        ++i;
        benchmark::DoNotOptimize(s);
    }
}

void BM_Snprintf(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        char buffer[2049];
        int n =
            std::snprintf(buffer, sizeof buffer, "images/%s_%03d.png %.2f", "frame", i, 0.5 * i);
        ++i;
        // With this format the text stays far below the buffer size, so snprintf's return is the
        // length actually written.
        std::string s(buffer, n);
        benchmark::DoNotOptimize(s);
    }
}

void BM_SplitString(benchmark::State& state) {
    // Declared outside the timed loop so its capacity is reused across iterations, matching the
    // find/substr version.
    std::vector<std::string> tokens;
    for (auto _ : state) {
        Engine::SplitString(kCsv, tokens, ",", false);
        benchmark::DoNotOptimize(tokens.data());
    }
}

void BM_FindSplit(benchmark::State& state) {
    std::vector<std::string> tokens;
    for (auto _ : state) {
        // Cleared each iteration but keeps its capacity, so only the token strings are rebuilt.
        tokens.clear();
        size_t start = 0;
        // Each comma ends a token and start moves just past it: for "alpha,beta" the first comma
        // is at 5, giving substr(0, 5) = "alpha" and start = 6.
        for (size_t pos; (pos = kCsv.find(',', start)) != std::string::npos; start = pos + 1)
            tokens.push_back(kCsv.substr(start, pos - start));
        // The text after the last comma ("mu") is never pushed by the loop, so it is added here.
        tokens.push_back(kCsv.substr(start));
        benchmark::DoNotOptimize(tokens.data());
    }
}

void BM_StringToFloat(benchmark::State& state) {
    // Copied into std::strings once, outside the timed loop, because StringToFloat takes a
    // std::string.
    std::vector<std::string> texts(kFloats, kFloats + kFloatCount);
    size_t i = 0;
    for (auto _ : state) {
        float value;
        Engine::StringToFloat(texts[i++ % kFloatCount], value, 0.0f);
        benchmark::DoNotOptimize(value);
    }
}

void BM_FromChars(benchmark::State& state) {
    std::vector<std::string> texts(kFloats, kFloats + kFloatCount);
    size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ % kFloatCount];
        float value = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
    }
}

BENCHMARK(BM_StringPrintf);
BENCHMARK(BM_Snprintf);
BENCHMARK(BM_SplitString);
BENCHMARK(BM_FindSplit);
BENCHMARK(BM_StringToFloat);
BENCHMARK(BM_FromChars);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Fails on any flag the benchmark library did not consume.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    // The reporter collects results while the benchmarks run, so the ratios can only be printed
    // after this call.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_StringPrintf", "BM_Snprintf", "for reference");
    reporter.PrintRatio("BM_SplitString", "BM_FindSplit", "for reference");
    reporter.PrintRatio("BM_StringToFloat", "BM_FromChars", "for reference");
    benchmark::Shutdown();
    return 0;
}
