#pragma once
// Runs ours and a peer on the same work alternately, one round of each per
// iteration (which goes first swaps every iteration), so that both meet the
// same machine load and cache state. Each round is timed on its own; the
// medians and their ratio are reported as counters:
//   ours_ms, peer_ms    median round time in milliseconds
//   ratio               ours_ms / peer_ms (below 1: ours is faster)
//   ratio_min, ratio_median, ratio_max
//                       of ours / peer taken pair by pair of rounds
//   rounds              rounds run by each side
//   ours_min_ms, ours_max_ms, peer_min_ms, peer_max_ms
//                       the fastest and slowest round of each
// The iteration time given to the framework is the pair's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace AlternatingRace {

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + long(middle), values.end());
    double median = values[middle];
    if (values.size() % 2 == 0)
        median = (median + *std::max_element(values.begin(), values.begin() + long(middle))) / 2;
    return median;
}

// `ours` and `peer` return false on failure, which ends the benchmark with
// an error. Register the benchmark with UseManualTime().
template <class Ours, class Peer>
void Run(benchmark::State& state, Ours&& ours, Peer&& peer) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> oursTimes, peerTimes, ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        double times[2];
        for (int turn = 0; turn < 2; ++turn) {
            const bool isOurs = (turn == 0) == oursFirst;
            const Clock::time_point start = Clock::now();
            const bool ok = isOurs ? ours() : peer();
            times[isOurs ? 0 : 1] =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (!ok) {
                state.SkipWithError(isOurs ? "ours failed" : "peer failed");
                return;
            }
        }
        oursFirst = !oursFirst;
        oursTimes.push_back(times[0]);
        peerTimes.push_back(times[1]);
        if (times[1] > 0) ratios.push_back(times[0] / times[1]);
        state.SetIterationTime((times[0] + times[1]) / 1000.0);
    }
    const double a = Median(oursTimes), b = Median(peerTimes);
    state.counters["ours_ms"] = a;
    state.counters["peer_ms"] = b;
    if (!oursTimes.empty()) {
        const auto ours = std::minmax_element(oursTimes.begin(), oursTimes.end());
        const auto peers = std::minmax_element(peerTimes.begin(), peerTimes.end());
        state.counters["ours_min_ms"] = *ours.first;
        state.counters["ours_max_ms"] = *ours.second;
        state.counters["peer_min_ms"] = *peers.first;
        state.counters["peer_max_ms"] = *peers.second;
    }
    if (b > 0) state.counters["ratio"] = a / b;
    if (!ratios.empty()) {
        state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
        state.counters["ratio_median"] = Median(ratios);
        state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    }
    state.counters["rounds"] = static_cast<double>(oursTimes.size());
}

}  // namespace AlternatingRace
