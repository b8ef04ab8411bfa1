/*
 * Runs the chat panel: a list of message rows above a row of tools and a text input. Messages
 * arrive through the view's add methods and become row widgets; the paths of pictures are also
 * gathered in one list, which is handed to the viewer when a picture is clicked. Text, pictures
 * and translation requests go out through the controller, which is looked up on each use and may
 * be absent. The file dialog and the screen cut run nested event loops in which the panel can be
 * deleted, so both hold a guarded pointer.
 */
#include "view/class/normal/chat/OrvelLiveChatWidget.h"

#include "app/OrvelEvents.h"
#include "controller/OrvelLiveChatController.h"
#include "utils/OrvelSessionData.h"
#include "view/class/normal/chat/OrvelLiveChatDelegate.h"
#include "view/class/normal/chat/OrvelLiveChatScreenShotWidget.h"
#include "view/class/normal/chat/OrvelTranslateWidget.h"
#include "view/class/normal/chat/WidgetMessageItemLeft.h"
#include "view/class/normal/chat/WidgetMessageItemRight.h"
#include "view/class/normal/chat/WidgetSysMessage.h"
#include "view/common/OrvelMessagePresenter.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtDebug>

#include <memory>

namespace {

// Returns a reference so that setMinimiseWaitForTesting can change the value; it is shared by all
// panels.
int &minimiseWaitMs()
{
    static int ms = OrvelLiveChatWidget::kMinimiseWaitMs;
    return ms;
}

// Tool pictures are strips of normal, hover and pressed states, `step` px apart.
QString stripStyle(const QString &image, int step)
{
    // With a step of 34 the normal state cuts 68 px from the right, hover cuts 34 from each side
    // and pressed cuts 68 from the left, so each leaves one third of a 102 px strip.
    return QStringLiteral("QPushButton { border: none; border-image: url(%1) 0 %2 0 0; }"
                          "QPushButton:hover { border-image: url(%1) 0 %3 0 %3; }"
                          "QPushButton:pressed { border-image: url(%1) 0 0 0 %2; }")
        .arg(image)
        .arg(2 * step)
        .arg(step);
}

// Waits, inside a local loop, until the window has left the screen or the wait is over.
void waitUntilHidden(QWidget *window)
{
    // The loop below handles other events, and one of them may delete the window.
    QPointer<QWidget> guard(window);
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    // Capturing the locals by reference works because they live until loop.exec() has returned.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // A null or deleted window, or one without a native handle, counts as hidden, so the wait
        // then ends at the first tick after about 10 ms.
        const bool shown = guard && guard->windowHandle() && guard->windowHandle()->isExposed()
            && !guard->isMinimized();
        // The time limit keeps the loop from running on when the window system goes on reporting
        // the window as exposed.
        if (!shown || clock.elapsed() >= minimiseWaitMs())
            loop.quit();
    });
    poll.start();
    loop.exec();
}

} // namespace

OrvelLiveChatWidget::OrvelLiveChatWidget(QWidget *parent)
    : QWidget(parent)
    , OrvelLiveChatView(OrvelViewIds::LIVE_CHAT)
{
    setObjectName(QStringLiteral("OrvelLiveChatWidget"));
    m_delegate = new OrvelLiveChatDelegate(this);
    buildForm();
    // The panel must see Enter before the editor does; see eventFilter.
    chatInput->installEventFilter(this);
    connect(btnSend, &QPushButton::clicked, this, &OrvelLiveChatWidget::sendMessage);
    connect(btnSendPic, &QPushButton::clicked, this, &OrvelLiveChatWidget::onSendPicture);
    connect(btnScreenShot, &QPushButton::clicked, this, &OrvelLiveChatWidget::onScreenCut);
    connect(btnAppCut, &QPushButton::clicked, this, &OrvelLiveChatWidget::onAppCut);
    connect(btnTranslate, &QPushButton::clicked, this, &OrvelLiveChatWidget::onShowTranslate);
    connect(listWidget, &QListWidget::itemClicked, this, &OrvelLiveChatWidget::onItemClicked);
    // Last: the controller shows lines only once the panel is complete.
    if (IOrvelCtroller *c = getController())
        c->setupView(this);
}

OrvelLiveChatWidget::~OrvelLiveChatWidget()
{
    qInfo() << "OrvelLiveChatWidget::~OrvelLiveChatWidget begin...";
    // The view base unbinds the controller after this.
    listWidget->clear(); // items and their row widgets
    qInfo() << "OrvelLiveChatWidget::~OrvelLiveChatWidget end...";
}

