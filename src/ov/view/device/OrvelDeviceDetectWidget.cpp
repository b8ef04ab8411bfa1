#include "view/device/OrvelDeviceDetectWidget.h"

#include "controller/OrvelDeviceController.h"
#include "utils/OrvelViewIds.h"

#include "OvCpuVideoRender.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const char kButtonStyle[] =
    "QPushButton { min-width: 240px; max-width: 240px; min-height: 50px; max-height: 50px; border-radius: 25px;"
    " background: #ffffff; border: 1px solid #ff8278; color: #f06450; font-size: 18px; }"
    "QPushButton:hover, QPushButton:pressed { background: #ff8278; color: #ffffff; }"
    "QPushButton:disabled { background: #cccccc; }";
const char kComboStyle[] =
    "QComboBox { min-width: 300px; max-width: 300px; min-height: 36px; max-height: 36px; border: 1px solid #dcdcdc;"
    " border-radius: 5px; padding: 0 10px; background: #ffffff; color: #1b1b1b; font-size: 14px; }"
    "QComboBox::drop-down { border: none; width: 24px; }"
    "QComboBox::down-arrow { image: url(:/image/class/icon_menu_triangle.png); }";
const char kStepStyle[] =
    "QLabel { min-width: 150px; max-width: 150px; min-height: 30px; max-height: 30px; font-size: 12px;"
    " border-radius: 15px; qproperty-alignment: AlignCenter; }"
    "QLabel:enabled { color: #ffffff; background: #f06450; }"
    "QLabel:disabled { color: #666666; background: transparent; }";
const char kPlayOn[] = "border-image: url(:/image/setting/speakerOn.png);";
const char kPlayPause[] = "border-image: url(:/image/setting/SpeakerPause.png);";
const char kGood[] = ":/image/setting/icon_Good.png";
const char kFault[] = ":/image/setting/icon_Fault.png";

QLabel *label(QWidget *parent, const char *objectName, const QString &style)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(objectName));
    l->setStyleSheet(style);
    l->setWordWrap(true);
    return l;
}

QPushButton *button(QWidget *parent, const char *objectName)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setStyleSheet(QLatin1String(kButtonStyle));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton *closeButton(QWidget *parent, const char *objectName)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setFixedSize(20, 20);
    b->setStyleSheet(QStringLiteral("border-image: url(:/image/class/device_close.png); border: none;"));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QComboBox *combo(QWidget *parent, const char *objectName)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(objectName));
    c->setStyleSheet(QLatin1String(kComboStyle));
    return c;
}

QHBoxLayout *centredRow(std::initializer_list<QWidget *> widgets, int spacing = 20)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->addStretch();
    for (QWidget *w : widgets)
        row->addWidget(w);
    row->addStretch();
    return row;
}

const QString kTextStyle = QStringLiteral("font-size: 14px; color: #333333;");
const QString kNoteStyle = QStringLiteral("font-size: 12px; color: #999999;");
} // namespace

// The widgets, named as the program's style sheets and tests know them.
struct OrvelDeviceDetectWidget::Form {
    QWidget *backgroundWidget;
    QStackedWidget *mainStakeWidget;
    // start page
    QWidget *widgetStartUp;
    QPushButton *btnStartUpClose;
    QLabel *labelStartTitle, *labelStartText, *labelStartHint, *labelStartPicture;
    QPushButton *btnStartDeviceDetect;
    // test page
    QWidget *widgetDeviceDetect;
    QLabel *labelDetectTitle;
    QPushButton *btnDeviceDetectClose;
    QLabel *labelAudio, *labelMicphone, *labelCamera, *labelReport;
    QStackedWidget *stackDeviceWidget;
    // speaker
    QWidget *itemAudio, *playAudioTitle;
    QLabel *labelPlayTitle;
    QPushButton *btnPlayAudio;
    QLabel *audioNotes[3];
    QLabel *labelAudioQuestion, *labelAudioHint;
    QComboBox *audioCombox;
    QPushButton *btnNoHear, *btnHear;
    // microphone
    QWidget *itemMicphone;
    QLabel *labelPleaseRead, *labelReadText;
    QProgressBar *micphoneVolumeProgress;
    QLabel *labelTesting, *labelMicQuestion, *labelMicHint;
    QComboBox *micCombox;
    QLabel *micNotes[3];
    QPushButton *btnNotSeeAudio, *btnSeeAudio;
    // camera
    QWidget *itemCamera, *videoPanel;
    QLabel *labelVideoLoading, *labelCameraHint;
    QComboBox *camCombox;
    QLabel *cameraNotes[3];
    QPushButton *btnNotSeeCamera, *btnSeeCamera;
    // report
    QWidget *itemReport;
    QLabel *labelReportSpeaker, *labelReportMicphone, *labelReportCamera;
    QLabel *labelAudioResult, *labelMicphoneResult, *labelCameraResult;
    QPushButton *btnDetectAgain, *btnDetectFinish;

