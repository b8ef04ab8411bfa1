/*
 * Builds the settings dialog in code, without a form file, and passes the user's choices to the
 * settings controller. The constructor creates the widgets, sets their texts and connects their
 * signals before setupView lets the controller fill in values. The selected page, language and
 * capture mode live in members, and the buttons are redrawn from those members, so a handler
 * updates the member first. A language change writes the captions again and then asks the
 * controller for the device names, which the rewriting clears.
 */
#include "view/setting/OrvelSettingWidget.h"

#include "app/OrvelEvents.h"
#include "controller/OrvelSettingController.h"
#include "log/OrvelLogger.h"
#include "model/OrvelUserInfo.h"
#include "task/OrvelCopyDirThread.h"
#include "utils/OrvelHelper.h"
#include "utils/OrvelRole.h"
#include "utils/OrvelSessionData.h"
#include "utils/OrvelVersion.h"
#include "utils/OrvelViewIds.h"
#include "view/common/OrvelMessagePresenter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QUrl>

namespace {
// The :checked rule marks the current page, so it depends on the menu buttons being checkable and
// on setCurrentPage checking the right one.
const char kMenuStyle[] = "QPushButton{font-size: 14px; color: #666666; background: transparent; border: none;}"
                          "QPushButton:checked{background-color: rgba(255, 130, 120, 255); color: #ffffff;}";
const char kCaptionStyle[] = "font-size: 12px; color: #555555;";
const char kNameStyle[] = "font-size: 12px; color: #333333;";
const char kFileButtonStyle[] = "QPushButton{border-radius: 8px; background-color: #f8f8fc; border: 1px solid #cccccc;"
                                " font-size: 12px; color: #333333;}"
                                "QPushButton:hover{background-color: #ff8278; color: #ffffff;}";

// Makes an empty caption label owned by the page. Its text comes later from retranslate, so a new
// caption needs a line there too.
QLabel *caption(QWidget *page, const char *name, int x, int y)
{
    auto *label = new QLabel(page);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(x, y, 131, 30);
    label->setMaximumWidth(131);
    label->setStyleSheet(QLatin1String(kCaptionStyle));
    return label;
}
} // namespace