void OrvelLiveChatWidget::buildForm()
{
    resize(194, 157);
    setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    listWidget = new QListWidget(this);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    listWidget->setFrameShape(QFrame::NoFrame);
    listWidget->setStyleSheet(QStringLiteral("QListWidget { background-color: rgb(242, 245, 248); border: none; outline: none; }"
                                             "QListWidget::item:hover, QListWidget::item:selected { background: transparent; }"));
    listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are not selectable, but itemClicked still fires, and that is what opens pictures.
    listWidget->setSelectionMode(QAbstractItemView::NoSelection);
    // Rows differ in height; scrolling by item would jump over a tall one in a single step.
    listWidget->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(listWidget);

    chatToolWidget = new QWidget(this);
    chatToolWidget->setObjectName(QStringLiteral("chatToolWidget"));
    chatToolWidget->setFixedHeight(90);
    chatToolWidget->setAttribute(Qt::WA_StyledBackground, true);
    chatToolWidget->setStyleSheet(QStringLiteral("#chatToolWidget { background-color: rgb(250, 250, 250); }"));
    auto *tool = new QVBoxLayout(chatToolWidget);
    tool->setSpacing(0);
    tool->setContentsMargins(0, 0, 0, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->setContentsMargins(5, 0, 0, 0);
    // Each call adds its button to the row at once, so the order of the calls below is the order
    // from left to right.
    auto makeTool = [&](const char *name, int side, const QString &style) {
        auto *button = new QPushButton(chatToolWidget);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(side, side);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(style);
        buttons->addWidget(button);
        return button;
    };
    btnSendPic = makeTool("btnSendPic", 34, stripStyle(QStringLiteral(":/image/class/icon_pic.png"), 34));
    btnScreenShot = makeTool("btnScreenShot", 34, stripStyle(QStringLiteral(":/image/class/icon_cut.png"), 34));
    btnAppCut = makeTool("btnAppCut", 26,
                         QStringLiteral("QPushButton { border: none; border-image: url(:/image/class/screen_shot_app.png); }"));
    btnTranslate = makeTool("btnTranslate", 24, stripStyle(QStringLiteral(":/image/class/btnTrant.png"), 24));
    buttons->addStretch();
    tool->addLayout(buttons);

    auto *inputArea = new QWidget(chatToolWidget);
    inputArea->setObjectName(QStringLiteral("chatInputWidget"));
    auto *inputAreaLayout = new QHBoxLayout(inputArea);
    inputAreaLayout->setContentsMargins(8, 5, 8, 5);
    auto *inputFrame = new QWidget(inputArea);
    inputFrame->setObjectName(QStringLiteral("inputWidget"));
    inputFrame->setAttribute(Qt::WA_StyledBackground, true);
    inputFrame->setStyleSheet(QStringLiteral("#inputWidget { border-radius: 10px; border: 1px solid #cccccc; }"));
    auto *inputLayout = new QHBoxLayout(inputFrame);
    inputLayout->setSpacing(3);
    inputLayout->setContentsMargins(3, 3, 3, 3);
    chatInput = new QTextEdit(inputFrame);
    chatInput->setObjectName(QStringLiteral("chatInput"));
    // Typed and pasted text stays text: a pasted page never turns into markup.
    chatInput->setAcceptRichText(false);
    chatInput->setStyleSheet(QStringLiteral("QTextEdit { background-color: rgb(252, 254, 255); border: 1px solid red;"
                                            " margin: 2px; color: #555555; font-weight: 75; font-size: 12pt;"
                                            " font-family: \"微软雅黑\"; }"));
    chatInput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chatInput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inputLayout->addWidget(chatInput);
    auto *sendColumn = new QWidget(inputFrame);
    sendColumn->setObjectName(QStringLiteral("verticalWidget"));
    sendColumn->setFixedWidth(78);
    sendColumn->setStyleSheet(QStringLiteral("#verticalWidget { background: transparent; }"));
    auto *sendLayout = new QVBoxLayout(sendColumn);
    sendLayout->setContentsMargins(0, 0, 0, 0);
    btnSend = new QPushButton(sendColumn);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setFixedWidth(78);
    btnSend->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    btnSend->setStyleSheet(QStringLiteral("QPushButton { background-color: #f06450; border-radius: 8px; color: white;"
                                          " font-weight: 75; font-size: 14px; font-family: \"微软雅黑\"; }"));
    sendLayout->addWidget(btnSend);
    inputLayout->addWidget(sendColumn);
    inputAreaLayout->addWidget(inputFrame);
    tool->addWidget(inputArea);
    layout->addWidget(chatToolWidget);
    // Comes last because it sets texts on the buttons created above.
    retranslate();
}

void OrvelLiveChatWidget::retranslate()
{
    setWindowTitle(tr("Form"));
    btnSendPic->setToolTip(tr("Send Picture"));
    btnScreenShot->setToolTip(tr("Screen Cut"));
    btnAppCut->setToolTip(tr("Application Cut"));
    btnTranslate->setToolTip(tr("Translate"));
    btnSend->setText(tr("Send"));
}

void OrvelLiveChatWidget::changeEvent(QEvent *event)
{
    // Qt sends this event when the translators change, and texts set in code are not renewed by
    // themselves.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

OrvelLiveChatController *OrvelLiveChatWidget::controller() const
{
    // Null when no controller is bound or it is of another type, so callers test the result before
    // using it.
    return dynamic_cast<OrvelLiveChatController *>(getController());
}

void OrvelLiveChatWidget::setMinimiseWaitForTesting(int ms)
{
    // A negative value restores the default; 0 is kept and ends the wait at the first tick.
    minimiseWaitMs() = ms >= 0 ? ms : kMinimiseWaitMs;
}

void OrvelLiveChatWidget::addRightMessage(const OrvelChatInfo &info)
{
    auto *row = new WidgetMessageItemRight(listWidget);
    row->bindData(info);
    // Comes after bindData because the height of the list item is taken from the row as it is at
    // this moment.
    appendItemWidget(row);
    // Only pictures with a path enter the list, in the order they arrive, so the viewer can step
    // through sent and received ones together.
    if (info.chatType == OrvelChatInfo::Image && !info.filePath.isEmpty())
        m_images << info.filePath;
}

void OrvelLiveChatWidget::addLeftMessage(const OrvelChatInfo &info, const QString &localPath)
{
    auto *row = new WidgetMessageItemLeft(listWidget);
    row->bindData(info, localPath);
    appendItemWidget(row);
    // Records the local path, not the one in the message, since the viewer opens files on this
    // machine.
    if (info.chatType == OrvelChatInfo::Image && !localPath.isEmpty())
        m_images << localPath;
}

void OrvelLiveChatWidget::addSysMessage(const OrvelChatInfo &info)
{
    auto *row = new WidgetSysMessage(listWidget);
    row->setMessage(info.chatContent);
    appendItemWidget(row);
}

void OrvelLiveChatWidget::appendTranslateText(const QString &text)
{
    // As plain text in a paragraph of its own: the service's answer is never markup.
    QTextCursor cursor(chatInput->document());
    // The text goes to the end of the input, wherever the user's cursor stands.
    cursor.movePosition(QTextCursor::End);
    // An empty input gets no new block, which would otherwise leave a blank first line.
    if (!chatInput->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
    chatInput->setTextCursor(cursor);
}

void OrvelLiveChatWidget::appendItemWidget(QWidget *row)
{
    const int width = listWidget->width();
    auto *item = new QListWidgetItem;
    // The item's height is fixed here and is not worked out again when the panel is resized.
    item->setSizeHint(QSize(width, row->height()));
    row->setFixedWidth(width);
    listWidget->addItem(item);
    // The item has to be in the list before a widget can be set for it. From then on the list owns
    // the row, so clearing the list deletes it too.
    listWidget->setItemWidget(item, row);
    listWidget->scrollToBottom();
}

void OrvelLiveChatWidget::sendMessage()
{
    QString text = chatInput->toPlainText();
    qInfo().noquote() << "OrvelLiveChatWidget::sendMessage str:" + text;
    // A lone newline is what the Enter key leaves in an input that was just cleared, so it counts
    // as empty.
    if (text.isEmpty() || text == QLatin1String("\n"))
        return;
    // Enter sends first and only then reaches the editor. After "hi" is sent and the input
    // cleared, the editor adds the newline, so typing "ok" gives "\nok"; dropping the first
    // character sends "ok". Only one newline is removed.
    if (text.size() > 1 && text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    if (OrvelLiveChatController *c = controller())
        c->sendTextMessage(text);
    chatInput->clear();
}

bool OrvelLiveChatWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Modifiers are not looked at, so Shift with Enter sends as well. The event is not consumed
    // here but passed on to the base class, and the editor then handles the key itself, which is
    // why sendMessage copes with a leading newline.
    if (watched == chatInput && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            sendMessage();
    }
    return QWidget::eventFilter(watched, event);
}

void OrvelLiveChatWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int width = listWidget->width();
    for (int i = 0; i < listWidget->count(); ++i) {
        // Only widths follow the panel. An item without a row widget gives null and is passed
        // over.
        if (QWidget *row = listWidget->itemWidget(listWidget->item(i)))
            row->setFixedWidth(width);
    }
}

void OrvelLiveChatWidget::onItemClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    // Gives null for an item without a widget and for a row that is not a WidgetMessageItemBase; a
    // click there does nothing.
    auto *row = qobject_cast<WidgetMessageItemBase *>(listWidget->itemWidget(item));
    if (!row)
        return;
    qInfo().noquote() << "widget->showImageFile: " + row->showImageFile;
    if (row->showImageFile.isEmpty())
        return;
    // Finds the first match, so a picture that was sent twice opens at its earlier place in the
    // list.
    const int index = m_images.indexOf(row->showImageFile);
    // A path can be listed before its file is there, so the file is checked at the time of the
    // click.
    if (index >= 0 && QFileInfo::exists(row->showImageFile))
        emit sigImageViewer(m_images, index);
}

void OrvelLiveChatWidget::onSendPicture()
{
    // Tells after the dialog whether the panel still exists; no member may be used before that
    // check.
    QPointer<OrvelLiveChatWidget> self(this);
    const QString file = OrvelMessagePresenter::getOpenFileName(
        this, tr("Chose Picture"), QString(), tr("Images (*.png *.bmp *.jpg *.jpeg);;All files (*)"));
    // The class may have ended while the dialog was open.
    if (!self || file.isEmpty() || !OrvelSessionData::instance().isInClass())
        return;
    if (OrvelLiveChatController *c = controller())
        c->sendImage(file);
}

void OrvelLiveChatWidget::onSendCutImage(const QString &filePath)
{
    if (!OrvelSessionData::instance().isInClass())
        return;
    if (OrvelLiveChatController *c = controller())
        c->sendImage(filePath);
}

void OrvelLiveChatWidget::onShowTranslate()
{
    // The button works as a switch: a second click closes the popup. The pointer is cleared at
    // once although the deletion comes later, so a further click builds a new popup.
    if (m_translate) {
        m_translate->deleteLater();
        m_translate = nullptr;
        return;
    }
    m_translate = new OrvelTranslateWidget(this);
    // Centres the popup on the button and rests it on the tool area's upper edge. For a button at
    // x 80 with width 24 and a popup 100 wide, x is 80 + 12 - 50 = 42.
    m_translate->move(btnTranslate->mapTo(this, QPoint(0, 0)).x() + btnTranslate->width() / 2 - m_translate->width() / 2,
                      chatToolWidget->y() - m_translate->height());
    connect(m_translate, &OrvelTranslateWidget::onCloseTranslate, this, [this] {
        // The popup is still emitting this signal, so it is deleted later and not on the spot.
        if (m_translate)
            m_translate->deleteLater();
        m_translate = nullptr;
    });
    connect(m_translate, &OrvelTranslateWidget::onTranslateText, this, [this](const QString &text) {
        if (OrvelLiveChatController *c = controller())
            c->translate(text);
    });
    m_translate->show();
    m_translate->raise();
}

void OrvelLiveChatWidget::onScreenCut()
{
    runCut(true);
}

void OrvelLiveChatWidget::onAppCut()
{
    runCut(false);
}

void OrvelLiveChatWidget::runCut(bool minimiseWindows)
{
    // The cut runs a nested loop: leaving the class meanwhile deletes this panel.
    QPointer<OrvelLiveChatWidget> self(this);
    // Has no parent on purpose: a parent deleted during the cut would delete the dialog too, and
    // the unique_ptr would then delete it a second time.
    auto dialog = std::make_unique<OrvelLiveChatScreenShotWidget>(nullptr);
    if (minimiseWindows) {
        // The windows are asked to go away before the grab, so that they do not end up in the
        // picture.
        OrvelEvents::dispatchDirect(OrvelEvents::LIVE_SHOW_MIN);
        OrvelEvents::dispatchDirect(OrvelEvents::SCHEDULE_SHOW_MIN);
        // The two events above may already have led to the panel's deletion, hence the check
        // before window() is called.
        waitUntilHidden(self ? window() : nullptr);
    }
    // The wait handles events as well, so the guard is tested again. When the panel is gone the
    // cut is skipped, but the windows are still brought back below.
    if (self) {
        // With the panel as receiver, Qt drops this connection by itself if the panel is deleted
        // while the dialog runs.
        connect(dialog.get(), &OrvelLiveChatScreenShotWidget::sendChatImage, this,
                &OrvelLiveChatWidget::onSendCutImage);
        // Without a picture of the screen the dialog is never run.
        if (dialog->grabScreen()) {
            dialog->setWindowState(Qt::WindowActive);
            OrvelMessagePresenter::exec(dialog.get());
        }
    }
    // Reached on every path, also after a failed grab or the loss of the panel, and therefore uses
    // no member. The windows return in the reverse order of their minimising.
    if (minimiseWindows) {
        OrvelEvents::dispatchDirect(OrvelEvents::SCHEDULE_SHOW_MAX);
        OrvelEvents::dispatchDirect(OrvelEvents::LIVE_SHOW_MAX);
    }
}
