#pragma once

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// The like picker: the trophy and the class's enabled effects, one click sends one.
class OrvelLikeEffectWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTypeRole = Qt::UserRole + 1;

    explicit OrvelLikeEffectWidget(QWidget *parent = nullptr);
    ~OrvelLikeEffectWidget() override;

    // Refills the list from the class's enabled effects; called each time the picker opens.
    void loadEffects();
    int loadCount() const { return m_loads; }

    QListWidget *effectList() const { return m_lwtEffect; }
    // The effect types offered, in list order.
    QList<int> offeredTypes() const;

signals:
    void sigEffectClicked(int type);

public slots:
    void onItemClicked(QListWidgetItem *item);

private:
    void buildForm();

    QListWidget *m_lwtEffect = nullptr;
    QPushButton *m_btnClose = nullptr;
    int m_loads = 0;
};
