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
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                mSingle[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
                mMean[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints time(ours) / time(peer): below 1 means ours is faster.
    void PrintRatio(const char* ours, const char* peer, const char* goal) const {
        const double a = Time(ours), b = Time(peer);
        if (a > 0 && b > 0) std::printf("ratio %s / %s = %.2f (%s)\n", ours, peer, a / b, goal);
    }

    double Time(const std::string& name) const {
        auto mean = mMean.find(name);
        if (mean != mMean.end()) return mean->second;
        auto single = mSingle.find(name);
        return single != mSingle.end() ? single->second : 0.0;
    }

private:
    std::map<std::string, double> mSingle, mMean;
};
