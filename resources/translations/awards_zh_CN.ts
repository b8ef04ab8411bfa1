<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OrvelLiveStuPrizeVideoItem</name>
    <message>
        <source>student name</source>
        <translation>学生姓名</translation>
    </message>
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
    <name>OrvelLiveTeaPrizeVideoItem</name>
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
    <name>OrvelLiveStuPrizeView</name>
    <message>
        <source>teacher name</source>
        <translation>老师姓名</translation>
    </message>
</context>
<context>
    <name>OrvelLiveTeaPrizeView</name>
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
    <message>
        <source>Rank List</source>
        <translation>排行榜</translation>
    </message>
    <message>
        <source>student name</source>
        <translation>学生姓名</translation>
    </message>
</context>
<context>
    <name>OrvelMorePrizeView</name>
    <message>
        <source>More gifts</source>
        <translation>更多礼物</translation>
    </message>
</context>
<context>
    <name>OrvelLiveVoiceView</name>
    <message>
        <source>Voice Audio List</source>
        <translation>教学音频列表</translation>
    </message>
</context>
</TS>