OrvelSettingWidget::OrvelSettingWidget(QWidget *parent)
    : MBaseDialog(parent)
    , OrvelView(OrvelViewIds::SETTING)
{
    // Null when the controller is missing or of another type; the handlers then still update the
    // form but store nothing.
    m_controller = dynamic_cast<OrvelSettingController *>(getController());
    // Must come before everything below, which uses the widget pointers that are null until here.
    buildForm();
    setCurrentPage();
    // This field is more than display: onOpenFile and onClearFile read their path back from it.
    labelDownLoadUrl->setText(OrvelHelper::getCachePath());
    // Clears the device names as well, so it has to run before setupView gives the controller a
    // chance to fill them.
    retranslate();

    const OrvelUserInfo *self = OrvelSessionData::instance().getSelfUser();
    // With no signed-in user the role comes from the helper instead.
    const int role = self ? self->role : OrvelHelper::getRoleType();
    // A teacher gets the face sticker option but no Chinese choice; for other roles it is the
    // reverse.
    if (role == OrvelRole::TEACHER) {
        lanZH_CN->hide();
    } else {
        labFaceSticker->hide();
        cbxFaceSticker->hide();
    }

    const struct {
        QPushButton *button;
        int page;
    } menu[] = {{btnDevice, PageDevice}, {btnSetting, PageSetting}, {btnDownload, PageFileCache}, {btnAbout, PageAbout}};
    for (const auto &entry : menu) {
        // Copied to a local so that the lambda holds the page number itself and not a reference
        // into the table, which ends with the constructor.
        const int page = entry.page;
        connect(entry.button, &QPushButton::clicked, this, [this, page] {
            // A click also toggles a checkable button, so clicking the current page's button would
            // uncheck it. setCurrentPage runs even then and checks it again.
            m_page = page;
            setCurrentPage();
        });
    }
    // stateChanged also fires when code sets the box, which is why initSettings blocks the signals
    // while it fills the form.
    connect(autoRunCheckbox, &QCheckBox::stateChanged, this, [this] {
        if (m_controller)
            m_controller->setAutoRun(autoRunCheckbox->isChecked());
    });
    // pressed comes from the user's press and not from setChecked, so updateOptionButtons can move
    // the selection without calling the handlers again.
    connect(lanEN_US, &QRadioButton::pressed, this, &OrvelSettingWidget::onLanguagePressed);
    connect(lanZH_CN, &QRadioButton::pressed, this, &OrvelSettingWidget::onLanguagePressed);
    connect(captureRadio_1, &QRadioButton::pressed, this, &OrvelSettingWidget::onCapturePressed);
    connect(captureRadio_2, &QRadioButton::pressed, this, &OrvelSettingWidget::onCapturePressed);
    connect(cbxFaceSticker, &QCheckBox::stateChanged, this, [this](int state) {
        if (m_controller)
            m_controller->setFaceStickerStatus(state != Qt::Unchecked);
    });
    connect(btnDeviceDetect, &QPushButton::clicked, this,
            [this] { OrvelEvents::dispatch(OrvelEvents::SHOW_DEVICE_WIDGET, static_cast<QWidget *>(this)); });
    connect(btnOpenFile, &QPushButton::clicked, this, &OrvelSettingWidget::onOpenFile);
    connect(btnClearFile, &QPushButton::clicked, this, &OrvelSettingWidget::onClearFile);
    connect(btnCheckUpdate, &QPushButton::clicked, this, [this] {
        if (m_controller)
            m_controller->checkUpdate(true);
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // Comes after the connections, so values set from here on would trigger the handlers unless
    // they go through the blocked path in initSettings.
    if (m_controller)
        m_controller->setupView(this);
    setTitleBar(wdtTitlebar);
    addCaptionWidget(labelTitle);
}

// The widgets are deleted by their Qt parents, and the controller isn't deleted here.
OrvelSettingWidget::~OrvelSettingWidget() = default;

// Creates the widgets at fixed positions and leaves the visible texts to retranslate.
void OrvelSettingWidget::buildForm()
{
    setObjectName(QStringLiteral("OrvelSettingWidget"));
    // The positions below are absolute and no layout would adapt them, so the window can't be
    // resized.
    setFixedSize(804, 600);

    wdtTitlebar = new QWidget(this);
    wdtTitlebar->setObjectName(QStringLiteral("wdtTitlebar"));
    wdtTitlebar->setGeometry(0, 0, 804, 40);
    wdtTitlebar->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the image isn't repeated on the logo label and the
    // button inside it.
    wdtTitlebar->setStyleSheet(
        QStringLiteral("QWidget#wdtTitlebar{border-image: url(:/image/background/head-line.png);}"));
    labelTitle = new QLabel(wdtTitlebar);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    labelTitle->setGeometry(12, 10, 90, 21);
    labelTitle->setPixmap(QPixmap(QStringLiteral(":/image/class/logo.png")));
    btnClose = new QPushButton(wdtTitlebar);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Puts the left edge at 772, which leaves a margin of 12 pixels to the right of the 20 pixel
    // button.
    btnClose->setGeometry(804 - 20 - 12, 10, 20, 20);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/image/class/btn_close.png); border: none;}"));

    auto *widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    // Starts below the 40 pixel title bar and fills the rest: 40 + 560 = 600.
    widget->setGeometry(0, 40, 804, 560);
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(QStringLiteral("QWidget#widget{background: rgb(241, 248, 254);}"));

    auto *menu = new QWidget(widget);
    menu->setGeometry(1, 1, 202, 551);
    // Holds the addresses of the member pointers so that the loop can fill them. The names in the
    // next array must stay in the same order.
    QPushButton **menuButtons[] = {&btnDevice, &btnSetting, &btnDownload, &btnAbout};
    const char *menuNames[] = {"btnDevice", "btnSetting", "btnDownload", "btnAbout"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(menu);
        button->setObjectName(QLatin1String(menuNames[i]));
        button->setCheckable(true);
        // Rows are 40 pixels apart, so the third button (i = 2) starts at 81.
        button->setGeometry(1, 1 + i * 40, 200, 40);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QLatin1String(kMenuStyle));
        *menuButtons[i] = button;
    }

    // The pages are found by index, so they must be added in the order of OrvelSettingPage:
    // device, setting, file cache, about.
    stackedWidget = new QStackedWidget(widget);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->setGeometry(202, 0, 604, 560);

    // The pages are created without a parent; addWidget gives them to the stack, which then owns
    // them.
    itemDevice = new QWidget;
    itemDevice->setObjectName(QStringLiteral("itemDevice"));
    labelSpeaker1 = caption(itemDevice, "labelSpeaker1", 40, 40);
    label_8 = caption(itemDevice, "label_8", 40, 90);
    label_10 = caption(itemDevice, "label_10", 40, 140);
    QLabel **names[] = {&labelAudio, &labelMicphone, &labelCamera};
    const char *nameIds[] = {"labelAudio", "labelMicphone", "labelCamera"};
    for (int i = 0; i < 3; ++i) {
        auto *name = new QLabel(itemDevice);
        name->setObjectName(QLatin1String(nameIds[i]));
        // Gives 40, 90 and 140, the same rows as the three captions above. The order is speaker,
        // microphone, camera.
        name->setGeometry(175, 40 + i * 50, 380, 30);
        name->setStyleSheet(QLatin1String(kNameStyle));
        // Device names come from the system: never markup.
        name->setTextFormat(Qt::PlainText);
        *names[i] = name;
    }
    btnDeviceDetect = new QPushButton(itemDevice);
    btnDeviceDetect->setObjectName(QStringLiteral("btnDeviceDetect"));
    btnDeviceDetect->setGeometry(175, 200, 120, 36);
    btnDeviceDetect->setStyleSheet(QLatin1String(kFileButtonStyle));
    stackedWidget->addWidget(itemDevice);

    itemSetting = new QWidget;
    itemSetting->setObjectName(QStringLiteral("itemSetting"));
    label_2 = caption(itemSetting, "label_2", 40, 40);
    autoRunCheckbox = new QCheckBox(itemSetting);
    autoRunCheckbox->setObjectName(QStringLiteral("autoRunCheckbox"));
    autoRunCheckbox->setGeometry(175, 40, 400, 30);
    label_3 = caption(itemSetting, "label_3", 40, 90);
    lanEN_US = new QRadioButton(itemSetting);
    lanEN_US->setObjectName(QStringLiteral("lanEN_US"));
    lanEN_US->setGeometry(175, 90, 120, 30);
    lanZH_CN = new QRadioButton(itemSetting);
    lanZH_CN->setObjectName(QStringLiteral("lanZH_CN"));
    lanZH_CN->setGeometry(300, 90, 120, 30);
    // Radio buttons with the same parent exclude each other by default, so all four would act as
    // one choice. The two groups keep the language and the capture mode independent.
    auto *languages = new QButtonGroup(itemSetting);
    languages->addButton(lanEN_US);
    languages->addButton(lanZH_CN);
    label_6 = caption(itemSetting, "label_6", 40, 140);
    captureRadio_1 = new QRadioButton(itemSetting);
    captureRadio_1->setObjectName(QStringLiteral("captureRadio_1"));
    captureRadio_1->setGeometry(175, 140, 120, 30);
    captureRadio_2 = new QRadioButton(itemSetting);
    captureRadio_2->setObjectName(QStringLiteral("captureRadio_2"));
    captureRadio_2->setGeometry(300, 140, 120, 30);
    auto *captures = new QButtonGroup(itemSetting);
    captures->addButton(captureRadio_1);
    captures->addButton(captureRadio_2);
    labFaceSticker = caption(itemSetting, "labFaceSticker", 40, 190);
    cbxFaceSticker = new QCheckBox(itemSetting);
    cbxFaceSticker->setObjectName(QStringLiteral("cbxFaceSticker"));
    cbxFaceSticker->setGeometry(175, 190, 200, 30);
    // The casts give the list one element type, without which the range loop can't deduce it.
    for (QWidget *option : {static_cast<QWidget *>(autoRunCheckbox), static_cast<QWidget *>(lanEN_US),
                            static_cast<QWidget *>(lanZH_CN), static_cast<QWidget *>(captureRadio_1),
                            static_cast<QWidget *>(captureRadio_2), static_cast<QWidget *>(cbxFaceSticker)})
        option->setStyleSheet(QLatin1String(kNameStyle));
    stackedWidget->addWidget(itemSetting);

    itemDown = new QWidget;
    itemDown->setObjectName(QStringLiteral("itemDown"));
    label = new QLabel(itemDown);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(20, 30, 60, 32);
    label->setStyleSheet(QLatin1String(kCaptionStyle));
    labelDownLoadUrl = new QLineEdit(itemDown);
    labelDownLoadUrl->setObjectName(QStringLiteral("labelDownLoadUrl"));
    labelDownLoadUrl->setGeometry(80, 30, 471, 32);
    labelDownLoadUrl->setMinimumSize(260, 30);
    // The path can't be typed over, which matters because opening and clearing act on this text.
    labelDownLoadUrl->setReadOnly(true);
    labelDownLoadUrl->setFocusPolicy(Qt::NoFocus);
    labelDownLoadUrl->setStyleSheet(
        QStringLiteral("QLineEdit{border-radius: 8px; background: #f8f8fc; border: 1px solid #cccccc; padding: 0 6px;}"));
    btnOpenFile = new QPushButton(itemDown);
    btnOpenFile->setObjectName(QStringLiteral("btnOpenFile"));
    btnOpenFile->setGeometry(80, 80, 120, 36);
    btnClearFile = new QPushButton(itemDown);
    btnClearFile->setObjectName(QStringLiteral("btnClearFile"));
    btnClearFile->setGeometry(220, 80, 120, 36);
    for (QPushButton *button : {btnOpenFile, btnClearFile}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QLatin1String(kFileButtonStyle));
    }
    stackedWidget->addWidget(itemDown);

    itemAbout = new QWidget;
    itemAbout->setObjectName(QStringLiteral("itemAbout"));
    labelVersion = new QLabel(itemAbout);
    labelVersion->setObjectName(QStringLiteral("labelVersion"));
    labelVersion->setGeometry(190, 90, 180, 40);
    labelVersion->setAlignment(Qt::AlignCenter);
    labelVersion->setStyleSheet(QStringLiteral("font-size: 12px; color: #999999;"));
    btnCheckUpdate = new QPushButton(itemAbout);
    btnCheckUpdate->setObjectName(QStringLiteral("btnCheckUpdate"));
    btnCheckUpdate->setGeometry(220, 150, 120, 34);
    btnCheckUpdate->setMinimumSize(120, 34);
    btnCheckUpdate->setCursor(Qt::PointingHandCursor);
    btnCheckUpdate->setStyleSheet(QLatin1String(kFileButtonStyle));
    stackedWidget->addWidget(itemAbout);
}

