/*
 * Lays out the teacher's page, with the stage and its tools at the left and the teacher's picture
 * and a rank row at the right, and turns the controls into signals. The mode box sends its index
 * through onClassModeChange(); the prize buttons and the panel of further prizes send an id
 * through onClassPrize(). A click does not start a flight by itself: that takes a call of
 * showPrize() in the base class. The light and the panel are in no layout, so resizeEvent() places
 * them.
 */
#include "view/class/prize/OrvelLiveTeaPrizeView.h"

#include "view/class/prize/OrvelLivePrizeRotateLight.h"
#include "view/class/prize/OrvelLiveStuPrizeVideoItem.h"
#include "view/class/prize/OrvelLiveTeaPrizeVideoItem.h"
#include "view/class/prize/OrvelMorePrizeView.h"
#include "view/common/OrvelScreenPlace.h"

#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One prize button: id is what onClassPrize() carries, name is the object name the style sheet
// selects by, and image is the stem of its normal and hover pictures.
struct PrizeButton
{
    const char *id;
    const char *name;
    const char *image;
};
// The ids are the ones flyingPicture() in the base class maps to its built-in pictures. The
// buttons appear in the order of the rows.
const PrizeButton kPrizeButtons[] = {{"1", "btnCrown", "crown"},        {"2", "btnMedal", "medal"},
                                     {"3", "btnRobot", "Transformers"}, {"4", "btnToy", "doll"},
                                     {"5", "btnCar", "car"},            {"6", "btnLolly", "arovane"}};
} // namespace

OrvelLiveTeaPrizeView::OrvelLiveTeaPrizeView(QWidget *parent)
    : OrvelLivePrizeView(parent)
{
    // Creates the layouts the tiles go into and fills m_prizeIds, which the connections below run
    // through.
    buildForm();
    m_teacherItem = new OrvelLiveTeaPrizeVideoItem(this);
    m_teacherItem->setObjectName(QStringLiteral("teacherPrizeVideoItem"));
    m_teacherVideoLayout->addWidget(m_teacherItem);
    m_light = new OrvelLivePrizeRotateLight(m_praiseArea);
    // Puts the light behind whatever else the stage area holds.
    m_light->lower();
    placeLight();
    m_studentItem = new OrvelLiveStuPrizeVideoItem(this);
    m_studentItem->setObjectName(QStringLiteral("studentPrizeVideoItem"));
    m_studentItem->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The tile is the only item in its layout; the fixed size keeps it from being stretched over
    // the stage.
    m_studentItem->setFixedSize(197, 260);
    // Adding the tile to the layout makes it a child of m_praiseArea. Its position is then
    // relative to that area, so the base class maps it into the view for a flight.
    m_priseBgLayout->addWidget(m_studentItem);
    // A child of the view and not of the tool row, so it can open above the row without being
    // clipped.
    m_morePrize = new OrvelMorePrizeView(this);
    m_morePrize->hide();

    // Connected only after buildForm(): adding the first entry there moves the index from -1 to 0,
    // and that does not go out as a mode choice.
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OrvelLiveTeaPrizeView::onComboxChange);
    for (auto it = m_prizeIds.cbegin(); it != m_prizeIds.cend(); ++it)
        connect(it.key(), &QPushButton::clicked, this, &OrvelLiveTeaPrizeView::onPrizeClicked);
    connect(m_btnMore, &QPushButton::clicked, this, &OrvelLiveTeaPrizeView::onMoreClicked);
    // Signal to signal: an id picked in the panel leaves the page the same way as one from a prize
    // button.
    connect(m_morePrize, &OrvelMorePrizeView::sigPrizeClicked, this, &OrvelLivePrizeView::onClassPrize);
    connect(m_morePrize, &OrvelMorePrizeView::sigClose, this, &OrvelLiveTeaPrizeView::onMorePrizeClose);
}

OrvelLiveTeaPrizeView::~OrvelLiveTeaPrizeView() = default;

