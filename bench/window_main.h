#pragma once

#include <QApplication>

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/program_entry.h"

namespace lw::bench {

// The main of a program that times the real window: "PROGRAM ARGUMENTS...". The offscreen
// platform unless QT_QPA_PLATFORM names another, the application set up as the program sets
// it up, then `run` with the arguments; a throw ends the program with its message. With
// another number of arguments than `usage` names (one word each), it prints "usage: PROGRAM"
// with `usage` and `help` and ends.
inline int windowBenchMain(int argc, char** argv, const char* program, const std::string& usage,
                           const char* help,
                           const std::function<void(const std::vector<std::string>&)>& run) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    configureApplication();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto words = static_cast<std::size_t>(std::count(usage.begin(), usage.end(), ' ')) +
                       (usage.empty() ? 0 : 1);
    if (arguments.size() != words) {
        std::cerr << "usage: " << program << (usage.empty() ? "" : " ") << usage << '\n' << help;
        return 2;
    }
    try {
        run(arguments);
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace lw::bench
