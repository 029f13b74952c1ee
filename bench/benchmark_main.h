#pragma once

#include <benchmark/benchmark.h>

#include <exception>
#include <functional>
#include <iostream>

namespace lw::bench {

// The main of a benchmark program over the data folder that make_game_folder made:
// "PROGRAM DATA_FOLDER [benchmark options]". `prepare` reads the folder and checks the results
// the benchmarks will time (a throw ends the program with its message); then the benchmarks run.
inline int benchmarkMain(int argc, char** argv, const char* program,
                         const std::function<void(const char* dataFolder)>& prepare) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: " << program << " DATA_FOLDER [benchmark options]\n"
                  << "DATA_FOLDER is the output folder of make_game_folder.\n";
        return 2;
    }
    try {
        prepare(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << '\n';
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace lw::bench