    void setup(QDialog *dialog);
    QWidget *buildStartPage();
    QWidget *buildTestPage();
    QWidget *buildAudio();
    QWidget *buildMicphone();
    QWidget *buildCamera();
    QWidget *buildReport();
    QList<QPushButton *> watchedButtons() const
    {
        return {btnStartDeviceDetect, btnHear,       btnNoHear,      btnSeeAudio,      btnNotSeeAudio,  btnSeeCamera,
                btnNotSeeCamera,      btnPlayAudio,  btnDetectAgain, btnDetectFinish,  btnStartUpClose, btnDeviceDetectClose};
    }
};

void OrvelDeviceDetectWidget::Form::setup(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("OrvelDeviceDetectWidget"));
    dialog->setFixedSize(707, 500);
    auto *root = new QVBoxLayout(dialog);
    root->setContentsMargins(0, 0, 0, 0);
    backgroundWidget = new QWidget(dialog);
    backgroundWidget->setObjectName(QStringLiteral("backgroundWidget"));
    backgroundWidget->setAttribute(Qt::WA_StyledBackground);
    backgroundWidget->setStyleSheet(QStringLiteral("#backgroundWidget { background: rgb(151,151,151); }"
                                                   "#mainStakeWidget { background: rgb(245,245,245); }"));
    root->addWidget(backgroundWidget);
    auto *frame = new QVBoxLayout(backgroundWidget);
    frame->setContentsMargins(1, 1, 1, 1);
    mainStakeWidget = new QStackedWidget(backgroundWidget);
    mainStakeWidget->setObjectName(QStringLiteral("mainStakeWidget"));
    frame->addWidget(mainStakeWidget);
    mainStakeWidget->addWidget(buildStartPage());
    mainStakeWidget->addWidget(buildTestPage());
}

QWidget *OrvelDeviceDetectWidget::Form::buildStartPage()
{
    widgetStartUp = new QWidget;
    widgetStartUp->setObjectName(QStringLiteral("widgetStartUp"));
    auto *v = new QVBoxLayout(widgetStartUp);
    v->setContentsMargins(2, 12, 12, 24);
    v->setSpacing(10);
    btnStartUpClose = closeButton(widgetStartUp, "btnStartUpClose");
    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(btnStartUpClose);
    v->addLayout(top);
    labelStartTitle = label(widgetStartUp, "labelStartTitle", QStringLiteral("font-size: 24px; color: #2f3244;"));
    labelStartTitle->setAlignment(Qt::AlignCenter);
    v->addWidget(labelStartTitle);
    labelStartText = label(widgetStartUp, "labelStartText", QStringLiteral("font-size: 14px; color: #666666;"));
    labelStartHint = label(widgetStartUp, "labelStartHint", QStringLiteral("font-size: 14px; color: #999999;"));
    labelStartText->setWordWrap(false);
    labelStartHint->setWordWrap(false);
    v->addLayout(centredRow({labelStartText, labelStartHint}, 0));
    labelStartPicture = label(widgetStartUp, "labelStartPicture", QString());
    labelStartPicture->setFixedSize(700, 220);
    labelStartPicture->setPixmap(QPixmap(QStringLiteral(":/image/class/devicedetecting.png")));
    v->addWidget(labelStartPicture, 0, Qt::AlignCenter);
    v->addStretch();
    btnStartDeviceDetect = button(widgetStartUp, "btnStartDeviceDetect");
    v->addLayout(centredRow({btnStartDeviceDetect}));
    return widgetStartUp;
}

