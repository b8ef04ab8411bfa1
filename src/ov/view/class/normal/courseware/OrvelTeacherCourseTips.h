#pragma once

#include "model/OrvelTeachcherTip.h"

#include <QList>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTextEdit;

// The pane below the courseware page: the teaching tips written for the page on screen and the
// user's own note on it, which the user edits and saves. The courseware widget fills it for a page
// (1-based) and passes its save signal on to the service.
class OrvelTeacherCourseTips : public QWidget
{
    Q_OBJECT

public:
    explicit OrvelTeacherCourseTips(QWidget *parent = nullptr);

    // Shows the tips of one page: teachers' tips (type 1) in the label, own notes in the edit.
    // Entries of one kind are joined by line breaks; nothing trails the last of a kind, so a note
    // saved back comes in again unchanged.
    void setTipsInfo(const QList<OrvelTeachcherTip> &tips, int page);
    int page() const { return m_page; }

    // The store side of a save: the page's own notes of that material kind become the one note
    // `text` (the pane shows them as one text, so it saves them as one). False when that is what the
    // list already holds, so nothing needs saving.
    static bool replaceOwnNotes(QList<OrvelTeachcherTip> &tips, int materialType, const QString &text);

    QLabel *labTips() const { return m_labTips; }
    QTextEdit *addTipsEdit() const { return m_addTipsEdit; }
    QPushButton *btnSave() const { return m_btnSave; }
    QPushButton *btnClear() const { return m_btnClear; }

signals:
    void sigSaveTips(QString tip, int page);

public slots:
    void onSaveTips();
    void onClearTips();
    void onTextChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *m_scrollArea = nullptr;
    QLabel *m_labTips = nullptr;
    QFrame *m_frame = nullptr;
    QTextEdit *m_addTipsEdit = nullptr;
    QPushButton *m_btnSave = nullptr;
    QPushButton *m_btnClear = nullptr;
    int m_page = 0;
};
