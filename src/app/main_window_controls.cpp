#include "app/main_window.h"

#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include "app/anchored_layout.h"
#include "app/list_box.h"
#include "app/log_filter.h"
#include "app/log_view.h"
#include "app/roster_actions.h"
#include "app/sale_marks.h"
#include "app/single_line_validator.h"
#include "app/spin_edit.h"
#include "app/window_placement.h"

// The window's menus, its file dialog and its controls with their places and anchors.

namespace lw {
namespace {

constexpr QSize kClientSize(576, 498);
// The smallest outer size is 495 x 414 with a frame of 4 on each side and a title bar and
// menu bar of 46 together; what is left of it is the client area.
constexpr QSize kMinClientSize(495 - 8, 414 - 46);
constexpr int kAmountRightEdge = 561;

}  // namespace

void TForm1::createMenus() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Each item has its Alt letter, one letter once in its menu, and the platform's standard
    // key where there is one; none takes a key of the log view, the list or the filter.
    D1 = MainMenu1->addMenu(QString());
    D1->setObjectName(QStringLiteral("D1"));
    Beenden1 = D1->addAction(QString());
    Beenden1->setObjectName(QStringLiteral("Beenden1"));
    Beenden1->setShortcuts(QKeySequence::Quit);
    Exportieren1 = new QAction(D1);
    Exportieren1->setObjectName(QStringLiteral("Exportieren1"));
    Exportieren1->setEnabled(false);  // until the view shows lines of a log
    D1->insertAction(Beenden1, Exportieren1);
    Optionen1 = MainMenu1->addMenu(QString());
    Optionen1->setObjectName(QStringLiteral("Optionen1"));
    AnarchyOnlineVerzeichnis1 = Optionen1->addAction(QString());
    AnarchyOnlineVerzeichnis1->setObjectName(QStringLiteral("AnarchyOnlineVerzeichnis1"));
    // It opens a file: the game's executable.
    AnarchyOnlineVerzeichnis1->setShortcuts(QKeySequence::Open);
    AutomatischAktualisieren1 = Optionen1->addAction(QString());
    AutomatischAktualisieren1->setObjectName(QStringLiteral("AutomatischAktualisieren1"));
    AutomatischAktualisieren1->setCheckable(true);
    AutomatischAktualisieren1->setChecked(true);
    VerlaufFuehren1 = Optionen1->addAction(QString());
    VerlaufFuehren1->setObjectName(QStringLiteral("VerlaufFuehren1"));
    VerlaufFuehren1->setCheckable(true);
    VerlaufFuehren1->setChecked(true);
    VerlaufLoeschen1 = Optionen1->addAction(QString());
    VerlaufLoeschen1->setObjectName(QStringLiteral("VerlaufLoeschen1"));
    Benachrichtigen1 = Optionen1->addAction(QString());
    Benachrichtigen1->setObjectName(QStringLiteral("Benachrichtigen1"));
    Benachrichtigen1->setCheckable(true);
    Benachrichtigen1->setChecked(true);
    Infobereich1 = Optionen1->addAction(QString());
    Infobereich1->setObjectName(QStringLiteral("Infobereich1"));
    Infobereich1->setCheckable(true);
    createLanguageMenu();
    Ansicht1 = MainMenu1->addMenu(QString());
    Ansicht1->setObjectName(QStringLiteral("Ansicht1"));
    Uebersicht1 = Ansicht1->addAction(QString());
    Uebersicht1->setObjectName(QStringLiteral("Uebersicht1"));
    Verlauf1 = Ansicht1->addAction(QString());
    Verlauf1->setObjectName(QStringLiteral("Verlauf1"));
    Hilfe1 = MainMenu1->addMenu(QString());
    Hilfe1->setObjectName(QStringLiteral("Hilfe1"));
    UeberLedgerwick1 = Hilfe1->addAction(QString());
    UeberLedgerwick1->setObjectName(QStringLiteral("UeberLedgerwick1"));
    UeberLedgerwick1->setMenuRole(QAction::AboutRole);
}

void TForm1::createOpenDialog() {
    OpenDialog1 = openDialogLease_.dialog();
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    // Qt's own dialog matches the filter without regard to case and looks the same everywhere.
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setNameFilter(QStringLiteral("Anarchy Online (Anarchy.Exe)"));
    OpenDialog1->setDefaultSuffix(QStringLiteral("exe"));
    OpenDialog1->setFileMode(QFileDialog::AnyFile);  // a typed name need not exist
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setSizeGripEnabled(true);
    OpenDialog1->selectFile(QStringLiteral("Anarchy"));
}