void OrvelLiveTeaPrizeView::buildForm()
{
    setObjectName(QStringLiteral("OrvelLiveTeaPrizeView"));
    resize(1044, 649);
    auto *horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    auto *praiseWorkArea = new QWidget(this);
    praiseWorkArea->setObjectName(QStringLiteral("praiseWorkArea"));
    auto *verticalLayout_2 = new QVBoxLayout(praiseWorkArea);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    m_praiseArea = new QWidget(praiseWorkArea);
    m_praiseArea->setObjectName(QStringLiteral("praiseArea"));
    m_priseBgLayout = new QHBoxLayout(m_praiseArea);
    m_priseBgLayout->setObjectName(QStringLiteral("priseBgLayout"));
    verticalLayout_2->addWidget(m_praiseArea, 1);

    m_praiseTool = new QWidget(praiseWorkArea);
    m_praiseTool->setObjectName(QStringLiteral("praiseTool"));
    m_praiseTool->setAttribute(Qt::WA_StyledBackground, true);
    m_praiseTool->setFixedHeight(46);
    auto *horizontalLayout_5 = new QHBoxLayout(m_praiseTool);
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    horizontalLayout_5->setContentsMargins(10, 0, 0, 0);
    m_comboBox = new QComboBox(m_praiseTool);
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    m_comboBox->setFixedSize(130, 28);
    // The empty entries only fix the count; retranslate() names them by index. The index is also
    // the mode number that is sent, so the order matters.
    m_comboBox->addItems({QString(), QString(), QString()});
    horizontalLayout_5->addWidget(m_comboBox);
    auto *horizontalWidget_2 = new QWidget(m_praiseTool);
    horizontalWidget_2->setObjectName(QStringLiteral("horizontalWidget_2"));
    horizontalWidget_2->setFixedHeight(44);
    auto *horizontalLayout_3 = new QHBoxLayout(horizontalWidget_2);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_3->addStretch(1);
    QString buttonStyle;
    for (const PrizeButton &b : kPrizeButtons) {
        auto *button = new QPushButton(horizontalWidget_2);
        button->setObjectName(QLatin1String(b.name));
        button->setFixedSize(44, 44);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        horizontalLayout_3->addWidget(button);
        // Used both ways: onPrizeClicked() finds the id by the button, prizeButton() the button by
        // the id.
        m_prizeIds.insert(button, QLatin1String(b.id));
        // For the first row this gives #btnCrown the picture crown.png, and crown_hover.png under
        // the mouse or while pressed.
        buttonStyle += QStringLiteral("#%1 { border: none; border-image: url(:/image/background/%2.png); }"
                                      "#%1:hover, #%1:pressed, #%1:checked { border-image: url(:/image/background/%2_hover.png); }")
                           .arg(QLatin1String(b.name), QLatin1String(b.image));
    }
    m_btnMore = new QPushButton(horizontalWidget_2);
    m_btnMore->setObjectName(QStringLiteral("btnMore"));
    m_btnMore->setFixedSize(46, 42);
    // Checkable so that the button can keep its pressed look for as long as the panel is open.
    m_btnMore->setCheckable(true);
    m_btnMore->setCursor(Qt::PointingHandCursor);
    m_btnMore->setFocusPolicy(Qt::NoFocus);
    horizontalLayout_3->addWidget(m_btnMore);
    horizontalLayout_3->addStretch(1);
    horizontalLayout_5->addWidget(horizontalWidget_2, 1);
    verticalLayout_2->addWidget(m_praiseTool);
    horizontalLayout->addWidget(praiseWorkArea, 1);

    m_rightColumn = new QWidget(this);
    m_rightColumn->setObjectName(QStringLiteral("verticalWidget"));
    m_rightColumn->setMaximumWidth(280);
    auto *verticalLayout = new QVBoxLayout(m_rightColumn);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);
    auto *verticalWidget1 = new QWidget(m_rightColumn);
    verticalWidget1->setObjectName(QStringLiteral("verticalWidget1"));
    verticalWidget1->setMinimumHeight(180);
    verticalWidget1->setMaximumHeight(210);
    auto *verticalLayout_3 = new QVBoxLayout(verticalWidget1);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(6, 6, 6, 6);
    // Stays empty here; the constructor adds the teacher's tile once the form is built.
    m_teacherVideoLayout = new QVBoxLayout();
    m_teacherVideoLayout->setObjectName(QStringLiteral("teacherVideoLayout"));
    verticalLayout_3->addLayout(m_teacherVideoLayout);
    verticalLayout->addWidget(verticalWidget1);
    auto *verticalWidget_3 = new QWidget(m_rightColumn);
    verticalWidget_3->setObjectName(QStringLiteral("verticalWidget_3"));
    verticalWidget_3->setAttribute(Qt::WA_StyledBackground, true);
    verticalWidget_3->setFixedHeight(40);
    auto *rankTitleLayout = new QVBoxLayout(verticalWidget_3);
    m_rankTitle = new QLabel(verticalWidget_3);
    m_rankTitle->setObjectName(QStringLiteral("label"));
    rankTitleLayout->addWidget(m_rankTitle);
    verticalLayout->addWidget(verticalWidget_3);
    auto *studentInfoWidget = new QWidget(m_rightColumn);
    studentInfoWidget->setObjectName(QStringLiteral("studentInfoWidget"));
    studentInfoWidget->setAttribute(Qt::WA_StyledBackground, true);
    // Makes the row repaint when the mouse enters or leaves, as its :hover rule needs.
    studentInfoWidget->setAttribute(Qt::WA_Hover, true);
    studentInfoWidget->setFixedHeight(60);
    auto *rowLayout = new QHBoxLayout(studentInfoWidget);
    rowLayout->setContentsMargins(0, 0, 8, 0);
    auto *label_2 = new QLabel(studentInfoWidget);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setFixedWidth(5);
    rowLayout->addWidget(label_2);
    auto *label_3 = new QLabel(studentInfoWidget);
    label_3->setObjectName(QStringLiteral("label_3"));
    label_3->setFixedSize(34, 34);
    // Fits the avatar into 34x34 whatever the size of its file.
    label_3->setScaledContents(true);
    label_3->setPixmap(QPixmap(QStringLiteral(":image/login/default_avatar.png")));
    rowLayout->addWidget(label_3);
    rowLayout->addStretch(1);
    m_rankName = new QLabel(studentInfoWidget);
    m_rankName->setObjectName(QStringLiteral("labelName"));
    // Plain text keeps markup in a nickname from being rendered.
    m_rankName->setTextFormat(Qt::PlainText);
    rowLayout->addWidget(m_rankName);
    rowLayout->addStretch(1);
    m_rankLikes = new QLabel(QStringLiteral("0"), studentInfoWidget);
    m_rankLikes->setObjectName(QStringLiteral("labelLikeNum"));
    m_rankLikes->setMinimumWidth(20);
    m_rankLikes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rowLayout->addWidget(m_rankLikes);
    auto *label_6 = new QLabel(studentInfoWidget);
    label_6->setObjectName(QStringLiteral("label_6"));
    label_6->setPixmap(QPixmap(QStringLiteral(":/image/background/praise.png")));
    rowLayout->addWidget(label_6);
    verticalLayout->addWidget(studentInfoWidget);
    verticalLayout->addStretch(1);
    horizontalLayout->addWidget(m_rightColumn);

    // The three #btnMore rules cut one picture differently, leaving its left, middle and right
    // part for the normal, hover and pressed look. The rank row's labels are selected through
    // #studentInfoWidget because the sheet also reaches the child widgets, and the student's tile
    // has labels with the same object names, labelName and labelLikeNum.
    setStyleSheet(buttonStyle + QStringLiteral(
        "#OrvelLiveTeaPrizeView { background-color: rgb(47, 50, 68); }"
        "#praiseTool { background-color: rgba(49, 49, 49, 0.9); }"
        "#btnMore { border: none; border-image: url(:/image/class/more.png) 0 92 0 0; }"
        "#btnMore:hover { border-image: url(:/image/class/more.png) 0 46 0 46; }"
        "#btnMore:pressed, #btnMore:checked { border-image: url(:/image/class/more.png) 0 0 0 92; }"
        "#verticalWidget_3 { background-color: rgb(47, 50, 68); }"
        "#verticalWidget_3 #label { color: white; font-weight: 75; font-size: 11pt; font-family: \"微软雅黑\"; }"
        "#studentInfoWidget { background-color: white; }"
        "#studentInfoWidget:hover { background-color: #cccccc; }"
        "#label_2 { background-color: rgb(240, 100, 80); }"
        "#studentInfoWidget #labelName, #studentInfoWidget #labelLikeNum { font-size: 16px; color: #666666; }"));
    // A QWidget subclass does not paint the background from its style sheet without this.
    setAttribute(Qt::WA_StyledBackground, true);
    // Comes last because it writes to the mode box and both rank labels, which have to exist by
    // then.
    retranslate();
}

