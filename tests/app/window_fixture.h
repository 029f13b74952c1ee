#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QString>

#include "app/dialog_service.h"
#include "app/main_window.h"
#include "support/temp_dir.h"

namespace lw::test {

// Answers the window's dialogs as a test says and records what they showed. A dialog that the
// test did not expect fails the test instead of waiting for a person.
class FakeDialogs : public DialogService {
  public:
    std::vector<QString> messages;
    std::vector<QString> errors;
    std::vector<QString> questions;
    // Answers of the questions, in order ("Ja" is true).
    std::deque<bool> answers;
    // Answers of the file dialog, in order; an empty one cancels it.
    std::deque<QString> picks;
    int dialogOpenings = 0;
    // Title and text of each about box.
    std::vector<std::pair<QString, QString>> abouts;

    void showMessage(const QString& text) override { messages.push_back(text); }
    void showError(const QString& text) override { errors.push_back(text); }
    bool ask(const QString& text) override {
        questions.push_back(text);
        if (answers.empty()) {
            ADD_FAILURE() << "a question without an answer: " << text.toStdString();
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<QString> pickFile(QFileDialog&) override {
        ++dialogOpenings;
        if (picks.empty()) {
            ADD_FAILURE() << "the file dialog opened without an answer";
            return std::nullopt;
        }
        const QString answer = picks.front();
        picks.pop_front();
        if (answer.isEmpty()) {
            return std::nullopt;
        }
        return answer;
    }
    void showAbout(QWidget*, const QString& title, const QString& text) override {
        abouts.emplace_back(title, text);
    }
};

// Text with the line ends of a file the program creates: CR LF on Windows, LF elsewhere.
inline std::string createdText(std::string text) {
#ifdef _WIN32
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.insert(at, 1, '\r');
    }
#endif
    return text;
}

// Closes the window when it goes: declared right after a file system of the test's own, so that
// the window's workers (the log loader, the history's store), which read through that file
// system until the window is gone, end before it.
struct WindowGoesFirst {
    std::unique_ptr<TForm1>& form;
    ~WindowGoesFirst() { form.reset(); }
};

// Settings lines that keep no sales history, for tests that count the reads of the logs or the
// files the program makes, to which the history's own would add.
inline constexpr std::string_view kNoHistory = "[Ledgerwick]\nVerlauf=0\n";

// A temp folder with the program's folder ("exe", which holds the settings file) and a game
// folder ("game"), and a window opened on them.
class WindowTest : public ::testing::Test {
  protected:
    TempDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;

    std::string exeFolder() const { return (dir.path() / "exe").string(); }
    std::string gameDir() const { return (dir.path() / "game" / "").string(); }
    std::string settingsRel() const { return "exe/LedgerwickCfg.ini"; }
    // The settings file's full path as the program names it, with the system's separators.
    std::string settingsPath() const { return (dir.path() / "exe" / "LedgerwickCfg.ini").string(); }

    void writeSettings(std::string_view text) const { dir.write(settingsRel(), text); }
    std::string settingsText() const { return dir.read(settingsRel()); }

    // A settings file for a later start with the game folder and the given extra lines.
    void writeLaterStart(std::string_view extra = {}) const {
        writeSettings("[ProgrammIntern]\nFirstrun=0\n[AnarchyOnline]\nVerzeichnis=" + gameDir() +
                      "\n" + std::string(extra));
    }

    // A character folder with its prefs.xml below the game's Prefs folder.
    void addCharacter(std::string_view account, std::string_view character) const {
        dir.write("game/Prefs/" + std::string(account) + "/" + std::string(character) +
                  "/Prefs/prefs.xml");
    }

    void addShopLog(std::string_view account, std::string_view character,
                    std::string_view bytes) const {
        dir.write("game/Prefs/" + std::string(account) + "/" + std::string(character) +
                      "/Playershoplog.html",
                  bytes);
    }

    // Appends to a character's shop log, as the game writes to it.
    void appendShopLog(std::string_view account, std::string_view character,
                       std::string_view bytes) const;

    // Lets the sales history's jobs end, and what the window asked of it since: an answer of
    // the store may ask it again (sales taken in: the window asks for their totals).
    void settleHistory();

    void open(const FileSystem& fs = platformFileSystem()) {
        dir.mkdir("exe");
        form = std::make_unique<TForm1>(dialogs, QString::fromStdString(exeFolder()), fs);
    }

    // The texts of the list entries, in order.
    std::vector<std::string> entries() const;

    // Shows the window as the active one, so that focus and window shortcuts work.
    void showActive();

    // Selects list entry `row` as a click does, running the click handler.
    void click(int row);

    // The view's lines as the user sees them.
    std::vector<std::string> viewLines() const;

    // Waits until the overview being built, if any, has arrived; false when it takes too long.
    [[nodiscard]] bool overviewBuilt() const;
};

}  // namespace lw::test