QWidget *OrvelDeviceDetectWidget::Form::buildTestPage()
{
    widgetDeviceDetect = new QWidget;
    widgetDeviceDetect->setObjectName(QStringLiteral("widgetDeviceDetect"));
    auto *v = new QVBoxLayout(widgetDeviceDetect);
    v->setContentsMargins(20, 12, 12, 20);
    v->setSpacing(12);
    auto *title = new QHBoxLayout;
    labelDetectTitle = label(widgetDeviceDetect, "labelDetectTitle", QStringLiteral("font-size: 16px; color: #2f3244;"));
    btnDeviceDetectClose = closeButton(widgetDeviceDetect, "btnDeviceDetectClose");
    title->addWidget(labelDetectTitle);
    title->addStretch();
    title->addWidget(btnDeviceDetectClose);
    v->addLayout(title);
    const QString stepStyle = QLatin1String(kStepStyle);
    labelAudio = label(widgetDeviceDetect, "labelAudio", stepStyle);
    labelMicphone = label(widgetDeviceDetect, "labelMicphone", stepStyle);
    labelCamera = label(widgetDeviceDetect, "labelCamera", stepStyle);
    labelReport = label(widgetDeviceDetect, "labelReport", stepStyle);
    v->addLayout(centredRow({labelAudio, labelMicphone, labelCamera, labelReport}, 8));
    stackDeviceWidget = new QStackedWidget(widgetDeviceDetect);
    stackDeviceWidget->setObjectName(QStringLiteral("stackDeviceWidget"));
    stackDeviceWidget->addWidget(buildAudio());
    stackDeviceWidget->addWidget(buildMicphone());
    stackDeviceWidget->addWidget(buildCamera());
    stackDeviceWidget->addWidget(buildReport());
    v->addWidget(stackDeviceWidget, 1);
    return widgetDeviceDetect;
}

// Left column, right column, and the answer buttons centred below both.
static QVBoxLayout *twoColumns(QWidget *page, QLayout *left, QLayout *right, std::initializer_list<QWidget *> buttons)
{
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);
    auto *h = new QHBoxLayout;
    h->setSpacing(30);
    h->addLayout(left);
    h->addLayout(right, 1);
    v->addLayout(h, 1);
    v->addLayout(centredRow(buttons));
    return v;
}

static QVBoxLayout *column(std::initializer_list<QWidget *> widgets)
{
    auto *c = new QVBoxLayout;
    c->setSpacing(8);
    for (QWidget *w : widgets)
        c->addWidget(w);
    c->addStretch();
    return c;
}

QWidget *OrvelDeviceDetectWidget::Form::buildAudio()
{
    itemAudio = new QWidget;
    itemAudio->setObjectName(QStringLiteral("itemAudio"));
    playAudioTitle = new QWidget(itemAudio);
    playAudioTitle->setObjectName(QStringLiteral("playAudioTitle"));
    auto *hint = new QHBoxLayout(playAudioTitle);
    hint->setContentsMargins(0, 0, 0, 0);
    labelPlayTitle = label(playAudioTitle, "labelPlayTitle", QStringLiteral("font-size: 14px; color: #f06450;"));
    labelPlayTitle->setAlignment(Qt::AlignCenter);
    hint->addWidget(labelPlayTitle);
    btnPlayAudio = new QPushButton(itemAudio);
    btnPlayAudio->setObjectName(QStringLiteral("btnPlayAudio"));
    btnPlayAudio->setFixedSize(160, 160);
    btnPlayAudio->setStyleSheet(QLatin1String(kPlayOn));
    btnPlayAudio->setCursor(Qt::PointingHandCursor);
    btnPlayAudio->setFocusPolicy(Qt::NoFocus);
    for (QLabel *&note : audioNotes)
        note = label(itemAudio, "labelAudioNote", kNoteStyle);
    auto *left = column({playAudioTitle, btnPlayAudio, audioNotes[0], audioNotes[1], audioNotes[2]});
    left->setAlignment(btnPlayAudio, Qt::AlignHCenter);
    labelAudioQuestion = label(itemAudio, "labelAudioQuestion", QStringLiteral("font-size: 18px; color: #2f3244;"));
    labelAudioHint = label(itemAudio, "labelAudioHint", kTextStyle);
    audioCombox = combo(itemAudio, "audioCombox");
    auto *right = column({labelAudioQuestion, labelAudioHint, audioCombox});
    btnNoHear = button(itemAudio, "btnNoHear");
    btnHear = button(itemAudio, "btnHear");
    twoColumns(itemAudio, left, right, {btnNoHear, btnHear});
    return itemAudio;
}