void OrvelSettingWidget::retranslate()
{
    setWindowTitle(tr("Setting"));
    btnDevice->setText(tr("Device"));
    btnSetting->setText(tr("Setting"));
    btnDownload->setText(tr("File Cache"));
    btnAbout->setText(tr("About"));
    labelSpeaker1->setText(tr("Speaker:"));
    label_8->setText(tr("Microphone:"));
    label_10->setText(tr("Camera:"));
    // These labels hold names and not captions, so they can't be translated here. They stay empty
    // until setDeviceNames is called again.
    labelAudio->clear();
    labelMicphone->clear();
    labelCamera->clear();
    btnDeviceDetect->setText(tr("Detecting"));
    label_2->setText(tr("Startup:"));
    autoRunCheckbox->setText(tr(" Automatically run when restarting my computer"));
    label_3->setText(tr("Language:"));
    lanEN_US->setText(tr("English"));
    lanZH_CN->setText(tr("Chinese"));
    // These three have no Chinese form: they stay English in both languages.
    label_6->setText(QStringLiteral("Capture mode:"));
    captureRadio_1->setText(tr("capture mode 1"));
    captureRadio_2->setText(tr("capture mode 2"));
    labFaceSticker->setText(QStringLiteral("Face sticker:"));
    cbxFaceSticker->setText(QStringLiteral("Enabled"));
    label->setText(tr("Path: "));
    btnOpenFile->setText(tr("Open"));
    btnClearFile->setText(tr("Clear"));
    btnCheckUpdate->setText(tr("Check Upgrade"));
    labelVersion->setText(tr("version : %1").arg(QLatin1String(orvelVersion())));
}

