// Console reporter that also remembers each benchmark's CPU time per
// iteration, so that a program can print ratios between benchmarks of the same
// run. CPU time rather than wall time: the machines that run these are shared,
// and time spent waiting for a core says nothing about the code.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kibbo::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Iteration) {
                times_[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
            } else if (run.aggregate_name == "median") {
                medians_[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median time per iteration of the named benchmark; 0 when it did not run.
    double Median(const std::string& name) const {
        if (auto m = medians_.find(name); m != medians_.end()) return m->second;
        auto it = times_.find(name);
        if (it == times_.end() || it->second.empty()) return 0;
        std::vector<double> t = it->second;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }

    // Prints "ratio <label> = X (bound B)" when both benchmarks ran; a bound
    // of 0 marks a ratio that is shown for information only.
    // `times` scales the fast one: slow / (times x fast).
    void PrintRatio(const char* label, const std::string& slow, const std::string& fast,
                    double bound, double times = 1) const {
        const double a = Median(slow), b = times * Median(fast);
        if (a <= 0 || b <= 0) return;
        if (bound > 0) {
            std::printf("ratio %s = %.2f (bound %g)\n", label, a / b, bound);
        } else {
            std::printf("ratio %s = %.2f (no bound)\n", label, a / b);
        }
    }

private:
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;  // from repetitions, when reported
};

// The main of a benchmark program: runs the benchmarks, then lets printRatios
// print the ratios between them from that same run.
template <class PrintRatios>
int RunAndPrintRatios(int argc, char** argv, PrintRatios printRatios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace kibbo::bench
