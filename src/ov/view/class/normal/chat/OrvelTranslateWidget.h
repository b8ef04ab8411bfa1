#pragma once

#include <QWidget>

class QPushButton;
class QTextEdit;

// The translate box over the chat's tool row: a text to translate and a translate link. The chat
// window opens, places and deletes it.
class OrvelTranslateWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelTranslateWidget(QWidget *parent = nullptr);

    QPushButton *btnClose = nullptr;
    QTextEdit *translateInput = nullptr;
    QPushButton *btnTranslate = nullptr;

signals:
    void onCloseTranslate();
    void onTranslateText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
};
