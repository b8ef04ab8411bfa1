/*
 * Builds a dialog that shows release notes above a Yes/No row and swaps that row for a progress
 * bar once the user agrees. The constructor makes both bottom areas and hides the progress one;
 * onUpdate exchanges them and emits sigStartUpdate, leaving the download itself to whoever
 * listens. That listener reports through setProgress and setInstalling, then ends with
 * downloadFinished, which accepts the dialog, or downloadFailed, which keeps it open. setProgress
 * and setInstalling write the same label, so a progress report made after setInstalling replaces
 * its text.
 */
#include "view/update/OrvelUpdateWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

OrvelUpdateWidget::OrvelUpdateWidget(QWidget *parent)
    : OrvelBaseDialog(parent)
{
    QWidget *content = contentWidget();
    auto *outer = new QVBoxLayout(content);
    outer->setObjectName(QStringLiteral("verticalLayout_4"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *root = new QWidget(content);
    root->setObjectName(QStringLiteral("wdtRootView"));
    outer->addWidget(root);
    auto *column = new QVBoxLayout(root);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    column->setSpacing(18);
    column->setContentsMargins(18, 12, 18, 12);

    tetUpdate = new QTextEdit(root);
    tetUpdate->setObjectName(QStringLiteral("tetUpdate"));
    tetUpdate->setStyleSheet(QStringLiteral("background-color: transparent;"));
    tetUpdate->setFrameShape(QFrame::NoFrame);
    tetUpdate->setReadOnly(true);
    tetUpdate->setContextMenuPolicy(Qt::NoContextMenu);
    // The 20px minimum keeps the handle easy to grab when long notes would otherwise shrink it to
    // a sliver.
    tetUpdate->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{max-width: 4px;background-color: rgba(233,233,233,1); border-radius:2px;padding:0px;}"
        "QScrollBar::handle:vertical{max-width:4px;background-color:rgba(91,181,209,1);border-radius:2px; "
        "min-height:20px;}"));
    QFont notesFont(QStringLiteral("PingFangSC-Regular"));
    notesFont.setPixelSize(15);
    notesFont.setWeight(QFont::Normal);
    tetUpdate->setFont(notesFont);
    // The notes get the stretch, so they absorb the height that changes when the button row and
    // the progress area are swapped.
    column->addWidget(tetUpdate, 1);

    auto *bottom = new QFrame(root);
    bottom->setObjectName(QStringLiteral("frameBottom"));
    bottom->setFrameShape(QFrame::NoFrame);
    auto *bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    bottomColumn->setSpacing(0);
    bottomColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bottom);

    frmDownloadProgress = new QFrame(bottom);
    frmDownloadProgress->setObjectName(QStringLiteral("frmDownloadProgress"));
    auto *progressColumn = new QVBoxLayout(frmDownloadProgress);
    progressColumn->setObjectName(QStringLiteral("verticalLayout"));
    progressColumn->setSpacing(0);
    progressColumn->setContentsMargins(26, 0, 26, 0);
    m_progressBar = new QProgressBar(frmDownloadProgress);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    // QProgressBar ignores a value outside its range, so these limits have to match the clamp in
    // setProgress.
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    m_progressBar->setStyleSheet(QStringLiteral(
        "QProgressBar{max-height: 8px; background: transparent; border: 1px solid rgba(91, 181, 209, 1);"
        " border-radius: 4px;}QProgressBar::chunk{background-color: rgba(91,181,209,1); border-radius: 4px;}"));
    progressColumn->addWidget(m_progressBar);
    auto *labelRow = new QHBoxLayout;
    labelRow->setObjectName(QStringLiteral("horizontalLayout"));
    // The equal stretches on both sides keep the label centred while its text changes length.
    labelRow->addStretch(1);
    lblProgressValueText = new QLabel(frmDownloadProgress);
    lblProgressValueText->setObjectName(QStringLiteral("lblProgressValueText"));
    lblProgressValueText->setStyleSheet(QStringLiteral("font-size: 14px;"));
    labelRow->addWidget(lblProgressValueText);
    labelRow->addStretch(1);
    progressColumn->addLayout(labelRow);
    bottomColumn->addWidget(frmDownloadProgress);

    frmButtons = new QFrame(bottom);
    frmButtons->setObjectName(QStringLiteral("frmButtons"));
    auto *buttonRow = new QHBoxLayout(frmButtons);
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonRow->setSpacing(62);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addSpacing(48);
    btnCancel = new QPushButton(tr("No"), frmButtons);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setFixedSize(118, 34);
    btnCancel->setStyleSheet(QStringLiteral(
        "QPushButton{background-color: rgba(251,253,255,1); border: 1px solid rgba(91,181,209,1);"
        " color: rgba(91,181,209,1); border-radius: 6px; font-size: 16px;}"
        "QPushButton:hover{background-color: rgba(226,247,253,1);}"));
    btnUpdate = new QPushButton(tr("Yes"), frmButtons);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnUpdate->setFixedSize(118, 34);
    btnUpdate->setStyleSheet(QStringLiteral(
        "QPushButton{background-color: rgba(91,181,209,1); color: #ffffff; border-radius: 6px; font-size: 16px;}"
        "QPushButton:hover{background-color: rgba(152,208,225,1);}"));
    buttonRow->addWidget(btnCancel);
    buttonRow->addWidget(btnUpdate);
    buttonRow->addSpacing(47);
    bottomColumn->addWidget(frmButtons);

    // Return answers Yes: the user asked for updates by signing in or by the button.
    btnCancel->setAutoDefault(false);
    // No gave up auto-default above, so Return presses Yes even while No has the focus.
    btnUpdate->setDefault(true);
    btnUpdate->setFocus();
    resizeContent(439, 256);
    frmDownloadProgress->hide();
    // Gives the label its "0%" text before the first report arrives.
    setProgress(0);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnUpdate, &QPushButton::clicked, this, &OrvelUpdateWidget::onUpdate);
}

// The member widgets are children in Qt's parent tree, which deletes them.
OrvelUpdateWidget::~OrvelUpdateWidget() = default;

// Can be called again for another version: notes and titles are replaced, while progress and
// buttons stay as they are. With version "2.1" the second title reads "version : 2.1".
void OrvelUpdateWidget::setUpdateInfo(const QString &notes, const QString &version)
{
    // Release notes come from the service: shown as text, never as markup.
    tetUpdate->setPlainText(notes);
    setTitles(tr("update"), tr("version : %1").arg(version));
    setWindowTitle(tr("update"));
}

// The frames are swapped before the signal goes out, so a slot that reports progress at once
// writes to an area that is already shown.
void OrvelUpdateWidget::onUpdate()
{
    frmDownloadProgress->show();
    frmButtons->hide();
    emit sigStartUpdate();
}

// Takes any int: 130 is shown as 100 and -5 as 0, the same in bar and label.
void OrvelUpdateWidget::setProgress(int percent)
{
    m_progressBar->setValue(qBound(0, percent, 100));
    // The second percent sign is literal, since no digit follows it: 42 gives "42% loading ...".
    lblProgressValueText->setText(tr("%1% loading ...").arg(qBound(0, percent, 100)));
}

void OrvelUpdateWidget::setInstalling()
{
    lblProgressValueText->setText(tr("Starting installation package..."));
}

// Sets the last text itself, so a caller may come here without calling setInstalling first.
void OrvelUpdateWidget::downloadFinished()
{
    setInstalling();
    accept();
}

// Neither accepts nor rejects, so a caller waiting in exec() goes on waiting until the user closes
// the dialog.
void OrvelUpdateWidget::downloadFailed()
{
    frmButtons->hide();
}
