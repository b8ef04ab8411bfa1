/*
 * Shows the colour filters as a grid of picture buttons and reports a clicked one to the beauty
 * controller by its filter name. The table kFilters drives everything: the constructor makes
 * m_buttons in table order, and the lookups rely on button i belonging to entry i. A click goes
 * through onBeautySwitch(), which leaves one button checked and then calls the controller. The
 * selection can also be set from code with setSelectedFilter(), which does not call the
 * controller. Showing or moving the panel logs where the buttons lie.
 */
#include "view/faceNama/OrvelFaceNamaWidget.h"

#include "controller/OrvelFaceNamaController.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelScreenPlace.h"
#include "view/faceNama/OrvelNamaPanelFrame.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QPushButton>
#include <QTimer>

namespace {
// The filter text is both the name given to the controller and the stem of the picture files:
// "Peach" loads Peach_up.png and Peach_selected.png. Row and column are independent of the table
// order: Peach has index 3 but sits to the right of Cool, which has index 4.
struct FilterButton {
    const char *filter;
    const char *button;
    int row;
    int column;
};
// The filters in the order of their index in the beauty parameters.
const FilterButton kFilters[] = {
    {"NoFilter", "btnNoFilter", 0, 0},
    {"Natural", "btnNatural", 0, 1},
    {"Bright", "btnBright", 0, 2},
    {"Peach", "btnPeach", 1, 1},
    {"Cool", "btnCool", 1, 0},
};
} // namespace

OrvelFaceNamaWidget::OrvelFaceNamaWidget(QWidget *parent)
    : QWidget(parent)
    , OrvelView(QString::fromLatin1(OrvelViewIds::BEAUTY))
{
    m_controller = dynamic_cast<OrvelFaceNamaController *>(getController());
    setObjectName(QStringLiteral("OrvelFaceNamaWidget"));
    setFixedSize(335, 305);

    const OrvelNamaPanelFrame::Parts frame = OrvelNamaPanelFrame::build(this, QStringLiteral("faceNama"), tr("Filters"));
    auto *content = new QWidget(frame.root);
    content->setObjectName(QStringLiteral("faceNamaContent"));
    content->setAttribute(Qt::WA_StyledBackground, true);
    content->setStyleSheet(QStringLiteral("#faceNamaContent { background-color: rgb(241, 248, 254); border-bottom-left-radius: 8px; "
                                          "border-bottom-right-radius: 8px; }"));
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(20);
    // Tool tips matched to kFilters by position, so a change of order or length in one list must
    // be made in the other too.
    const QString names[] = {tr("No filter"), tr("Natural"), tr("Bright"), tr("Peach"), tr("Cool")};
    int i = 0;
    for (const FilterButton &f : kFilters) {
        const QString image = QStringLiteral(":/image/class/%1").arg(QLatin1String(f.filter));
        auto *button = OrvelNamaPanelFrame::pictureButton(content, QString::fromLatin1(f.button), names[i++],
                                                          image + QStringLiteral("_up.png"), image + QStringLiteral("_selected.png"));
        grid->addWidget(button, f.row, f.column);
        m_buttons << button;
    }
    // Row 2 holds no button and takes the spare height, which keeps the two button rows at the
    // top.
    grid->setRowStretch(2, 1);
    frame.rootLayout->addWidget(content, 1);

    setAttribute(Qt::WA_DeleteOnClose);
    // The buttons already exist here, so the controller can mark a filter while binding.
    if (m_controller)
        m_controller->setupView(this);
    connect(frame.close, &QPushButton::clicked, this, &QWidget::close);
    for (QPushButton *button : qAsConst(m_buttons))
        connect(button, &QPushButton::clicked, this, &OrvelFaceNamaWidget::onBeautySwitch);
}

OrvelFaceNamaWidget::~OrvelFaceNamaWidget() = default;

// setChecked() does not emit clicked, so marking a filter here never runs onBeautySwitch().
void OrvelFaceNamaWidget::setSelectedFilter(const QString &name)
{
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(name == QLatin1String(kFilters[i].filter));
}

QString OrvelFaceNamaWidget::selectedFilter() const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i)->isChecked())
            return QString::fromLatin1(kFilters[i].filter);
    }
    return QString();
}

QPushButton *OrvelFaceNamaWidget::filterButton(const QString &name) const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (name == QLatin1String(kFilters[i].filter))
            return m_buttons.at(i);
    }
    return nullptr;
}

// A click on a checkable button toggles it, so clicking the checked one would leave none checked.
// The loop sets every button again, which restores it; the filter is then passed on once more.
void OrvelFaceNamaWidget::onBeautySwitch()
{
    auto *clicked = qobject_cast<QPushButton *>(sender());
    const int index = m_buttons.indexOf(clicked);
    if (index < 0)
        return;
    for (QPushButton *button : qAsConst(m_buttons))
        button->setChecked(button == clicked);
    if (m_controller)
        m_controller->onBeautySwitch(QString::fromLatin1(kFilters[index].filter));
}

void OrvelFaceNamaWidget::closeEvent(QCloseEvent *event)
{
    emit sigClose();
    QWidget::closeEvent(event);
}

void OrvelFaceNamaWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The zero timer lets pending layout and move work finish before positions are read. With this
    // as its context, the call is dropped if the panel is destroyed first.
    QTimer::singleShot(0, this, &OrvelFaceNamaWidget::logPlaces);
}

void OrvelFaceNamaWidget::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isVisible())
        QTimer::singleShot(0, this, &OrvelFaceNamaWidget::logPlaces);
}

// Where the filter buttons lie on the screen, for support and for tests that press them from outside.
void OrvelFaceNamaWidget::logPlaces() const
{
    // The panel may have been hidden between the timer's start and this call.
    if (!isVisible())
        return;
    QStringList places;
    for (int i = 0; i < m_buttons.size(); ++i)
        places << QLatin1String(kFilters[i].filter) + QLatin1Char(' ') + screenPlace(m_buttons.at(i));
    qInfo().noquote() << QStringLiteral("beauty filters on screen:") << places.join(QStringLiteral("; "));
}