QWidget *OrvelDeviceDetectWidget::Form::buildMicphone()
{
    itemMicphone = new QWidget;
    itemMicphone->setObjectName(QStringLiteral("itemMicphone"));
    labelPleaseRead = label(itemMicphone, "labelPleaseRead", kTextStyle);
    labelReadText = label(itemMicphone, "labelReadText", QStringLiteral("font-size: 20px; color: #2f3244;"));
    micphoneVolumeProgress = new QProgressBar(itemMicphone);
    micphoneVolumeProgress->setObjectName(QStringLiteral("micphoneVolumeProgress"));
    micphoneVolumeProgress->setFixedSize(260, 30);
    micphoneVolumeProgress->setTextVisible(false);
    micphoneVolumeProgress->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid #dcdcdc; border-radius: 5px; background: #ffffff; }"
                       "QProgressBar::chunk { background: #3cb371; border-radius: 4px; }"));
    labelTesting = label(itemMicphone, "labelTesting", kNoteStyle);
    auto *left = column({labelPleaseRead, labelReadText, micphoneVolumeProgress, labelTesting});
    labelMicQuestion = label(itemMicphone, "labelMicQuestion", QStringLiteral("font-size: 18px; color: #2f3244;"));
    labelMicHint = label(itemMicphone, "labelMicHint", kTextStyle);
    micCombox = combo(itemMicphone, "micCombox");
    for (QLabel *&note : micNotes)
        note = label(itemMicphone, "labelMicNote", kNoteStyle);
    auto *right = column({labelMicQuestion, labelMicHint, micCombox, micNotes[0], micNotes[1], micNotes[2]});
    btnNotSeeAudio = button(itemMicphone, "btnNotSeeAudio");
    btnSeeAudio = button(itemMicphone, "btnSeeAudio");
    twoColumns(itemMicphone, left, right, {btnNotSeeAudio, btnSeeAudio});
    return itemMicphone;
}

QWidget *OrvelDeviceDetectWidget::Form::buildCamera()
{
    itemCamera = new QWidget;
    itemCamera->setObjectName(QStringLiteral("itemCamera"));
    videoPanel = new QWidget(itemCamera);
    videoPanel->setObjectName(QStringLiteral("videoPanel"));
    videoPanel->setFixedSize(250, 180);
    videoPanel->setAttribute(Qt::WA_StyledBackground);
    videoPanel->setStyleSheet(QStringLiteral("#videoPanel { background: #2f3244; border: 1px solid #979797; }"));
    labelVideoLoading = label(itemCamera, "labelVideoLoading", QStringLiteral("font-size: 12px; color: #999999;"));
    labelVideoLoading->setAlignment(Qt::AlignCenter);
    auto *left = column({videoPanel, labelVideoLoading});
    labelCameraHint = label(itemCamera, "labelCameraHint", kTextStyle);
    camCombox = combo(itemCamera, "camCombox");
    for (QLabel *&note : cameraNotes)
        note = label(itemCamera, "labelCameraNote", kNoteStyle);
    auto *right = column({labelCameraHint, camCombox, cameraNotes[0], cameraNotes[1], cameraNotes[2]});
    btnNotSeeCamera = button(itemCamera, "btnNotSeeCamera");
    btnSeeCamera = button(itemCamera, "btnSeeCamera");
    twoColumns(itemCamera, left, right, {btnNotSeeCamera, btnSeeCamera});
    return itemCamera;
}