void OrvelLiveTeaPrizeView::retranslate()
{
    const QSignalBlocker blocker(m_comboBox); // names only: not a mode change
    m_comboBox->setItemText(0, tr("Class Mode"));
    m_comboBox->setItemText(1, tr("Award Mode"));
    m_comboBox->setItemText(2, tr("Full Mode"));
    m_rankTitle->setText(tr("Rank List"));
    // Once a student is set the label holds a real name, which a language change must not replace.
    if (!m_rankSet)
        m_rankName->setText(tr("student name"));
}

void OrvelLiveTeaPrizeView::changeEvent(QEvent *event)
{
    OrvelLivePrizeView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void OrvelLiveTeaPrizeView::placeLight()
{
    // Covers what the right column and the tool row leave: a view of 1044x649 with a column of 280
    // and a row of 46 gives 764x603. Layout margins and spacing are not subtracted; the stage area
    // clips what reaches beyond it.
    m_light->resize(width() - m_rightColumn->width(), height() - m_praiseTool->height());
}

void OrvelLiveTeaPrizeView::placeMorePrize()
{
    const QPoint b = m_btnMore->mapTo(this, QPoint(0, 0));
    // Centred on the button and 10 pixels above it. With the button at 700,600 and 46 wide, a
    // panel of 300x200 goes to 573,390.
    m_morePrize->move(b.x() + m_btnMore->width() / 2 - m_morePrize->width() / 2, b.y() - m_morePrize->height() - 10);
}

void OrvelLiveTeaPrizeView::resizeEvent(QResizeEvent *event)
{
    OrvelLivePrizeView::resizeEvent(event);
    placeLight();
    placeMorePrize();
    // Nothing is logged while the page is hidden; showEvent() does it when the page appears.
    if (isVisible())
        logPlaces();
}

void OrvelLiveTeaPrizeView::showEvent(QShowEvent *event)
{
    OrvelLivePrizeView::showEvent(event);
    logPlaces();
}

// Where the mode choice and the prize buttons lie on the screen.
void OrvelLiveTeaPrizeView::logPlaces() const
{
    QStringList places{QStringLiteral("comboBox ") + screenPlace(m_comboBox)};
    // Each entry is a prize id followed by its button's place, in the order of the table.
    for (const PrizeButton &b : kPrizeButtons)
        places << QStringLiteral("%1 %2").arg(QLatin1String(b.id), screenPlace(prizeButton(QLatin1String(b.id))));
    if (m_btnMore->isVisibleTo(this))
        places << QStringLiteral("btnMore ") + screenPlace(m_btnMore);
    qInfo().noquote() << QStringLiteral("award tools on screen:") << places.join(QStringLiteral("; "));
}

// Nothing on this page is filled from the teacher's data here; the tile itself is reached through
// getVideoItem(false).
void OrvelLiveTeaPrizeView::updateTeacherInfo(const OrvelUserInfo &) {}

// Changes only the rank row. The tile's own name and like count are set through the tile's
// updateUserInfo().
void OrvelLiveTeaPrizeView::updateStudentInfo(const OrvelUserInfo &user)
{
    m_rankSet = true;
    m_rankName->setText(user.nickname);
    m_rankLikes->setText(QString::number(user.likeCount));
}

void OrvelLiveTeaPrizeView::setMode(int mode)
{
    // A different index makes the box emit currentIndexChanged, so onClassModeChange() goes out
    // just as for a choice made by hand; setting the current index again emits nothing.
    m_comboBox->setCurrentIndex(mode);
}

int OrvelLiveTeaPrizeView::modeIndex() const
{
    return m_comboBox->currentIndex();
}

OrvelLiveVideoItem *OrvelLiveTeaPrizeView::getVideoItem(bool second)
{
    // One side is cast because the two tile classes share only their bases, and the conditional
    // needs one type.
    return second ? static_cast<OrvelLiveVideoItem *>(m_studentItem) : m_teacherItem;
}

QWidget *OrvelLiveTeaPrizeView::studentTile() const
{
    return m_studentItem;
}

QPushButton *OrvelLiveTeaPrizeView::prizeButton(const QString &prizeId) const
{
    // Searches the map by value. The ids in the table are unique, so one button at most fits; an
    // id without a button here, such as 7, gives null.
    return m_prizeIds.key(prizeId, nullptr);
}

void OrvelLiveTeaPrizeView::onComboxChange(int mode)
{
    emit onClassModeChange(mode);
}

void OrvelLiveTeaPrizeView::onPrizeClicked()
{
    // One slot serves the whole row, so sender() tells which button was clicked. If the slot is
    // called directly, sender() is null, which is not in the map, and nothing is emitted.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (m_prizeIds.contains(button))
        emit onClassPrize(m_prizeIds.value(button));
}

void OrvelLiveTeaPrizeView::onMoreClicked()
{
    // The click has already toggled the checkable button, so each branch sets the checked state to
    // match what happens to the panel.
    if (!m_morePrize->isHidden()) {
        m_btnMore->setChecked(false);
        m_morePrize->hide();
        return;
    }
    m_btnMore->setChecked(true);
    m_morePrize->show();
    m_morePrize->raise();
    // Placed again on opening, because the tool row may have been laid out anew since the last
    // resize, for example when the button itself was shown. The place is logged only after that.
    placeMorePrize();
    m_morePrize->logPlaces();
}

void OrvelLiveTeaPrizeView::onMorePrizeClose()
{
    // Closing from inside the panel does not click the button, so its checked state has to be
    // cleared here.
    m_btnMore->setChecked(false);
    m_morePrize->hide();
}

void OrvelLiveTeaPrizeView::setMoreGiftsEnabled(bool enabled)
{
    m_moreGifts = enabled;
    // Hiding the button also gives up its room in the tool row, and the stretches on both sides
    // centre the prize buttons again.
    m_btnMore->setVisible(enabled);
    if (enabled || m_morePrize->isHidden())
        return;
    m_morePrize->hide();
    dropMoreGiftPicture();
}
