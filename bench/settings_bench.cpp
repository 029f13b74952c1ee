// End-to-end timing of the settings file's hostile sizes in the real window under the offscreen
// platform, each in a program folder of its own below a scratch folder:
// - the start-up with a stored roster of 10,000 characters (10,000 sections "Char<N>");
// - the close that saves 3,000 characters new to the file, and for comparison one replace of
//   a file of the same bytes (write, fsync, rename: the floor of any safe save);
// - the start-up with a tax rate of 1 MB that is no integer, the error box laid out as the
//   program lays it out.
// Prints one "key=value" line per figure.
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/dialog_service.h"
#include "app/main_window.h"
#include "core/file_system.h"
#include "core/roster.h"
#include "measure.h"
#include "window_main.h"

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;
using lw::bench::msSince;

constexpr int kStoredCharacters = 10'000;
constexpr int kNewCharacters = 3'000;
constexpr std::size_t kBadValueBytes = 1 << 20;

// Records every box; an error box is laid out as the real one is, so a huge text costs here
// what it costs the user.
class RecordingDialogs : public lw::DialogService {
  public:
    std::vector<QString> messages;
    std::vector<QString> errors;
    void showMessage(const QString& text) override { messages.push_back(text); }
    void showError(const QString& text) override {
        errors.push_back(text);
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok);
        box.adjustSize();
    }
    bool ask(const QString& text) override {
        messages.push_back(text);
        return false;
    }
    std::optional<QString> pickFile(QFileDialog&) override { return std::nullopt; }
    void showAbout(QWidget*, const QString&, const QString&) override {}
};

void expect(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

void writeFile(const stdfs::path& path, const std::string& bytes) {
    stdfs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    expect(static_cast<bool>(out.flush()), "cannot write " + path.string());
}

std::string readFile(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A program folder and an empty game folder (its Prefs folder holds nothing) below `root`.
struct Folders {
    stdfs::path exe;
    std::string gameDir;
    stdfs::path settings;
};

Folders makeFolders(const stdfs::path& root) {
    stdfs::remove_all(root);
    Folders f{root / "exe", (root / "game" / "").string(), root / "exe" / "LedgerwickCfg.ini"};
    stdfs::create_directories(f.exe);
    stdfs::create_directories(root / "game" / "Prefs");
    return f;
}

std::string laterStart(const Folders& f, const std::string& rate) {
    return "[ProgrammIntern]\r\nFirstrun=0\r\n[AnarchyOnline]\r\nVerzeichnis=" + f.gameDir +
           "\r\nOrgsteuer=" + rate + "\r\n";
}

std::unique_ptr<lw::TForm1> open(lw::DialogService& dialogs, const Folders& f) {
    return std::make_unique<lw::TForm1>(dialogs, QString::fromStdString(f.exe.string()));
}

void startWithManySections(const stdfs::path& root) {
    const Folders f = makeFolders(root);
    std::string file =
        laterStart(f, "10") + "[Charcount]\r\nChars=" + std::to_string(kStoredCharacters) + "\r\n";
    for (int n = 1; n <= kStoredCharacters; ++n) {
        file += "[Char" + std::to_string(n) + "]\r\nChars=Char" + std::to_string(100000 + n) +
                ",Account" + std::to_string(n % 20) + ",Trader " + std::to_string(n) + "\r\n";
    }
    writeFile(f.settings, file);
    RecordingDialogs dialogs;
    const auto start = Clock::now();
    const auto form = open(dialogs, f);
    const double ms = msSince(start);
    expect(dialogs.errors.empty() && dialogs.messages.empty(), "the start-up showed a box");
    expect(form->CharCount == kStoredCharacters, "the start-up did not load every character");
    std::cout << "startup_10000_sections_ms=" << ms << '\n'
              << "settings_10000_sections_bytes=" << file.size() << '\n';
}

void closeWithManyNewCharacters(const stdfs::path& root) {
    const Folders f = makeFolders(root);
    writeFile(f.settings, laterStart(f, "10") + "[Charcount]\r\nChars=0\r\n");
    RecordingDialogs dialogs;
    const auto form = open(dialogs, f);
    // The characters a scan of a big game folder appends to the roster.
    std::vector<lw::TCharacter> found;
    for (int i = 0; i < kNewCharacters; ++i) {
        found.push_back(
            {"", "Char" + std::to_string(200000 + i), "Account" + std::to_string(i % 20)});
    }
    lw::mergeNewChars(form->Characters, form->CharCount, found);
    form->show();
    QCoreApplication::processEvents();

    const auto start = Clock::now();
    const bool closed = form->close();
    const double closeMs = msSince(start);
    expect(closed && dialogs.errors.empty(), "the close did not save");
    const std::string saved = readFile(f.settings);
    expect(saved.find("Chars=Char" + std::to_string(200000 + kNewCharacters - 1) + ",") !=
               std::string::npos,
           "the last character is not in the file");

    // The floor: one replace of a file of these bytes, beside the settings file.
    const std::string other = (f.exe / "floor.ini").string();
    std::vector<double> floorMs;
    for (int i = 0; i < 5; ++i) {
        const auto t = Clock::now();
        expect(lw::platformFileSystem().replaceFile(other, saved), "the replace failed");
        floorMs.push_back(msSince(t));
    }
    std::cout << "close_3000_new_ms=" << closeMs << '\n'
              << "replace_once_ms=" << lw::bench::median(floorMs) << '\n'
              << "settings_3000_bytes=" << saved.size() << '\n';
}

void startWithHugeBadRate(const stdfs::path& root) {
    const Folders f = makeFolders(root);
    writeFile(f.settings, laterStart(f, std::string(kBadValueBytes, '7') + "x"));
    RecordingDialogs dialogs;
    const auto start = Clock::now();
    const auto form = open(dialogs, f);
    const double ms = msSince(start);
    expect(dialogs.errors.size() == 1, "the bad rate did not show one error box");
    std::cout << "startup_1mb_bad_rate_ms=" << ms << '\n'
              << "error_text_chars=" << dialogs.errors[0].size() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    return lw::bench::windowBenchMain(
        argc, argv, "settings_bench", "SCRATCH_FOLDER",
        "Makes its program and game folders below SCRATCH_FOLDER, which it empties.\n",
        [](const std::vector<std::string>& args) {
            const stdfs::path scratch = stdfs::absolute(args[0]);
            startWithManySections(scratch / "sections");
            closeWithManyNewCharacters(scratch / "close");
            startWithHugeBadRate(scratch / "bad-rate");
        });
}