QWidget *OrvelDeviceDetectWidget::Form::buildReport()
{
    itemReport = new QWidget;
    itemReport->setObjectName(QStringLiteral("itemReport"));
    auto *v = new QVBoxLayout(itemReport);
    v->setContentsMargins(0, 20, 0, 0);
    v->setSpacing(18);
    auto row = [this, v](QLabel *&name, QLabel *&result, const char *nameObject, const char *resultObject) {
        name = label(itemReport, nameObject, QStringLiteral("font-size: 18px; color: #2f3244;"));
        name->setFixedWidth(200);
        result = label(itemReport, resultObject, QString());
        result->setFixedSize(20, 20);
        result->setScaledContents(true);
        v->addLayout(centredRow({name, result}));
    };
    row(labelReportSpeaker, labelAudioResult, "labelReportSpeaker", "labelAudioResult");
    row(labelReportMicphone, labelMicphoneResult, "labelReportMicphone", "labelMicphoneResult");
    row(labelReportCamera, labelCameraResult, "labelReportCamera", "labelCameraResult");
    v->addStretch();
    btnDetectAgain = button(itemReport, "btnDetectAgain");
    btnDetectFinish = button(itemReport, "btnDetectFinish");
    v->addLayout(centredRow({btnDetectAgain, btnDetectFinish}));
    return itemReport;
}

OrvelDeviceDetectWidget::OrvelDeviceDetectWidget(QWidget *parent)
    : MBaseDialog(parent)
    , OrvelView(QString::fromLatin1(OrvelViewIds::DEVICE))
    , ui(std::make_unique<Form>())
{
    m_controller = dynamic_cast<OrvelDeviceController *>(getController());
    ui->setup(this);
    setWindowTitle(tr("Device detection"));
    m_render = new OvCpuVideoRender(ui->videoPanel);
    m_render->setObjectName(QStringLiteral("videoRender"));
    m_render->setGeometry(1, 1, ui->videoPanel->width() - 2, ui->videoPanel->height() - 2);
    ui->micphoneVolumeProgress->setMaximum(100);
    ui->micphoneVolumeProgress->setValue(0);
    retranslate();
    setTitleBar(ui->labelDetectTitle);
    showStep();
    for (QPushButton *b : ui->watchedButtons())
        b->installEventFilter(this);
    connect(ui->micCombox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OrvelDeviceDetectWidget::onMicComboBoxChange);
    connect(ui->audioCombox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OrvelDeviceDetectWidget::onAudioComboBoxChange);
    connect(ui->camCombox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OrvelDeviceDetectWidget::onCameraComboBoxChange);
    if (m_controller)
        m_controller->setupView(this);
}

OrvelDeviceDetectWidget::~OrvelDeviceDetectWidget()
{
    // A wizard deleted while a test runs (its parent closed, the program ends) stops it first.
    stopTests();
}

void OrvelDeviceDetectWidget::retranslate()
{
    setWindowTitle(tr("Device detection"));
    ui->labelStartTitle->setText(tr("Pre-Class Device Testing"));
    ui->labelStartText->setText(tr("Please have your camera, microphone and headset plugged into your computer or laptop"));
    ui->labelStartHint->setText(tr(" (it's better to use a USB headset)"));
    ui->btnStartDeviceDetect->setText(tr("Start"));
    ui->labelDetectTitle->setText(tr("Device detection"));
    ui->labelAudio->setText(tr("Headset / Speaker"));
    ui->labelMicphone->setText(tr("Microphone"));
    ui->labelCamera->setText(tr("Camera"));
    ui->labelReport->setText(tr("Test report"));
    ui->labelPlayTitle->setText(tr("Please click on \"Play\""));
    const QString notes[3] = {tr("notes:"), tr("1.make sure your PC is not mute"),
                              tr("2.turn the speaker's volume up to the maximum")};
    for (int i = 0; i < 3; ++i) {
        ui->audioNotes[i]->setText(notes[i]);
        ui->micNotes[i]->setText(notes[i]);
    }
    ui->labelAudioQuestion->setText(tr("can you hear the music?"));
    ui->labelAudioHint->setText(tr("If you cannot hear anything, please use a different device or port and try again"));
    ui->btnNoHear->setText(tr("Not Heard"));
    ui->btnHear->setText(tr("Hear Sound"));
    ui->labelPleaseRead->setText(tr("Please read:"));
    ui->labelReadText->setText(tr(" Microphone test. "));
    ui->labelTesting->setText(tr("Testing..."));
    ui->labelMicQuestion->setText(tr("Can you see the level meter moving? "));
    ui->labelMicHint->setText(
        tr("If you cannot see the meter bars moving, please use a different microphone or port and try again."));
    ui->btnNotSeeAudio->setText(tr("I can't see"));
    ui->btnSeeAudio->setText(tr("I can see"));
    ui->labelVideoLoading->setText(tr("Video loading ..."));
    ui->labelCameraHint->setText(tr("Please use a different camera or port and try again if you can't see anything"));
    ui->cameraNotes[0]->setText(tr("notes:"));
    ui->cameraNotes[1]->setText(tr("1. if any anti-virus software prompts warnings, please give every privilege"));
    ui->cameraNotes[2]->setText(tr("2.make sure QQ or Skype hasn't already occupied the camera "));
    ui->btnNotSeeCamera->setText(tr("I can't see"));
    ui->btnSeeCamera->setText(tr("I can see"));
    ui->labelReportSpeaker->setText(tr("Speaker"));
    ui->labelReportMicphone->setText(tr("Microphone"));
    ui->labelReportCamera->setText(tr("Camera"));
    ui->btnDetectAgain->setText(tr("Test again"));
    ui->btnDetectFinish->setText(tr("Confirm"));
}

void OrvelDeviceDetectWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    MBaseDialog::changeEvent(event);
}

void OrvelDeviceDetectWidget::setAudioDevice(const OrvelDeviceList &devices, const QString &curId)
{
    m_audioDevices = devices;
    m_audioId = curId;
    fillBox(ui->audioCombox, devices, curId);
}

void OrvelDeviceDetectWidget::setCameraDevice(const OrvelDeviceList &devices, const QString &curId)
{
    m_cameraDevices = devices;
    m_cameraId = curId;
    fillBox(ui->camCombox, devices, curId);
    qInfo().noquote() << "curCamera = " << curId << ", index = " << ui->camCombox->currentIndex();
}

void OrvelDeviceDetectWidget::setMicphoneDevice(const OrvelDeviceList &devices, const QString &curId)
{
    m_micDevices = devices;
    m_micId = curId;
    for (int i = 0; i < devices.size(); ++i)
        qInfo().noquote() << QStringLiteral("Get micphone device %1: [%2, %3]").arg(i).arg(devices.at(i).name, devices.at(i).id);
    fillBox(ui->micCombox, devices, curId);
}

void OrvelDeviceDetectWidget::setMicphoneLevel(int level)
{
    ui->micphoneVolumeProgress->setValue(qBound(0, level, 100));
}

void OrvelDeviceDetectWidget::onAudioComboBoxChange(int)
{
    const QString id = ui->audioCombox->currentData().toString();
    const QString stored = m_controller ? m_controller->getCurAudioId() : QString();
    qInfo().noquote() << "OrvelDeviceDetectWidget::onAudioComboBoxChange deviceId= " << id << ",curAudioId = " << stored;
    if (id != stored && m_controller)
        m_controller->setCurAudioId(id);
}

void OrvelDeviceDetectWidget::onCameraComboBoxChange(int)
{
    const QString id = ui->camCombox->currentData().toString();
    const QString stored = m_controller ? m_controller->getCurCameraId() : QString();
    qInfo().noquote() << "OrvelDeviceDetectWidget::onCameraComboBoxChange deviceId= " << id << ",curCameraId = " << stored;
    if (id != stored && m_controller)
        m_controller->setCurCameraId(id);
}

void OrvelDeviceDetectWidget::onMicComboBoxChange(int)
{
    const QString id = ui->micCombox->currentData().toString();
    const QString stored = m_controller ? m_controller->getCurMicId() : QString();
    qInfo().noquote() << "OrvelDeviceDetectWidget::onMicComboBoxChange deviceId= " << id << ",curMicId = " << stored;
    if (id != stored && m_controller)
        m_controller->setCurMicId(id);
}