void TForm1::createControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    client->setBackgroundRole(QPalette::Button);
    setCentralWidget(client);
    layout_ = new AnchoredLayout(client, kClientSize);
    using Width = AnchoredLayout::Width;
    constexpr auto kDesigned = Width::kDesigned;
    constexpr auto kTextFromLeft = Width::kTextFromLeft;
    // The amounts keep their right edge in every language setting, so padded texts end there.
    constexpr auto kTextFromRight = Width::kTextFromRight;
    constexpr Qt::Edges kLeftBottom = Qt::LeftEdge | Qt::BottomEdge;
    constexpr Qt::Edges kRightBottom = Qt::RightEdge | Qt::BottomEdge;

    ListChars = new TListBox(client);
    ListChars->setItemDelegate(new SaleMarkDelegate(ListChars));
    MemoPlayershoplog = new LogView(client);
    SpinOrgsteuer = new TSpinEdit(client);
    SpinOrgsteuer->setRange(0, 100);
    btnCharname = new QPushButton(client);
    edCharname = new QLineEdit(client);
    edCharname->setValidator(new SingleLineValidator(edCharname));
    Label1 = new QLabel(client);
    Label2 = new QLabel(QStringLiteral("%"), client);
    LCharname = new QLabel(client);
    Label3 = new QLabel(client);
    Label4 = new QLabel(client);
    Label5 = new QLabel(client);
    LEinnahmen = new QLabel(QStringLiteral("LEinnahmen"), client);
    LAndieorg = new QLabel(QStringLiteral("LAndieorg"), client);
    LGewinn = new QLabel(QStringLiteral("LGewinn"), client);
    Bevel1 = new QFrame(client);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    filter_ = new LogFilter(client);

    const struct {
        QWidget* widget;
        const char* name;
        QRect rect;
        Qt::Edges edges;
        AnchoredLayout::Width width;
    } controls[] = {
        {ListChars,
         "ListChars",
         {8, 24, 161, 409},
         Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge,
         kDesigned},
        {MemoPlayershoplog,
         "MemoPlayershoplog",
         {184, 24, 381, 409},
         Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge,
         kDesigned},
        {SpinOrgsteuer, "SpinOrgsteuer", {24, 461, 41, 22}, kLeftBottom, kDesigned},
        {btnCharname, "btnCharname", {200, 462, 33, 25}, kLeftBottom, kDesigned},
        {edCharname, "edCharname", {104, 462, 89, 21}, kLeftBottom, kDesigned},
        {Label1, "Label1", {24, 446, 53, 13}, kLeftBottom, kTextFromLeft},
        {Label2, "Label2", {72, 462, 11, 13}, kLeftBottom, kTextFromLeft},
        {LCharname, "LCharname", {104, 446, 53, 13}, kLeftBottom, kTextFromLeft},
        {Label3, "Label3", {328, 438, 56, 13}, kRightBottom, kTextFromLeft},
        {Label4, "Label4", {328, 454, 88, 13}, kRightBottom, kTextFromLeft},
        {Label5, "Label5", {328, 478, 39, 13}, kRightBottom, kTextFromLeft},
        {LEinnahmen,
         "LEinnahmen",
         {504, 438, kAmountRightEdge - 504, 13},
         kRightBottom,
         kTextFromRight},
        {LAndieorg,
         "LAndieorg",
         {513, 454, kAmountRightEdge - 513, 13},
         kRightBottom,
         kTextFromRight},
        {LGewinn, "LGewinn", {521, 478, kAmountRightEdge - 521, 13}, kRightBottom, kTextFromRight},
        {Bevel1, "Bevel1", {328, 470, 233, 1}, kRightBottom, kDesigned},
        // The filter lies in the free band above the view, as wide as the view.
        {filter_->label(), "LFilter", {184, 5, 28, 13}, Qt::LeftEdge | Qt::TopEdge, kTextFromLeft},
        {filter_->field(),
         "edFilter",
         {216, 1, 349, 21},
         Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge,
         kDesigned},
    };
    for (const auto& c : controls) {
        c.widget->setObjectName(QString::fromLatin1(c.name));
        layout_->add(c.widget, c.rect, c.edges, c.width);
    }
    for (QLabel* amount : {LEinnahmen, LAndieorg, LGewinn}) {
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // A style sheet, since the platform theme resets a palette set before the window shows.
    LAndieorg->setStyleSheet(QStringLiteral("color: red"));

    setTabOrder(ListChars, MemoPlayershoplog);
    setTabOrder(MemoPlayershoplog, SpinOrgsteuer);
    setTabOrder(SpinOrgsteuer, btnCharname);
    setTabOrder(btnCharname, edCharname);
    setTabOrder(edCharname, filter_->field());
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(LCharname), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5),
                       static_cast<QWidget*>(LEinnahmen), static_cast<QWidget*>(LAndieorg),
                       static_cast<QWidget*>(LGewinn), static_cast<QWidget*>(Bevel1)}) {
        w->setFocusPolicy(Qt::NoFocus);
    }

    LCharname->setVisible(false);
    edCharname->setVisible(false);
    btnCharname->setVisible(false);
    btnCharname->setEnabled(false);
    // A main window has no default button: Enter presses "Ok" through shortcuts that stay
    // silent while the button is hidden or disabled.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, btnCharname);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, btnCharname, &QPushButton::click);
    }

    rosterActions_ = new RosterActions(
        ListChars, edCharname, [this](int row) { return entryToolTip(row); }, this);

    // The texts before the size: the menu bar's height depends on them.
    retranslateUi();
    client->setMinimumSize(kMinClientSize);
    const QSize designed(kClientSize.width(),
                         kClientSize.height() + MainMenu1->sizeHint().height());
    resize(fitOnScreen(*this, designed));
    move(0, 0);
    placement_ = std::make_unique<WindowPlacement>(*this);
}

}  // namespace lw
