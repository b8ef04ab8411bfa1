<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OrvelTeaScheduleController</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>OrvelTeaScheduleForm</name>
    <message>
        <source>Merid Subject English</source>
        <translation>英语课程</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>课表</translation>
    </message>
    <message>
        <source>No Class</source>
        <translation>暂无课程</translation>
    </message>
    <message>
        <source>Start Class</source>
        <translation>进入课堂</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>备忘录</translation>
    </message>
    <message>
        <source>Class ID</source>
        <translation>课程ID</translation>
    </message>
    <message>
        <source>Class tool</source>
        <translation>上课工具</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>教材</translation>
    </message>
    <message>
        <source>Students</source>
        <translation>学生</translation>
    </message>
    <message>
        <source>Member centre</source>
        <translation>会员中心</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>OrvelTeaScheduleWidget</name>
    <message>
        <source>(Beijing Time %1)   (Local Time %2)</source>
        <translation>（北京时间 %1）   （本地时间 %2）</translation>
    </message>
    <message>
        <source>Old platform</source>
        <translation>旧平台</translation>
    </message>
    <message>
        <source>Intention: </source>
        <translation>学习意向：</translation>
    </message>
    <message>
        <source>Age: </source>
        <translation>年龄：</translation>
    </message>
    <message>
        <source>Clocked in</source>
        <translation>已打卡</translation>
    </message>
    <message>
        <source>Clock in</source>
        <translation>打卡</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>暂不可打卡</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>下载中...</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>已下载</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>This class is over,do you want to enter the classroom again?</source>
        <translation>本节课已结束，是否再次进入教室？</translation>
    </message>
</context>
</TS>
