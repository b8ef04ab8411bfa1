#pragma once

#include <QLabel>

// A one-line label for text from outside (member names): shown as plain text, cut with an
// ellipsis to the width it is given, and never asking its layout for more width than that.
class OrvelElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit OrvelElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString m_fullText;
};
