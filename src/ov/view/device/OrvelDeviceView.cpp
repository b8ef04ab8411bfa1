/*
 * Fills a device combo box with names as texts and ids as item data, the form in which
 * currentData() gives an id back.
 */
#include "view/device/OrvelDeviceView.h"

#include <QComboBox>
#include <QIcon>
#include <QSignalBlocker>

void OrvelDeviceView::fillBox(QComboBox *box, const OrvelDeviceList &devices, const QString &curId)
{
    // Clearing, adding and selecting all can change the current index, so the blocker has to live
    // until the function returns.
    const QSignalBlocker blocker(box);
    box->clear();
    int index = devices.isEmpty() ? -1 : 0;
    for (int i = 0; i < devices.size(); ++i) {
        box->addItem(QIcon(), devices.at(i).name, devices.at(i).id);
        if (devices.at(i).id == curId)
            index = i;
    }
    box->setCurrentIndex(index);
}
