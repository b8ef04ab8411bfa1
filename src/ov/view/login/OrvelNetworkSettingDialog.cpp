/*
 * Lets the user pick one of several server lines and shows a signal picture beside each, taken
 * from running line tests. The line index ties everything together: the same number selects the
 * row in kLines, the radio button, the signal label and the address from OrvelHttpApi. A click
 * changes just selectedLine, and the confirm button copies it to OrvelHttpApi::lineIndex. Test
 * results come back through a signal of a shared object and are matched to their line by address.
 */
#include "view/login/OrvelNetworkSettingDialog.h"

#include "http/OrvelHttpApi.h"
#include "utils/OrvelHelper.h"
#include "http/OrvelNetworkTestUtils.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

// Shared by all dialogs and read once in each constructor, so a new value affects dialogs opened
// afterwards.
int OrvelNetworkSettingDialog::secondPassDelayMs = 1000;

namespace {

struct LineSpec
{
    const char *radioName;
    const char *labelName;
    // The shown lines take rows 0 and 1 and the hidden ones rows 2 and 3, so hiding leaves no hole
    // in the grid. Showing another line is a matter of its flag.
    int row;
    int column;
    bool shown;
};

// By line index, the index the API and the line tests use.
const LineSpec kLines[OrvelNetworkSettingDialog::kLineCount] = {
    {"radioBtnMain", "lblMain", 0, 0, true},
    {"radioBtnPhp", "lblPhp", 3, 1, false},
    {"radioBtnHK", "lblHK", 1, 0, true},
    {"radioBtnSL", "lblSL", 3, 0, false},
    {"radioBtnUSA", "lblUSA", 2, 0, false},
    {"radioBtnEurope", "lblEurope", 2, 1, false},
    {"radioBtnBacklup", "lblBackup", 0, 1, true},
    {"radioBtnIP", "lblIP", 1, 1, true},
};

// The picture follows the label's "network" property. A label without it, or with a value such as
// level_3, keeps the no-signal picture of the first rule.
const char kSignalStyle[] =
    "QLabel { min-width: 20px; min-height: 20px; max-width: 20px; max-height: 20px;"
    " border-image: url(:/image/login/noSignal.png); }"
    "QLabel[network=\"level_0\"] { border-image: url(:/image/login/signalStrong.png); }"
    "QLabel[network=\"level_1\"] { border-image: url(:/image/login/signalWeak.png); }"
    "QLabel[network=\"level_2\"] { border-image: url(:/image/login/signalBad.png); }";

const char kRadioStyle[] =
    "QRadioButton { font-family: \"Microsoft YaHei\"; font-size: 13px; color: #555555; spacing: 6px; }"
    "QRadioButton:checked { color: #eb71a4; }";

const char kConfirmStyle[] =
    "QPushButton { font-family: \"Microsoft YaHei\"; font-size: 14px; font-weight: bold; color: #ffffff;"
    " background: #eb71a4; border: none; border-radius: 5px; min-height: 32px; }"
    "QPushButton:hover, QPushButton:pressed, QPushButton:focus { background: #3ea2f1; }";

} // namespace

OrvelNetworkSettingDialog::OrvelNetworkSettingDialog(QWidget *parent)
    : OrvelBaseDialog(parent)
{
    buildForm();
    resizeContent(439, 256);
    retranslate();

    // Works on a copy, so closing the dialog without the confirm button leaves the line in use
    // unchanged.
    selectedLine = OrvelHttpApi::lineIndex;
    // value() gives null for an index outside the list, and then no button starts checked.
    // setChecked does not emit clicked, so the handlers below stay out of this.
    if (QRadioButton *current = radios.value(selectedLine))
        current->setChecked(true);

    for (int line = 0; line < kLineCount; ++line) {
        // Hidden lines keep their widgets, so the lists stay complete and every index remains
        // usable. Their tests still run if the API lists an address for them.
        if (!kLines[line].shown) {
            radios[line]->hide();
            signals_[line]->hide();
        }
    }

    startLineTests();

    connect(btnConfirm, &QPushButton::clicked, this, [this] {
        OrvelHttpApi::lineIndex = selectedLine;
        accept();
    });

    // The second pass catches lines that were slow to wake up. Its results reach this dialog only
    // while it exists; a closed dialog is never touched.
    QPointer<OrvelNetworkSettingDialog> self(this);
    QTimer::singleShot(secondPassDelayMs, &OrvelNetworkTestUtils::instance(), [self] {
        if (self)
            self->startLineTests();
    });

    // Index and handler must agree with the order of kLines; each handler stores its number as a
    // constant.
    connect(radios[0], &QRadioButton::clicked, this, &OrvelNetworkSettingDialog::onRadioBtnMainClicked);
    connect(radios[1], &QRadioButton::clicked, this, &OrvelNetworkSettingDialog::onRadioBtnPhpClicked);
    connect(radios[2], &QRadioButton::clicked, this, &OrvelNetworkSettingDialog::onRadioBtnHKClicked);
    connect(radios[3], &QRadioButton::clicked, this, &OrvelNetworkSettingDialog::onRadioBtnSLClicked);
    connect(radios[4], &QRadioButton::clicked, this, &OrvelNetworkSettingDialog::onRadioBtnUSAClicked);
    connect(radios[5], &QRadioButton::clicked, this, &OrvelNetworkSettingDialog::onRadioBtnEuropeClicked);
    connect(radios[6], &QRadioButton::clicked, this, &OrvelNetworkSettingDialog::onRadioBtnBackupClicked);
    connect(radios[7], &QRadioButton::clicked, this, &OrvelNetworkSettingDialog::onRadioBtnIPClicked);

    // With this dialog as the receiver, Qt drops the connection when the dialog is destroyed,
    // although the sender lives on.
    connect(&OrvelNetworkTestUtils::instance(), &OrvelNetworkTestUtils::sigNetworkDelay, this,
            &OrvelNetworkSettingDialog::onNetworkTestFinished);
}

