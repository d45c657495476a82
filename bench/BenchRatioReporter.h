#pragma once
// A console reporter that also keeps each benchmark's time per iteration, so
// that a benchmark program can print its ratio against its peer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                mSingle[run.run_name.str()] = run.GetAdjustedRealTime();
                for (const auto& counter : run.counters)
                    mCounters[run.run_name.str()][counter.first] = counter.second.value;
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
                mMean[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints time(ours) / time(peer): below 1 means ours is faster.
    void PrintRatio(const char* ours, const char* peer, const char* goal) const {
        const double a = Time(ours), b = Time(peer);
        if (a > 0 && b > 0) std::printf("ratio %s / %s = %.2f (%s)\n", ours, peer, a / b, goal);
    }

    // Prints the medians and the ratio an alternating race (AlternatingRace.h)
    // left in its counters. `name` is the benchmark's, without the arguments
    // and options the framework appends after a "/".
    void PrintRace(const std::string& name, const char* ours, const char* peer,
                   const char* goal) const {
        auto found = mCounters.lower_bound(name);
        if (found == mCounters.end() || found->first.compare(0, name.size(), name) != 0 ||
            (found->first.size() > name.size() && found->first[name.size()] != '/') ||
            !found->second.count("ratio"))
            return;
        const std::map<std::string, double>& c = found->second;
        std::printf("ratio %s / %s = %.2f (medians %.3f ms / %.3f ms; %s)\n", ours, peer,
                    c.at("ratio"), c.at("ours_ms"), c.at("peer_ms"), goal);
        if (c.count("ratio_median") && c.count("rounds"))
            std::printf("  %s / %s round by round: min %.2f, median %.2f, max %.2f (%.0f rounds)\n",
                        ours, peer, c.at("ratio_min"), c.at("ratio_median"), c.at("ratio_max"),
                        c.at("rounds"));
        if (c.count("ours_min_ms") && c.count("peer_min_ms"))
            std::printf("  %s min / median / max %.3f / %.3f / %.3f ms; %s %.3f / %.3f / %.3f ms\n",
                        ours, c.at("ours_min_ms"), c.at("ours_ms"), c.at("ours_max_ms"), peer,
                        c.at("peer_min_ms"), c.at("peer_ms"), c.at("peer_max_ms"));
    }

    double Counter(const std::string& name, const std::string& counter) const {
        auto found = mCounters.find(name);
        if (found == mCounters.end()) return 0.0;
        auto value = found->second.find(counter);
        return value != found->second.end() ? value->second : 0.0;
    }

    double Time(const std::string& name) const {
        auto mean = mMean.find(name);
        if (mean != mMean.end()) return mean->second;
        auto single = mSingle.find(name);
        return single != mSingle.end() ? single->second : 0.0;
    }

private:
    std::map<std::string, double> mSingle, mMean;
    std::map<std::string, std::map<std::string, double>> mCounters;
};
