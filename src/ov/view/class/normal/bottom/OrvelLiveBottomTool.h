#pragma once

#include <QPoint>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QPushButton;

// The class tools under the courseware: class mode, drawing, teaching material, next class, volume,
// devices and beauty. It holds no logic: every control only emits, and the normal class view sets
// the controls' states and asks where a button sits to open its popup there. Which controls show
// depends on the signed-in user's role.
class OrvelLiveBottomTool : public QWidget
{
    Q_OBJECT
public:
    explicit OrvelLiveBottomTool(QWidget *parent = nullptr);

    void setModeIndex(int index);
    void setPaintToolsDisabled(bool disabled);
    void setPenChecked(bool checked);
    void setTextChecked(bool checked);
    void setColorChecked(bool checked);
    void setMaskChecked(bool checked);
    void setMaskButtonHidden(bool hidden);
    void setTipsEnabled(bool enabled);
    void setBeautyButtonVisible(bool visible);
    void setSwitchClassVisible(bool visible);

    QPoint getPenButtonPos() const;
    QPoint getColorButtonPos() const;
    QPoint getVoiceButtonPos() const;
    QPoint getVideoButtonPos() const;
    QPoint getVolumeButtonPos() const;
    QPoint getSettingButtonPos() const;
    QPoint getBeautyButtonPos() const;

    QPushButton *button(const char *objectName) const;

signals:
    void onColorClicked();
    void onClearClicked();
    void onCancelClicked();
    void onPenClicked();
    void onTextClicked();
    void onVioceClicked();
    void onTeachPlanClicked();
    void onSettingClicked();
    void onVolumeClicked();
    void onClassModeComboboxChange(int index);
    void switchClass();
    void sigBeautyClicked();
    void sigVideoClicked();
    void sigMaskClicked();
    void sigTipsClicked();
    void sigPenHoverChanged(bool hovered);

public slots:
    void onComboxChange(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *addButton(const char *name, bool checkable, const QString &toolTip = QString());
    void applyStyle();
    void logGeometry() const;
    static QPoint globalPos(const QWidget *w);

    QWidget *m_rootView = nullptr;
    QHBoxLayout *m_row = nullptr;
    QComboBox *m_classModeCombox = nullptr;
    QPushButton *m_btnPen = nullptr;
    QPushButton *m_btnText = nullptr;
    QPushButton *m_btnColor = nullptr;
    QPushButton *m_btnMask = nullptr;
    QPushButton *m_btnTips = nullptr;
    QPushButton *m_btnVoice = nullptr;
    QPushButton *m_btnVideo = nullptr;
    QPushButton *m_btnAudio = nullptr;
    QPushButton *m_btnSetting = nullptr;
    QPushButton *m_btnBeauty = nullptr;
    QPushButton *m_btnSwitchClass = nullptr;
};
