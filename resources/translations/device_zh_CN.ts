<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OrvelDeviceController</name>
    <message>
        <location filename="../../src/ov/controller/OrvelDeviceController.cpp" line="334" />
        <source>It sees that your device have changed, you'd better detecting again!</source>
        <translation>检测到您的设备有变动，建议您重新进行设备测试！</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelDeviceController.cpp" line="335" />
        <source>您的音视频设备有变动，建议您重新进行设备测试！</source>
        <translation>您的音视频设备有变动，建议您重新进行设备测试！</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelDeviceController.cpp" line="337" />
        <source>tarvo</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>OrvelDeviceDetectWidget</name>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="370" />
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="399" />
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="404" />
        <source>Device detection</source>
        <translation>设备检测</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="400" />
        <source>Pre-Class Device Testing</source>
        <translation>课前设备检测</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="401" />
        <source>Please have your camera, microphone and headset plugged into your computer or laptop</source>
        <translation>请将摄像头、麦克风和耳机连接到您的电脑</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="402" />
        <source> (it's better to use a USB headset)</source>
        <translation>（建议使用USB耳机）</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="403" />
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="405" />
        <source>Headset / Speaker</source>
        <translation>耳机 / 扬声器</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="406" />
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="436" />
        <source>Microphone</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="407" />
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="437" />
        <source>Camera</source>
        <translation>摄像头</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="408" />
        <source>Test report</source>
        <translation>检测报告</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="409" />
        <source>Please click on "Play"</source>
        <translation>请点击“播放”</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="410" />
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="430" />
        <source>notes:</source>
        <translation>注意：</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="410" />
        <source>1.make sure your PC is not mute</source>
        <translation>1.确认电脑没有静音</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="411" />
        <source>2.turn the speaker's volume up to the maximum</source>
        <translation>2.将扬声器音量调到最大</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="416" />
        <source>can you hear the music?</source>
        <translation>您能听到音乐吗？</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="417" />
        <source>If you cannot hear anything, please use a different device or port and try again</source>
        <translation>如果听不到声音，请更换设备或接口后重试</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="418" />
        <source>Not Heard</source>
        <translation>听不到</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="419" />
        <source>Hear Sound</source>
        <translation>能听到</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="420" />
        <source>Please read:</source>
        <translation>请朗读：</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="421" />
        <source> Microphone test. </source>
        <translation> 麦克风测试。 </translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="422" />
        <source>Testing...</source>
        <translation>检测中...</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="423" />
        <source>Can you see the level meter moving? </source>
        <translation>您能看到音量条在跳动吗？</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="425" />
        <source>If you cannot see the meter bars moving, please use a different microphone or port and try again.</source>
        <translation>如果音量条没有跳动，请更换麦克风或接口后重试。</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="426" />
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="433" />
        <source>I can't see</source>
        <translation>看不到</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="427" />
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="434" />
        <source>I can see</source>
        <translation>能看到</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="428" />
        <source>Video loading ...</source>
        <translation>视频加载中...</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="429" />
        <source>Please use a different camera or port and try again if you can't see anything</source>
        <translation>如果看不到画面，请更换摄像头或接口后重试</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="431" />
        <source>1. if any anti-virus software prompts warnings, please give every privilege</source>
        <translation>1. 如果杀毒软件弹出警告，请允许所有权限</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="432" />
        <source>2.make sure QQ or Skype hasn't already occupied the camera </source>
        <translation>2.确认摄像头没有被QQ或Skype占用 </translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="435" />
        <source>Speaker</source>
        <translation>扬声器</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="438" />
        <source>Test again</source>
        <translation>重新检测</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="439" />
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>OrvelDeviceSettingWidget</name>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceSettingWidget.cpp" line="123" />
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceSettingWidget.cpp" line="124" />
        <source>Player</source>
        <translation>扬声器</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceSettingWidget.cpp" line="125" />
        <source>Micro</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceSettingWidget.cpp" line="126" />
        <source>Camera</source>
        <translation>摄像头</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceSettingWidget.cpp" line="127" />
        <source>download line</source>
        <translation>下载线路</translation>
    </message>
</context>
</TS>