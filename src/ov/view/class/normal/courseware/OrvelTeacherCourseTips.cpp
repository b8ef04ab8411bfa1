/*
 * Shows a page's tips in a label above an editable note, in one scrolling pane, and hands edits
 * out by signal instead of storing them. setTipsInfo sorts the entries by type, fills both texts
 * and remembers the page number, which then goes out with the text of a later save. A save is sent
 * by the Save button, by Delete with an empty text, and when the edit loses focus. replaceOwnNotes
 * works on the caller's list alone and touches no widget, so it can merge a saved text without a
 * pane.
 */
#include "view/class/normal/courseware/OrvelTeacherCourseTips.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

const char kScrollBarStyle[] =
    "QScrollBar:vertical{width:8px;background:rgba(0,0,0,20%);margin:0px;}"
    "QScrollBar::handle:vertical{background:rgb(110,100,100);border-radius:4px;min-height:20px;}"
    "QScrollBar::sub-line:vertical{height:9px;subcontrol-position:top;border-image:url(:/images/a/1.png);}"
    "QScrollBar::sub-line:vertical:hover{border-image:url(:/images/a/2.png);}"
    "QScrollBar::add-line:vertical{height:9px;subcontrol-position:bottom;border-image:url(:/images/a/3.png);}"
    "QScrollBar::add-line:vertical:hover{border-image:url(:/images/a/4.png);}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:rgba(0,0,0,10%);}";

const char kButtonStyle[] =
    "QPushButton{min-width:90px;min-height:35px;border-radius:6px;background:#598EEF;color:white;font-size:15px;}"
    "QPushButton:hover{background:#386FD3;}"
    "QPushButton:disabled{background:rgb(198,198,198);}";

// Only type 1 goes to the label; reading takes any other value for an own note, while
// replaceOwnNotes writes 2.
const int kTeacherTip = 1;
const int kOwnNote = 2;

} // namespace

