#pragma once

#include <QColor>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

// The colour popup: twelve fixed pen colours and the font size of the text tool.
class OrvelPaintBoardTool : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColorCount = 12;
    // The colour of a colour button (index = button number - 1); an index outside gives red.
    static QColor colorAt(int index);

    explicit OrvelPaintBoardTool(QWidget *parent = nullptr);

    // The colour the user's role starts drawing with; a chosen colour does not change it.
    QColor getCurColor() const { return m_color; }
    int getFontSize() const { return m_fontSize; }

signals:
    void sigColorSelected(QColor color);
    void sigFontSizeSelected(int fontSize);

public slots:
    void onColorClicked();
    void onFontSizeComboBoxClicked(const QString &strFontSize);

private:
    QComboBox *m_cbFontSize = nullptr;
    QLabel *m_lblCurColor = nullptr;
    QList<QPushButton *> m_colorButtons;
    QColor m_color;
    int m_fontSize = 20;
};
