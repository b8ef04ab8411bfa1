/*
 * Shows one day of the week strip as two stacked labels, the date above and the class count below.
 * The day, the selected time and the count are stored as numbers, so a language change can build
 * the texts anew. The selection arrives in two ways: setDateTime derives it from the two times,
 * and setSelected sets it directly; both end in applySelectedStyle.
 */
#include "view/schedule/student/OrvelTimeLabel.h"

#include "utils/OrvelHelper.h"
#include "view/schedule/OrvelScheduleClock.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {
// The date depends on the local time zone: 20:00 UTC is already the next day at UTC+8.
QDate localDate(uint secs)
{
    return QDateTime::fromSecsSinceEpoch(secs).date();
}
} // namespace

OrvelTimeLabel::OrvelTimeLabel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrvelTimeLabel"));
    resize(91, 57);
    setWindowTitle(QStringLiteral("Form"));
    setStyleSheet(QStringLiteral("color: #555555;\nfont-size: 13px;\nfont-weight: 100;\nbackground-color:rgba(0,0,0,0);"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(2);
    labelDay = new QLabel(this);
    labelDay->setObjectName(QStringLiteral("labelDay"));
    labelClassNum = new QLabel(this);
    labelClassNum->setObjectName(QStringLiteral("labelClassNum"));
    for (QLabel *label : {labelDay, labelClassNum}) {
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: rgb(129, 129, 129);"));
        QFont f = label->font();
        f.setWeight(QFont::ExtraLight);
        label->setFont(f);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
}

OrvelTimeLabel::~OrvelTimeLabel() = default;

void OrvelTimeLabel::setDateTime(uint day, uint selectedDay)
{
    dayTime = day;
    selectedTime = selectedDay;
    updateDateText(localDate(dayTime));
}

// Writes the date and a suffix, such as "03-05 Today". On other days ZH_CN gets the long weekday
// name from the system locale, and every other language the short English one, such as "Wed".
void OrvelTimeLabel::updateDateText(const QDate &date)
{
    QString text = date.toString(QStringLiteral("MM-dd"));
    if (date == OrvelScheduleClock::today()) {
        text += QLatin1Char(' ') + tr("Today");
    } else if (OrvelHelper::getLanguage() == QLatin1String("ZH_CN")) {
        text += QLatin1Char(' ') + QLocale::system().toString(date, QStringLiteral("dddd"));
    } else {
        text += QLatin1Char(' ') + QLocale(QLocale::English).toString(date, QStringLiteral("ddd"));
    }
    labelDay->setText(text);
    // Compares seconds, not dates: a day stamped 08:00 does not match a selection at midnight of
    // that date. The list then marks the cell through setSelected when its item becomes current.
    selected = dayTime == selectedTime;
    applySelectedStyle();
}

void OrvelTimeLabel::setClassNum(int count)
{
    classNum = count;
    updateClassNumText();
}

void OrvelTimeLabel::updateClassNumText()
{
    // The plural starts at 2, so 0 and 1 both take the singular word.
    labelClassNum->setText(QString::number(classNum) + QLatin1Char(' ') + (classNum > 1 ? tr("Slots") : tr("Slot")));
}

void OrvelTimeLabel::setSelected(bool on)
{
    selected = on;
    applySelectedStyle();
}

void OrvelTimeLabel::applySelectedStyle()
{
    const QString style = selected ? QStringLiteral("QLabel{\ncolor:#ea688e;\n}") : QStringLiteral("QLabel{\ncolor:#818181;\n}");
    labelDay->setStyleSheet(style);
    labelClassNum->setStyleSheet(style);
}

QString OrvelTimeLabel::dayText() const
{
    return labelDay->text();
}

QString OrvelTimeLabel::classNumText() const
{
    return labelClassNum->text();
}

void OrvelTimeLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Only the texts change: the cell keeps the selection the list gave it.
        const bool wasSelected = selected;
        // This derives the selection again from the stored times, which setSelected does not
        // update, so the saved flag has to be put back afterwards.
        updateDateText(localDate(dayTime));
        setSelected(wasSelected);
        updateClassNumText();
    }
    QWidget::changeEvent(event);
}
