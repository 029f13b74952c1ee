#pragma once

#include <vector>

#include <QPointer>
#include <QShortcut>
#include <QWidget>

class QPushButton;
class QToolButton;

namespace lw {

// The line above the log view that tells what came in while the program was closed: its text
// is a flat button whose click asks to show every log, and a small button closes it.
class StartLine : public QWidget {
    Q_OBJECT

  public:
    explicit StartLine(QWidget* parent = nullptr);

    // Shows the line with `text`.
    void showText(const QString& text);
    QString text() const;

    // Escape closes the line while the focus is on `widget` and the line shows; otherwise the
    // widget's Escape is left as it is.
    void closeOnEscapeIn(QWidget* widget);

    QPushButton* textButton() const { return text_; }
    QToolButton* closeButton() const { return close_; }

  signals:
    // The text was clicked: the window shows "Alle" (the line closes).
    void chosen();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Sets the tooltips in the language in use.
    void retranslateUi();
    void enableEscapes(bool on);

    QPushButton* text_;
    QToolButton* close_;
    std::vector<QPointer<QShortcut>> escapes_;
};

}  // namespace lw
