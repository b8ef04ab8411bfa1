#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class NxAny;

// Owns the one top-level window that shows where the user is (sign-in, or the edition's schedule
// window) and switches it on the view events; ends the program on APP_QUIT_EVENT.
class OrvelViewManager : public QObject
{
    Q_OBJECT
public:
    OrvelViewManager();
    ~OrvelViewManager() override;

    QWidget *currentWindow() const { return curWindow; }
    const QString &currentViewName() const { return curViewName; }

    void onAppQuit(const QString &event, const NxAny &data);
    void onChangeView(const QString &event, const NxAny &data);

private:
    QWidget *createWindow(const QString &viewName, bool autoLogin);

    QPointer<QWidget> curWindow;
    QString curViewName;
};
