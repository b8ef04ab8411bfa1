#pragma once

#include "view/common/OrvelView.h"

#include <QString>
#include <QWidget>

class OrvelStickerNamaController;
class QPushButton;

// The face-sticker panel for one member's camera, placed beside that member's tile. Closing or a
// choice only hides it, so it keeps its checked sticker for the next opening.
class OrvelStickerNamaWidget : public QWidget, public OrvelView
{
    Q_OBJECT
public:
    explicit OrvelStickerNamaWidget(const QString &userId, QWidget *parent = nullptr);
    ~OrvelStickerNamaWidget() override;

    QString userId() const { return m_userId; }
    // Back to no sticker for the panel's member.
    void resetSticker();
    int resetCount() const { return m_resets; }
    // The checked sticker's id.
    QString selectedSticker() const;
    QPushButton *stickerButton(const QString &id) const;

    // The ten stickers in the order of their index: ids and button names.
    static const QStringList &stickerIds();
    static const QStringList &buttonNames();

signals:
    void sigClose(QString uid);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void onStickerSwitch();

private:
    void check(QPushButton *button);
    void pass(const QString &stickerId);

    OrvelStickerNamaController *m_controller = nullptr;
    QString m_userId;
    QList<QPushButton *> m_buttons;
    int m_resets = 0;
};
