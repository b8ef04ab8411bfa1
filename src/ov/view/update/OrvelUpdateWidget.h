#pragma once

#include "view/common/OrvelBaseDialog.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

// The dialog of an optional update: release notes, then Yes/No; on Yes the download's progress,
// then "Starting installation package..." while the package is checked and installed. It is
// accepted once the new version is installed.
class OrvelUpdateWidget : public OrvelBaseDialog
{
    Q_OBJECT
public:
    explicit OrvelUpdateWidget(QWidget *parent = nullptr);
    ~OrvelUpdateWidget() override;

    void setUpdateInfo(const QString &notes, const QString &version);
    void setProgress(int percent);
    // The download is done and the install runs: the dialog waits on its last text.
    void setInstalling();
    // The new version is installed.
    void downloadFinished();
    // The download failed: the progress stays, the buttons stay hidden; only closing is left.
    void downloadFailed();

    QPushButton *yesButton() const { return btnUpdate; }
    QPushButton *noButton() const { return btnCancel; }
    QLabel *progressText() const { return lblProgressValueText; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QTextEdit *notes() const { return tetUpdate; }

signals:
    void sigStartUpdate();

public slots:
    void onUpdate();

private:
    QTextEdit *tetUpdate = nullptr;
    QFrame *frmDownloadProgress = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *lblProgressValueText = nullptr;
    QFrame *frmButtons = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnUpdate = nullptr;
};
