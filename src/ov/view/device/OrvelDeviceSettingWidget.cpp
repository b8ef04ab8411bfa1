/*
 * Builds a fixed-size panel with combo boxes for speaker, microphone, camera and download line,
 * and carries choices both ways between the device boxes and the device controller. The
 * set...Device methods remember the current id and refill a box with its signals blocked. A pick
 * by the user runs the matching change slot, which compares the picked id with the remembered one
 * and passes only a different id to the controller. The boxes must exist before the controller is
 * bound, so the constructor builds the form first.
 */
#include "view/device/OrvelDeviceSettingWidget.h"

#include "controller/OrvelDeviceController.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelViewIds.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char kComboStyle[] =
    "QComboBox { min-height: 30px; max-height: 30px; background: rgba(255, 255, 255, 120); border: 1px solid #dcdcdc;"
    " border-radius: 5px; color: #1b1b1b; font-size: 12px; font-family: \"Microsoft YaHei\"; padding: 0 10px; }"
    "QComboBox::drop-down { border: none; width: 20px; }"
    "QComboBox::down-arrow { image: url(:/image/class/icon_menu_triangle.png); }";
} // namespace

// Plain pointers into the widget tree. Each widget gets a Qt parent in setup(), which deletes it,
// so the form frees nothing itself. The pointers have no initial values and may be read only after
// setup() has run.
struct OrvelDeviceSettingWidget::Form {
    QWidget *deviceSettingRootView;
    QWidget *deviceTitle;
    QLabel *labelTitle;
    QPushButton *btnClose;
    QWidget *deviceContent;
    QGridLayout *contentLayout;
    QLabel *labelAudio, *labelMicphone, *labelCamera, *labelDownloadLine;
    QComboBox *audioBox, *micphoneBox, *cameraBox, *downloadLineBox;

    void setup(QWidget *w)
    {
        w->setObjectName(QStringLiteral("OrvelDeviceSettingWidget"));
        w->setFixedSize(335, 310);
        auto *outer = new QVBoxLayout(w);
        outer->setContentsMargins(0, 0, 0, 0);
        deviceSettingRootView = new QWidget(w);
        deviceSettingRootView->setObjectName(QStringLiteral("deviceSettingRootView"));
        deviceSettingRootView->setAttribute(Qt::WA_StyledBackground);
        deviceSettingRootView->setStyleSheet(QStringLiteral(
            "#deviceSettingRootView { border: 1px solid #cccccc; border-radius: 8px; background: rgb(241, 248, 254); }"
            "#deviceTitle { border-image: url(:/image/background/head-line.png); border-top-left-radius: 8px;"
            " border-top-right-radius: 8px; }"
            "#deviceContent { background: rgb(241, 248, 254); border-bottom-left-radius: 8px; border-bottom-right-radius: 8px; }"));
        outer->addWidget(deviceSettingRootView);
        auto *root = new QVBoxLayout(deviceSettingRootView);
        root->setContentsMargins(1, 1, 1, 1);
        root->setSpacing(0);
        deviceTitle = new QWidget(deviceSettingRootView);
        deviceTitle->setObjectName(QStringLiteral("deviceTitle"));
        deviceTitle->setAttribute(Qt::WA_StyledBackground);
        deviceTitle->setFixedHeight(40);
        auto *title = new QHBoxLayout(deviceTitle);
        title->setContentsMargins(16, 0, 12, 0);
        labelTitle = new QLabel(deviceTitle);
        labelTitle->setObjectName(QStringLiteral("labelTitle"));
        labelTitle->setStyleSheet(QStringLiteral("font-size: 14px; color: #333333; font-weight: 500;"));
        btnClose = new QPushButton(deviceTitle);
        btnClose->setObjectName(QStringLiteral("btnClose"));
        btnClose->setFixedSize(20, 20);
        btnClose->setStyleSheet(QStringLiteral("border-image: url(:/image/class/btn_close.png); border: none;"));
        btnClose->setCursor(Qt::PointingHandCursor);
        title->addWidget(labelTitle);
        title->addStretch();
        title->addWidget(btnClose);
        root->addWidget(deviceTitle);
        deviceContent = new QWidget(deviceSettingRootView);
        deviceContent->setObjectName(QStringLiteral("deviceContent"));
        deviceContent->setAttribute(Qt::WA_StyledBackground);
        contentLayout = new QGridLayout(deviceContent);
        contentLayout->setContentsMargins(20, 24, 20, 24);
        // Makes one label and box pair in grid row r and hands both back through the pointer
        // references. It uses deviceContent and contentLayout, so both must be assigned before the
        // first call.
        auto row = [this](int r, QLabel *&l, QComboBox *&box, const char *labelName, const char *boxName) {
            l = new QLabel(deviceContent);
            l->setObjectName(QLatin1String(labelName));
            l->setFixedSize(60, 30);
            l->setStyleSheet(QStringLiteral("font-size: 12px; color: #333333;"));
            box = new QComboBox(deviceContent);
            box->setObjectName(QLatin1String(boxName));
            box->setStyleSheet(QLatin1String(kComboStyle));
            contentLayout->addWidget(l, r, 0);
            contentLayout->addWidget(box, r, 1);
        };
        row(0, labelAudio, audioBox, "labelAudio", "audioBox");
        row(1, labelMicphone, micphoneBox, "labelMicphone", "micphoneBox");
        row(2, labelCamera, cameraBox, "labelCamera", "cameraBox");
        row(3, labelDownloadLine, downloadLineBox, "labelDownloadLine", "downloadLineBox");
        contentLayout->setRowStretch(4, 1);
        root->addWidget(deviceContent, 1);
    }
};

