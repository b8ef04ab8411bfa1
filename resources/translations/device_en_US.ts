<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelDeviceController</name>
    <message>
        <location filename="../../src/ov/controller/OrvelDeviceController.cpp" line="334" />
        <source>It sees that your device have changed, you'd better detecting again!</source>
        <translation>It sees that your device have changed, you'd better detecting again!</translation>
    </message>
    <message>
        <location filename="../../src/ov/controller/OrvelDeviceController.cpp" line="335" />
        <source>您的音视频设备有变动，建议您重新进行设备测试！</source>
        <translation>Your audio or video devices have changed; please test your devices again!</translation>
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
        <translation>Device detection</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="400" />
        <source>Pre-Class Device Testing</source>
        <translation>Pre-Class Device Testing</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="401" />
        <source>Please have your camera, microphone and headset plugged into your computer or laptop</source>
        <translation>Please have your camera, microphone and headset plugged into your computer or laptop</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="402" />
        <source> (it's better to use a USB headset)</source>
        <translation> (it's better to use a USB headset)</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="403" />
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="405" />
        <source>Headset / Speaker</source>
        <translation>Headset / Speaker</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="406" />
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="436" />
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="407" />
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="437" />
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="408" />
        <source>Test report</source>
        <translation>Test report</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="409" />
        <source>Please click on "Play"</source>
        <translation>Please click on "Play"</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="410" />
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="430" />
        <source>notes:</source>
        <translation>notes:</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="410" />
        <source>1.make sure your PC is not mute</source>
        <translation>1.make sure your PC is not mute</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="411" />
        <source>2.turn the speaker's volume up to the maximum</source>
        <translation>2.turn the speaker's volume up to the maximum</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="416" />
        <source>can you hear the music?</source>
        <translation>can you hear the music?</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="417" />
        <source>If you cannot hear anything, please use a different device or port and try again</source>
        <translation>If you cannot hear anything, please use a different device or port and try again</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="418" />
        <source>Not Heard</source>
        <translation>Not Heard</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="419" />
        <source>Hear Sound</source>
        <translation>Hear Sound</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="420" />
        <source>Please read:</source>
        <translation>Please read:</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="421" />
        <source> Microphone test. </source>
        <translation> Microphone test. </translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="422" />
        <source>Testing...</source>
        <translation>Testing...</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="423" />
        <source>Can you see the level meter moving? </source>
        <translation>Can you see the level meter moving? </translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="425" />
        <source>If you cannot see the meter bars moving, please use a different microphone or port and try again.</source>
        <translation>If you cannot see the meter bars moving, please use a different microphone or port and try again.</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="426" />
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="433" />
        <source>I can't see</source>
        <translation>I can't see</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="427" />
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="434" />
        <source>I can see</source>
        <translation>I can see</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="428" />
        <source>Video loading ...</source>
        <translation>Video loading ...</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="429" />
        <source>Please use a different camera or port and try again if you can't see anything</source>
        <translation>Please use a different camera or port and try again if you can't see anything</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="431" />
        <source>1. if any anti-virus software prompts warnings, please give every privilege</source>
        <translation>1. if any anti-virus software prompts warnings, please give every privilege</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="432" />
        <source>2.make sure QQ or Skype hasn't already occupied the camera </source>
        <translation>2.make sure QQ or Skype hasn't already occupied the camera </translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="435" />
        <source>Speaker</source>
        <translation>Speaker</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="438" />
        <source>Test again</source>
        <translation>Test again</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceDetectWidget.cpp" line="439" />
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>OrvelDeviceSettingWidget</name>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceSettingWidget.cpp" line="123" />
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceSettingWidget.cpp" line="124" />
        <source>Player</source>
        <translation>Player</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceSettingWidget.cpp" line="125" />
        <source>Micro</source>
        <translation>Micro</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceSettingWidget.cpp" line="126" />
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <location filename="../../src/ov/view/device/OrvelDeviceSettingWidget.cpp" line="127" />
        <source>download line</source>
        <translation>download line</translation>
    </message>
</context>
</TS>