<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OrvelLiveBottomTool</name>
    <message>
        <source>Class Mode</source>
        <translation>上课模式</translation>
    </message>
    <message>
        <source>Award Mode</source>
        <translation>颁奖模式</translation>
    </message>
    <message>
        <source>Full Mode</source>
        <translation>全屏模式</translation>
    </message>
</context>
<context>
    <name>OrvelLiveFullVideoItem</name>
    <message>
        <source>not coming yet...</source>
        <translation>还没有来哦...</translation>
    </message>
    <message>
        <source> already left classroom.</source>
        <translation> 已离开教室。</translation>
    </message>
    <message>
        <source>Camera is not open</source>
        <translation>摄像头未开启</translation>
    </message>
</context>
<context>
    <name>OrvelLiveFullView</name>
    <message>
        <source>Me</source>
        <translation>我</translation>
    </message>
</context>
<context>
    <name>OrvelNormalLiveVideoItem</name>
    <message>
        <source>Me</source>
        <translation>我</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>连接中...</translation>
    </message>
    <message>
        <source>not coming yet...</source>
        <translation>还没有来哦...</translation>
    </message>
    <message>
        <source>Your device is plugged out</source>
        <translation>您的设备已拔出</translation>
    </message>
    <message>
        <source> already left classroom.</source>
        <translation> 已离开教室。</translation>
    </message>
    <message>
        <source>Camera is not open</source>
        <translation>摄像头未开启</translation>
    </message>
</context>
<context>
    <name>OrvelNormalLiveView</name>
    <message>
        <source>The other party does not support animated courseware 
 and has automatically switched to pdf courseware for you</source>
        <translation>对方不支持动画课件
已自动为您切换到PDF课件</translation>
    </message>
</context>
</TS>
