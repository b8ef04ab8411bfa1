#pragma once

#include "view/class/OrvelLiveModeView.h"
#include "view/class/normal/video/OrvelLiveVideoView.h"

#include <QWidget>

class OrvelElidedLabel;
class OrvelLiveFullVideoItem;
class OrvelLiveVideoController;
class QLabel;
class QPushButton;

// Page of class mode 2: the teacher's (or observer's) picture over the whole page, the student's
// small picture with name and likes at the side. Only the teacher has the way back.
class OrvelLiveFullView : public QWidget, public OrvelLiveVideoView, public OrvelLiveModeView
{
    Q_OBJECT
public:
    explicit OrvelLiveFullView(QWidget *parent = nullptr);
    ~OrvelLiveFullView() override;

    OrvelLiveVideoItem *getVideoItem(bool second) override;
    void attach() override;
    void detach() override;
    void enterMode() override;
    void leaveMode() override;

    void setPraiseCount(int count);
    void setUserName(const QString &name);

    bool isActive() const { return m_active; }
    OrvelLiveFullVideoItem *bigTile() const { return m_bigItem; }
    OrvelLiveFullVideoItem *smallTile() const { return m_smallItem; }

signals:
    void backToClassMode();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    OrvelLiveVideoController *controller() const;

    QWidget *m_rootWidget = nullptr;
    QWidget *m_subVideoWidget = nullptr;
    QPushButton *m_btnMinsize = nullptr;
    QLabel *m_labelLike = nullptr;
    OrvelElidedLabel *m_labelName = nullptr;
    OrvelLiveFullVideoItem *m_bigItem = nullptr;
    OrvelLiveFullVideoItem *m_smallItem = nullptr;
    bool m_nameSet = false;
    bool m_active = false;
};
