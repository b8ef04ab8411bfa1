// The second reference: a bare window showing one label of Chinese text, so it pays for loading
// the fonts as the program's first window does.
#include "ReadyReport.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("欢迎使用，请登录")));
    window.show();
    reportWhenLoopRuns();
    return app.exec();
}