OrvelTeacherCourseTips::OrvelTeacherCourseTips(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelTeacherCourseTips"));
    resize(981, 222);
    setMinimumHeight(150);
    // A plain QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    // The selector by object name keeps the background from spreading to the child widgets.
    setStyleSheet(QStringLiteral("#OrvelTeacherCourseTips{background:#464444;}"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setStyleSheet(QStringLiteral("QScrollArea{background:rgb(70,68,68);border:none;}"));
    m_scrollArea->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    outer->addWidget(m_scrollArea);

    auto *content = new QWidget(m_scrollArea);
    content->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    content->setStyleSheet(QStringLiteral("#scrollAreaWidgetContents{background:rgb(70,68,68);}"));
    auto *layout = new QVBoxLayout(content);

    // Bare declarations without a selector: the label takes them as they are, the edit gets them
    // inside its own QTextEdit block.
    const QString textStyle =
        QStringLiteral("color:white;font-size:16px;font-weight:bold;font-family:\"微软雅黑\";");
    m_labTips = new QLabel(tr("Coming soon..."), content);
    m_labTips->setObjectName(QStringLiteral("labTips"));
    m_labTips->setMinimumSize(746, 40);
    m_labTips->setWordWrap(true);
    // Tips are the service's text: never markup.
    m_labTips->setTextFormat(Qt::PlainText);
    m_labTips->setStyleSheet(textStyle);
    layout->addWidget(m_labTips);

    m_frame = new QFrame(content);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setMaximumHeight(3);
    m_frame->setMinimumHeight(2);
    m_frame->setStyleSheet(QStringLiteral("#frame{border-top:2px dotted rgb(192,192,192);}"));
    layout->addWidget(m_frame);

    m_addTipsEdit = new QTextEdit(content);
    m_addTipsEdit->setObjectName(QStringLiteral("addTipsEdit"));
    m_addTipsEdit->setMaximumHeight(55);
    // Pasted text loses its formatting at once, since only the plain text is saved.
    m_addTipsEdit->setAcceptRichText(false);
    m_addTipsEdit->setPlaceholderText(tr("Click to add tips"));
    m_addTipsEdit->setStyleSheet(QStringLiteral("QTextEdit{background:#464444;border:none;") + textStyle
                                 + QStringLiteral("}"));
    m_addTipsEdit->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    layout->addWidget(m_addTipsEdit);

    auto *row = new QHBoxLayout;
    m_btnSave = new QPushButton(tr("Save"), content);
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    m_btnClear = new QPushButton(tr("Delete"), content);
    m_btnClear->setObjectName(QStringLiteral("btnClear"));
    for (QPushButton *button : {m_btnSave, m_btnClear}) {
        button->setMinimumSize(90, 35);
        button->setStyleSheet(QString::fromLatin1(kButtonStyle));
        // There is nothing to save or delete until a note is loaded or typed.
        button->setEnabled(false);
    }
    row->addStretch();
    row->addWidget(m_btnSave);
    row->addWidget(m_btnClear);
    layout->addLayout(row);
    layout->addStretch();
    // The content has its layout by now; a layout added after setWidget would leave the content
    // invisible.
    m_scrollArea->setWidget(content);

    // QTextEdit has no signal for losing focus, so eventFilter watches for it.
    m_addTipsEdit->installEventFilter(this);
    connect(m_btnSave, &QPushButton::clicked, this, &OrvelTeacherCourseTips::onSaveTips);
    connect(m_btnClear, &QPushButton::clicked, this, &OrvelTeacherCourseTips::onClearTips);
    connect(m_addTipsEdit, &QTextEdit::textChanged, this, &OrvelTeacherCourseTips::onTextChanged);
}

// Replaces whatever the edit holds without saving it first. Example: type 1 "A", type 2 "C" and
// type 1 "B" give the label "A", line break, "B" and the edit "C", with Delete enabled and Save
// disabled.
void OrvelTeacherCourseTips::setTipsInfo(const QList<OrvelTeachcherTip> &tips, int page)
{
    m_page = page;
    QStringList teachers;
    QStringList notes;
    for (const OrvelTeachcherTip &tip : tips)
        (tip.type == kTeacherTip ? teachers : notes).append(tip.text);
    QString teacherText = teachers.join(QLatin1Char('\n'));
    const QString noteText = notes.join(QLatin1Char('\n'));
    qInfo().noquote() << "tips: " << teacherText;
    qInfo().noquote() << "selfTips: " << noteText;
    // The placeholder comes after the log line, so the log shows an empty text where the page has
    // no teachers' tips.
    if (teacherText.isEmpty())
        teacherText = tr("No tips");
    m_labTips->setText(teacherText);
    m_addTipsEdit->setPlainText(noteText); // runs onTextChanged
    if (noteText.isEmpty())
        m_btnClear->setEnabled(false);
    // Must follow setPlainText: onTextChanged has just enabled Save for a non-empty note, though a
    // freshly loaded note has nothing to save.
    m_btnSave->setEnabled(false);
}

// Teachers' tips and notes of another material kind keep their content and relative order. Example
// with kind 3: teacher "T", own "a", own "b" and the text "c" give first = 1; index 2 is removed
// and index 1 becomes "c". Clearing an existing note leaves an entry with empty text in its place.
bool OrvelTeacherCourseTips::replaceOwnNotes(QList<OrvelTeachcherTip> &tips, int materialType, const QString &text)
{
    // Stays -1 while no own note of this kind is found; the new note is then appended.
    int first = -1;
    QStringList notes;
    for (int i = 0; i < tips.size(); ++i) {
        if (tips.at(i).type != kTeacherTip && tips.at(i).flag == materialType) {
            if (first < 0)
                first = i;
            notes.append(tips.at(i).text);
        }
    }
    // The pane showed these notes joined; the same text back means the user changed nothing.
    if (first >= 0 && notes.join(QLatin1Char('\n')) == text)
        return false;
    // One note in place of the first, the others dropped: the save replaces them all.
    for (int i = tips.size() - 1; i > first && first >= 0; --i)
        if (tips.at(i).type != kTeacherTip && tips.at(i).flag == materialType)
            tips.removeAt(i);
    OrvelTeachcherTip note;
    note.type = kOwnNote;
    note.flag = materialType;
    note.text = text;
    if (first >= 0)
        tips[first] = note;
    else
        tips.append(note);
    return true;
}

// Runs for the button and for loss of focus, the latter even when nothing was edited;
// replaceOwnNotes returns false for a text equal to the existing notes.
void OrvelTeacherCourseTips::onSaveTips()
{
    m_btnSave->setEnabled(false);
    emit sigSaveTips(m_addTipsEdit->toPlainText(), m_page);
}

void OrvelTeacherCourseTips::onClearTips()
{
    // Clearing runs onTextChanged, so both buttons are already disabled when the signal goes out.
    m_addTipsEdit->clear();
    emit sigSaveTips(QString(), m_page);
}

// Runs for typing and for text set by the program alike, so a caller that loads text has to
// correct Save afterwards.
void OrvelTeacherCourseTips::onTextChanged()
{
    const bool hasText = !m_addTipsEdit->toPlainText().isEmpty();
    m_btnSave->setEnabled(hasText);
    m_btnClear->setEnabled(hasText);
}

bool OrvelTeacherCourseTips::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_addTipsEdit && event->type() == QEvent::FocusOut)
        onSaveTips();
    // The event is passed on, not consumed, so the edit still does its own focus handling.
    return QWidget::eventFilter(watched, event);
}
