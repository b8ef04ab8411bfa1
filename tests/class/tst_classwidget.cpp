#include <QtTest>
class tst_classwidget : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(tst_classwidget)
#include "tst_classwidget.moc"
