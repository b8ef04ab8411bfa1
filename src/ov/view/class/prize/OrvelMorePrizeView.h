#pragma once

#include <QWidget>

class QListWidget;
class QListWidgetItem;

// The "More gifts" popup of the teacher's award stage: the class's award ids from the seventh on,
// as icons to click.
class OrvelMorePrizeView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kIdRole = 10000;

    explicit OrvelMorePrizeView(QWidget *parent = nullptr);
    ~OrvelMorePrizeView() override;

    QListWidget *list() const { return m_listWidget; }
    // The ids offered, in list order.
    QStringList offeredIds() const;
    // Logs where each offered gift lies on the screen, once the list has laid out its items.
    void logPlaces();

signals:
    void sigPrizeClicked(QString strPrizeName);
    void sigClose();

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void fillList();

    QListWidget *m_listWidget = nullptr;
    class QLabel *m_lblTitle = nullptr;
};