OrvelNetworkSettingDialog::~OrvelNetworkSettingDialog() = default;

// Creates all rows, hidden lines included, so that both lists can be indexed by line. The
// constructor depends on this before it checks, hides or connects anything.
void OrvelNetworkSettingDialog::buildForm()
{
    QWidget *content = contentWidget();
    auto *column = new QVBoxLayout(content);
    column->setSpacing(8);
    column->setContentsMargins(18, 18, 18, 14);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(32);
    grid->setVerticalSpacing(18);
    auto *group = new QButtonGroup(content);
    group->setExclusive(true);
    radios.resize(kLineCount);
    signals_.resize(kLineCount);
    for (int line = 0; line < kLineCount; ++line) {
        auto *cell = new QHBoxLayout;
        auto *radio = new QRadioButton(content);
        radio->setObjectName(QString::fromLatin1(kLines[line].radioName));
        radio->setStyleSheet(QString::fromLatin1(kRadioStyle));
        radio->setCursor(Qt::PointingHandCursor);
        // The group allows one checked button at a time, and its button ids equal the line
        // indexes.
        group->addButton(radio, line);
        auto *signal = new QLabel(content);
        signal->setObjectName(QString::fromLatin1(kLines[line].labelName));
        signal->setMaximumSize(20, 20);
        signal->setStyleSheet(QString::fromLatin1(kSignalStyle));
        cell->addWidget(radio);
        cell->addStretch();
        cell->addWidget(signal);
        grid->addLayout(cell, kLines[line].row, kLines[line].column);
        radios[line] = radio;
        signals_[line] = signal;
    }
    column->addLayout(grid);
    column->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btnConfirm = new QPushButton(content);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnConfirm->setFixedWidth(100);
    btnConfirm->setStyleSheet(QString::fromLatin1(kConfirmStyle));
    btnConfirm->setCursor(Qt::PointingHandCursor);
    // Return confirms the choice without a click.
    btnConfirm->setDefault(true);
    bottom->addWidget(btnConfirm);
    bottom->addStretch();
    column->addLayout(bottom);
}

// The texts are assigned by line index, so a change in the order of kLines needs the same change
// here.
void OrvelNetworkSettingDialog::retranslate()
{
    setTitles(tr("Network Setting"), QString());
    radios[0]->setText(tr("Main Line (default)"));
    radios[1]->setText(tr("Philippines Line"));
    radios[2]->setText(tr("Hong Kong Line"));
    radios[3]->setText(tr("Singapore Line"));
    radios[4]->setText(tr("USA Line"));
    radios[5]->setText(tr("Europe Line"));
    radios[6]->setText(tr("China backup Line"));
    radios[7]->setText(tr("China backup Line2"));
    btnConfirm->setText(tr("OK"));
}

void OrvelNetworkSettingDialog::changeEvent(QEvent *event)
{
    OrvelBaseDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Runs once at opening and again after the delay. It starts a test for each address and does not
// wait; results arrive one by one in onNetworkTestFinished.
void OrvelNetworkSettingDialog::startLineTests()
{
    const QMap<int, QString> urls = OrvelHttpApi::getLineTestUrls();
    for (auto it = urls.cbegin(); it != urls.cend(); ++it)
        OrvelNetworkTestUtils::instance().startTest(it.value());
}

// A result carries just its address, so the line is looked up by comparing addresses. The sender
// is shared, so an address that belongs to no line is passed over without a change.
void OrvelNetworkSettingDialog::onNetworkTestFinished(int signalNum, QString url)
{
    const QMap<int, QString> urls = OrvelHttpApi::getLineTestUrls();
    for (auto it = urls.cbegin(); it != urls.cend(); ++it) {
        if (it.value() != url)
            continue;
        // An API index without a label here gives null and the result is dropped.
        QLabel *signal = signals_.value(it.key());
        if (!signal)
            return;
        // A signalNum of 1 becomes "level_1", which the style sheet maps to the weak-signal
        // picture. A second pass overwrites the earlier level.
        signal->setProperty("network", QStringLiteral("level_%1").arg(signalNum));
        // Qt does not evaluate a style sheet again when a property changes, so without this step
        // the old picture would stay.
        OrvelHelper::repolish(signal);
        return;
    }
}

// Like the seven handlers after it, this stores a line index and nothing more; the API keeps its
// line until the confirm button is pressed.
void OrvelNetworkSettingDialog::onRadioBtnMainClicked()
{
    selectedLine = 0;
}

void OrvelNetworkSettingDialog::onRadioBtnPhpClicked()
{
    selectedLine = 1;
}

void OrvelNetworkSettingDialog::onRadioBtnHKClicked()
{
    selectedLine = 2;
}

void OrvelNetworkSettingDialog::onRadioBtnSLClicked()
{
    selectedLine = 3;
}

void OrvelNetworkSettingDialog::onRadioBtnUSAClicked()
{
    selectedLine = 4;
}

void OrvelNetworkSettingDialog::onRadioBtnEuropeClicked()
{
    selectedLine = 5;
}

// Index 6 is shown second in the top row, so the stored number follows kLines and not the position
// on screen.
void OrvelNetworkSettingDialog::onRadioBtnBackupClicked()
{
    selectedLine = 6;
}

void OrvelNetworkSettingDialog::onRadioBtnIPClicked()
{
    selectedLine = 7;
}