OrvelDeviceSettingWidget::OrvelDeviceSettingWidget(QWidget *parent)
    : QWidget(parent)
    , OrvelView(QString::fromLatin1(OrvelViewIds::DEVICE))
    , ui(std::make_unique<Form>())
{
    // Null when getController() gives no controller or one of another type. Each use below tests
    // it, so the panel still opens and remembers picks without one.
    m_controller = dynamic_cast<OrvelDeviceController *>(getController());
    ui->setup(this);
    setAttribute(Qt::WA_DeleteOnClose);
    retranslate();
    // Hidden widgets take no room in a grid layout, so row 3 leaves no gap under the camera row.
    ui->downloadLineBox->hide();
    ui->labelDownloadLine->hide();
    ui->contentLayout->setSpacing(20);
    connect(ui->btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->downloadLineBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OrvelDeviceSettingWidget::onDownloadLineBoxChange);
    // Binding comes after ui->setup() because the controller fills the view through the
    // set...Device methods, which write to the boxes. The three device slots are connected
    // afterwards, so filling during the binding cannot reach them.
    if (m_controller)
        m_controller->setupView(this);
    connect(ui->audioBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &OrvelDeviceSettingWidget::onAudioBoxChange);
    connect(ui->micphoneBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OrvelDeviceSettingWidget::onMicphoneBoxChange);
    connect(ui->cameraBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &OrvelDeviceSettingWidget::onCameraBoxChange);
}

// Defined here and not in the header because unique_ptr needs the complete Form type to delete it.
OrvelDeviceSettingWidget::~OrvelDeviceSettingWidget() = default;

void OrvelDeviceSettingWidget::retranslate()
{
    ui->labelTitle->setText(tr("Setting"));
    ui->labelAudio->setText(tr("Player"));
    ui->labelMicphone->setText(tr("Micro"));
    ui->labelCamera->setText(tr("Camera"));
    ui->labelDownloadLine->setText(tr("download line"));
}

// Only the fixed captions are translated again; the box entries are device names from the
// controller and stay as they are.
void OrvelDeviceSettingWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Stores the id before the refill, so the remembered id is the one the controller reported and not
// one read back from the box. The change slot measures the next pick against it. The camera and
// microphone versions work the same way.
void OrvelDeviceSettingWidget::setAudioDevice(const OrvelDeviceList &devices, const QString &curId)
{
    m_audioDevices = devices;
    m_audioId = curId;
    fillBox(ui->audioBox, devices, curId);
}

void OrvelDeviceSettingWidget::setCameraDevice(const OrvelDeviceList &devices, const QString &curId)
{
    m_cameraDevices = devices;
    m_cameraId = curId;
    fillBox(ui->cameraBox, devices, curId);
}

void OrvelDeviceSettingWidget::setMicphoneDevice(const OrvelDeviceList &devices, const QString &curId)
{
    m_micDevices = devices;
    m_micId = curId;
    fillBox(ui->micphoneBox, devices, curId);
}

// Empty, but needed: the method is pure virtual in OrvelDeviceView, and without a body here the
// panel could not be created.
void OrvelDeviceSettingWidget::setMicphoneLevel(int)
{
}

// Reads the id from the item data, not from the index. With "a" remembered, picking the entry with
// id "b" stores "b" and then calls setCurAudioId("b"); moving to another entry that also has id
// "a" does nothing. The id is stored before the call, so it is already current if the controller
// refills the box in response. The microphone and camera slots follow the same pattern.
void OrvelDeviceSettingWidget::onAudioBoxChange(int)
{
    const QString id = ui->audioBox->currentData().toString();
    if (id == m_audioId)
        return;
    m_audioId = id;
    if (m_controller)
        m_controller->setCurAudioId(id);
}

void OrvelDeviceSettingWidget::onMicphoneBoxChange(int)
{
    const QString id = ui->micphoneBox->currentData().toString();
    if (id == m_micId)
        return;
    m_micId = id;
    if (m_controller)
        m_controller->setCurMicId(id);
}

void OrvelDeviceSettingWidget::onCameraBoxChange(int)
{
    const QString id = ui->cameraBox->currentData().toString();
    if (id == m_cameraId)
        return;
    m_cameraId = id;
    if (m_controller)
        m_controller->setCurCameraId(id);
}

// Index 0 stands for the main line and gives true; any other index, including -1 for no selection,
// gives false. The session data is updated even without a controller, and there is no comparison
// with the earlier choice.
void OrvelDeviceSettingWidget::onDownloadLineBoxChange(int index)
{
    if (m_controller)
        m_controller->switchDownloadLine(index == 0);
    OrvelSessionData::instance().setMainDownloadLine(index == 0);
}

// The signal goes out while the panel still exists; the deletion set by WA_DeleteOnClose follows
// the close. A directly connected receiver must not delete the panel itself, since this handler
// still calls the base class afterwards.
void OrvelDeviceSettingWidget::closeEvent(QCloseEvent *event)
{
    emit onDeviceSettingClosed();
    QWidget::closeEvent(event);
}