bool OrvelDeviceDetectWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A press counts at once; the click is not waited for. The answer buttons of successive steps
    // share their place, so a quick second press there arrives as a double click: it counts too.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return MBaseDialog::eventFilter(watched, event);
    if (watched == ui->btnStartDeviceDetect || watched == ui->btnHear || watched == ui->btnSeeAudio
        || watched == ui->btnSeeCamera) {
        onStepResult(true);
    } else if (watched == ui->btnNoHear || watched == ui->btnNotSeeAudio || watched == ui->btnNotSeeCamera) {
        onStepResult(false);
    } else if (watched == ui->btnPlayAudio) {
        playAudio(!m_playingAudio);
    } else if (watched == ui->btnDetectAgain) {
        m_step = 1;
        showStep();
    } else if (watched == ui->btnDetectFinish) {
        accept();
    } else if (watched == ui->btnStartUpClose || watched == ui->btnDeviceDetectClose) {
        if (m_playingAudio)
            playAudio(false);
        if (m_isTestCamera)
            testCamera(false);
        accept();
    }
    return false;
}

void OrvelDeviceDetectWidget::showStep()
{
    if (m_step == 0) {
        ui->mainStakeWidget->setCurrentWidget(ui->widgetStartUp);
        return;
    }
    ui->mainStakeWidget->setCurrentWidget(ui->widgetDeviceDetect);
    QWidget *items[] = {ui->itemAudio, ui->itemMicphone, ui->itemCamera, ui->itemReport};
    ui->stackDeviceWidget->setCurrentWidget(items[qBound(1, m_step, 4) - 1]);
    ui->labelAudio->setEnabled(m_step == 1);
    ui->labelMicphone->setEnabled(m_step == 2);
    ui->labelCamera->setEnabled(m_step == 3);
    ui->labelReport->setEnabled(m_step == 4);
}

void OrvelDeviceDetectWidget::onStepResult(bool ok)
{
    if (m_step >= 4)
        return;
    if (m_step == 1)
        m_audioResult = ok;
    else if (m_step == 2)
        m_micResult = ok;
    else if (m_step == 3)
        m_cameraResult = ok;
    ++m_step;
    showStep();
    if (m_step == 2) {
        testMicphone(true);
    } else if (m_step == 3) {
        testCamera(true);
    } else if (m_step == 4) {
        if (m_isTestCamera)
            testCamera(false);
        ui->labelAudioResult->setPixmap(QPixmap(QLatin1String(m_audioResult ? kGood : kFault)));
        ui->labelMicphoneResult->setPixmap(QPixmap(QLatin1String(m_micResult ? kGood : kFault)));
        ui->labelCameraResult->setPixmap(QPixmap(QLatin1String(m_cameraResult ? kGood : kFault)));
        ui->labelAudioResult->setProperty("result", m_audioResult);
        ui->labelMicphoneResult->setProperty("result", m_micResult);
        ui->labelCameraResult->setProperty("result", m_cameraResult);
    }
}

void OrvelDeviceDetectWidget::playAudio(bool play)
{
    m_playingAudio = play;
    ui->playAudioTitle->setVisible(!play);
    ui->btnPlayAudio->setStyleSheet(QLatin1String(play ? kPlayPause : kPlayOn));
    if (m_controller)
        m_controller->playTestSound(play);
}

void OrvelDeviceDetectWidget::testMicphone(bool on)
{
    m_testMicphone = on;
    if (m_playingAudio)
        playAudio(false);
    if (!on)
        ui->micphoneVolumeProgress->setValue(0);
    if (m_controller)
        m_controller->setMicphoneTest(on);
}

void OrvelDeviceDetectWidget::testCamera(bool on)
{
    if (m_testMicphone)
        testMicphone(false);
    m_isTestCamera = on;
    if (m_controller)
        m_controller->setCameraTest(m_render, on);
}

void OrvelDeviceDetectWidget::stopTests()
{
    if (m_playingAudio)
        playAudio(false);
    if (m_testMicphone)
        testMicphone(false);
    if (m_isTestCamera) {
        qInfo() << "OrvelDeviceDetectWidget::closeEvent isTestCamera is true.";
        testCamera(false);
    }
}

void OrvelDeviceDetectWidget::closeEvent(QCloseEvent *event)
{
    // The base's close handling (a reject) is not called: the window closes and a modal run ends
    // without Accepted.
    stopTests();
    event->accept();
}

void OrvelDeviceDetectWidget::done(int result)
{
    stopTests();
    MBaseDialog::done(result);
}
