<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OrvelSettingController</name>
    <message>
        <location filename="../../src/ov/controller/OrvelSettingController.cpp" line="44"/>
        <source>update</source>
        <translation>更新</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelSettingController.cpp" line="48"/>
        <source>you&apos;re already using the latest version, no new version available.</source>
        <translation>您使用的已是最新版本，暂无新版本。</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelSettingController.cpp" line="53"/>
        <source>The update could not be verified and was not installed.</source>
        <translation>更新未通过校验，未安装。</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelSettingController.cpp" line="58"/>
        <source>This copy of tarvo is not installed with its launcher, so it cannot install updates.</source>
        <translation>此 tarvo 未随启动器安装，无法安装更新。</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelSettingController.cpp" line="113"/>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelSettingController.cpp" line="113"/>
        <source>You can`t open settings in class !</source>
        <translation>上课中不能打开设置！</translation>
    </message>
</context>
<context>
    <name>OrvelSettingWidget</name>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="253"/>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="255"/>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="254"/>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="256"/>
        <source>File Cache</source>
        <translation>文件缓存</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="257"/>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="258"/>
        <source>Speaker:</source>
        <translation>扬声器：</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="259"/>
        <source>Microphone:</source>
        <translation>麦克风：</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="260"/>
        <source>Camera:</source>
        <translation>摄像头：</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="264"/>
        <source>Detecting</source>
        <translation>设备检测</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="265"/>
        <source>Startup:</source>
        <translation>开机启动：</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="266"/>
        <source> Automatically run when restarting my computer</source>
        <translation> 开机时自动运行</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="267"/>
        <source>Language:</source>
        <translation>语言：</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="268"/>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="269"/>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="272"/>
        <source>capture mode 1</source>
        <translation>采集模式 1</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="273"/>
        <source>capture mode 2</source>
        <translation>采集模式 2</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="276"/>
        <source>Path: </source>
        <translation>路径：</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="277"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="278"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="279"/>
        <source>Check Upgrade</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="280"/>
        <source>version : %1</source>
        <translation>版本 : %1</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="344"/>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/setting/OrvelSettingWidget.cpp" line="344"/>
        <source>Do you want clear the cache files ?</source>
        <translation>确定要清除缓存文件吗？</translation>
    </message>
</context>
<context>
    <name>OrvelUpdateWidget</name>
    <message>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="85"/>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="92"/>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="116"/>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="117"/>
        <source>update</source>
        <translation>更新</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="116"/>
        <source>version : %1</source>
        <translation>版本 : %1</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="130"/>
        <source>%1% loading ...</source>
        <translation>%1% 下载中 ...</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/update/OrvelUpdateWidget.cpp" line="135"/>
        <source>Starting installation package...</source>
        <translation>正在启动安装包...</translation>
    </message>
</context>
</TS>
