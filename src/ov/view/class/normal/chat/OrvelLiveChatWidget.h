#pragma once

#include "view/class/normal/chat/OrvelLiveChatView.h"
#include "view/class/normal/chat/OrvelTranslateWidget.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class OrvelLiveChatController;
class OrvelLiveChatDelegate;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextEdit;

// The chat panel of the normal class view: the lines as a list of row widgets, the input box and
// the tool row (send picture, screen cut, application cut, translate, send). Everything the user
// does goes to the chat controller; a click on a picture row asks for the picture viewer.
class OrvelLiveChatWidget : public QWidget, public OrvelLiveChatView
{
    Q_OBJECT
public:
    explicit OrvelLiveChatWidget(QWidget *parent = nullptr);
    ~OrvelLiveChatWidget() override;

    void addRightMessage(const OrvelChatInfo &info) override;
    void addLeftMessage(const OrvelChatInfo &info, const QString &localPath) override;
    void addSysMessage(const OrvelChatInfo &info) override;
    void appendTranslateText(const QString &text) override;

    // The normal class view sizes the panel to this under the video column.
    QSize sizeHint() const override { return QSize(280, 260); }

    QStringList imageList() const { return m_images; }
    OrvelTranslateWidget *translateBox() const { return m_translate; }

    // How long a screen cut waits for the class window to leave the screen before it grabs; the
    // window system minimises asynchronously. Tests shorten it.
    static constexpr int kMinimiseWaitMs = 800;
    static void setMinimiseWaitForTesting(int ms);

    QListWidget *listWidget = nullptr;
    QWidget *chatToolWidget = nullptr;
    QPushButton *btnSendPic = nullptr;
    QPushButton *btnScreenShot = nullptr;
    QPushButton *btnAppCut = nullptr;
    QPushButton *btnTranslate = nullptr;
    QTextEdit *chatInput = nullptr;
    QPushButton *btnSend = nullptr;

signals:
    void sigImageViewer(QStringList sltChatImages, int nCurIndex);

public slots:
    void sendMessage();
    void onSendPicture();
    void onScreenCut();
    void onAppCut();
    void onShowTranslate();
    void onItemClicked(QListWidgetItem *item);
    void onSendCutImage(const QString &filePath);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslate();
    void appendItemWidget(QWidget *row);
    void runCut(bool minimiseWindows);
    OrvelLiveChatController *controller() const;

    OrvelLiveChatDelegate *m_delegate = nullptr;
    QPointer<OrvelTranslateWidget> m_translate;
    QStringList m_images;
};