void OrvelSettingWidget::setCurrentPage()
{
    // The order must match OrvelSettingPage, since m_page is compared with the position in this
    // array.
    QPushButton *buttons[] = {btnDevice, btnSetting, btnDownload, btnAbout};
    // setChecked doesn't emit clicked, so this doesn't lead back into the menu handler.
    for (int i = 0; i < 4; ++i)
        buttons[i]->setChecked(i == m_page);
    stackedWidget->setCurrentIndex(m_page);
}

void OrvelSettingWidget::initSettings(bool autoRun, const QString &language, int captureMode, bool faceSticker)
{
    // Filling the form must not store anything again.
    const QSignalBlocker autoRunBlock(autoRunCheckbox);
    // Both blockers last until the end of the method, so they cover the two setChecked calls
    // below.
    const QSignalBlocker stickerBlock(cbxFaceSticker);
    autoRunCheckbox->setChecked(autoRun);
    m_language = language;
    m_captureMode = captureMode;
    cbxFaceSticker->setChecked(faceSticker);
    updateOptionButtons();
}

// A checked button in an exclusive group can't be unchecked directly; it gives way when its
// partner is checked. Going from ZH_CN to EN_US, the first call has no effect and the second moves
// the mark. A value that matches neither button leaves the selection as it was.
void OrvelSettingWidget::updateOptionButtons()
{
    lanZH_CN->setChecked(m_language == QLatin1String("ZH_CN"));
    lanEN_US->setChecked(m_language == QLatin1String("EN_US"));
    captureRadio_1->setChecked(m_captureMode == 0);
    captureRadio_2->setChecked(m_captureMode == 3);
}

