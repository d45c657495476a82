#pragma once
// The display reporter every benchmark program runs with: the library's own
// for the output flags (--benchmark_format=console|json|csv, colour, tabular
// counters), wrapped to keep each benchmark's time per iteration and its
// counters, so that the program can print its ratio against its peer. A
// program's own lines go to BenchOut(): stdout beside the console table,
// stderr when stdout carries JSON or CSV, so that stdout stays in the chosen
// format. --benchmark_out writes its file through the library as usual.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The library's display reporter for the flags, made once after
// benchmark::Initialize; never deleted, as the library may share it.
inline benchmark::BenchmarkReporter& BenchDisplay() {
    static benchmark::BenchmarkReporter* const display = benchmark::CreateDefaultDisplayReporter();
    return *display;
}

// Where a program's own lines go; call after benchmark::Initialize.
inline std::FILE* BenchOut() {
    static std::FILE* const out =
        dynamic_cast<benchmark::ConsoleReporter*>(&BenchDisplay()) != nullptr ? stdout : stderr;
    return out;
}

// For a program with options of its own: hands the arguments it did not
// take (program name first) to the library, which reads its flags from
// them; false, after a usage line, when any is left that nobody knows.
inline bool BenchInitialize(std::vector<char*>& rest, const char* usage) {
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (!benchmark::ReportUnrecognizedArguments(count, rest.data())) return true;
    std::fprintf(stderr, "usage: %s %s [benchmark options]\n", rest[0], usage);
    return false;
}

__attribute__((format(printf, 1, 2))) inline void BenchPrintf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(BenchOut(), format, arguments);
    va_end(arguments);
}

class BenchRatioReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override {
        return BenchDisplay().ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                mSingle[run.run_name.str()] = run.GetAdjustedRealTime();
                for (const auto& counter : run.counters)
                    mCounters[run.run_name.str()][counter.first] = counter.second.value;
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
                mMean[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        BenchDisplay().ReportRuns(runs);
    }

    void Finalize() override { BenchDisplay().Finalize(); }

    // Prints time(ours) / time(peer): below 1 means ours is faster.
    void PrintRatio(const char* ours, const char* peer, const char* goal) const {
        const double a = Time(ours), b = Time(peer);
        if (a > 0 && b > 0) BenchPrintf("ratio %s / %s = %.2f (%s)\n", ours, peer, a / b, goal);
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
        BenchPrintf("ratio %s / %s = %.2f (medians %.3f ms / %.3f ms; %s)\n", ours, peer,
                    c.at("ratio"), c.at("ours_ms"), c.at("peer_ms"), goal);
        if (c.count("ratio_median") && c.count("rounds"))
            BenchPrintf("  %s / %s round by round: min %.2f, median %.2f, max %.2f (%.0f rounds)\n",
                        ours, peer, c.at("ratio_min"), c.at("ratio_median"), c.at("ratio_max"),
                        c.at("rounds"));
        if (c.count("ours_min_ms") && c.count("peer_min_ms"))
            BenchPrintf("  %s min / median / max %.3f / %.3f / %.3f ms; %s %.3f / %.3f / %.3f ms\n",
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
