<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelSettingController</name>
    <message>
        <location filename="../../src/ov/controller/OrvelSettingController.cpp" line="44"/>
        <source>update</source>
        <translation>update</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelSettingController.cpp" line="48"/>
        <source>you&apos;re already using the latest version, no new version available.</source>
        <translation>you're already using the latest version, no new version available.</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelSettingController.cpp" line="53"/>
        <source>The update could not be verified and was not installed.</source>
        <translation>The update could not be verified and was not installed.</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelSettingController.cpp" line="58"/>
        <source>This copy of tarvo is not installed with its launcher, so it cannot install updates.</source>
        <translation>This copy of tarvo is not installed with its launcher, so it cannot install updates.</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelSettingController.cpp" line="113"/>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelSettingController.cpp" line="113"/>
        <source>You can`t open settings in class !</source>
        <translation>You can`t open settings in class !</translation>
    </message>
</context>
<context>
    <name>OrvelSettingWidget</name>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="253"/>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="255"/>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="254"/>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="256"/>
        <source>File Cache</source>
        <translation>File Cache</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="257"/>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="258"/>
        <source>Speaker:</source>
        <translation>Speaker:</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="259"/>
        <source>Microphone:</source>
        <translation>Microphone:</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="260"/>
        <source>Camera:</source>
        <translation>Camera:</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="264"/>
        <source>Detecting</source>
        <translation>Detecting</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="265"/>
        <source>Startup:</source>
        <translation>Startup:</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="266"/>
        <source> Automatically run when restarting my computer</source>
        <translation> Automatically run when restarting my computer</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="267"/>
        <source>Language:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="268"/>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="269"/>
        <source>Chinese</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="272"/>
        <source>capture mode 1</source>
        <translation>capture mode 1</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="273"/>
        <source>capture mode 2</source>
        <translation>capture mode 2</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="276"/>
        <source>Path: </source>
        <translation>Path: </translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="277"/>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="278"/>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="279"/>
        <source>Check Upgrade</source>
        <translation>Check Upgrade</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="280"/>
        <source>version : %1</source>
        <translation>version : %1</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="344"/>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="344"/>
        <source>Do you want clear the cache files ?</source>
        <translation>Do you want clear the cache files ?</translation>
    </message>
</context>
<context>
    <name>OrvelUpdateWidget</name>
    <message>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="85"/>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="92"/>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="116"/>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="117"/>
        <source>update</source>
        <translation>update</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="116"/>
        <source>version : %1</source>
        <translation>version : %1</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="130"/>
        <source>%1% loading ...</source>
        <translation>%1% loading ...</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="135"/>
        <source>Starting installation package...</source>
        <translation>Starting installation package...</translation>
    </message>
</context>
</TS>