// The camera comes first in the arguments although it is the last row on the page; labelAudio is
// the speaker's row.
void OrvelSettingWidget::setDeviceNames(const QString &camera, const QString &microphone, const QString &speaker)
{
    labelCamera->setText(camera);
    labelMicphone->setText(microphone);
    labelAudio->setText(speaker);
}

void OrvelSettingWidget::onLanguagePressed()
{
    // sender() is set only while a signal is being delivered. Called directly, this method would
    // choose EN_US.
    m_language = sender() == lanZH_CN ? QStringLiteral("ZH_CN") : QStringLiteral("EN_US");
    updateOptionButtons();
    // Comes after m_language is set, because a LanguageChange event caused by this call redraws
    // the buttons from that member.
    if (m_controller)
        m_controller->changeLanguage(m_language);
}

void OrvelSettingWidget::onCapturePressed()
{
    // The two buttons stand for the values 0 and 3, not 0 and 1; updateOptionButtons uses the same
    // pair and must change with it.
    m_captureMode = sender() == captureRadio_1 ? 0 : 3;
    updateOptionButtons();
    if (m_controller)
        m_controller->setCaptureMode(m_captureMode);
}

void OrvelSettingWidget::onOpenFile()
{
    const QString path = labelDownLoadUrl->text();
    // fromLocalFile turns the path into a proper file URL, also when it contains spaces. An empty
    // path opens nothing.
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void OrvelSettingWidget::onClearFile()
{
    // The dialog may be deleted while the question is open. The guard is tested before any member
    // is used, and a refusal ends the method at the same place.
    QPointer<OrvelSettingWidget> self(this);
    const bool yes = OrvelMessagePresenter::question(nullptr, tr("Tips"), tr("Do you want clear the cache files ?"));
    if (!self || !yes)
        return;
    const QString path = labelDownLoadUrl->text();
    // This run's log files are still open: deleting them would only lose the log.
    if (!path.isEmpty())
        clearDir(path, OrvelLogger::instance().getLogDir());
}

void OrvelSettingWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Must precede refreshDeviceNames, because it empties the device labels that the
        // controller is then asked to fill.
        retranslate();
        if (m_controller)
            m_controller->refreshDeviceNames();
        updateOptionButtons();
    }
    MBaseDialog::changeEvent(event);
}
