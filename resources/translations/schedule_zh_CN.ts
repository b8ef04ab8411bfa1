<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OrvelAdminScheduleWdiget</name>
    <message>
        <source>请输入学员Class ID（课程ID）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>进入课堂</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvelClassDetailItem</name>
    <message>
        <source>Start Class</source>
        <translation>进入课堂</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预习</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>复习</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>回放</translation>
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
</context>
<context>
    <name>OrvelClassDetailWidget</name>
    <message>
        <source>Booked Classes</source>
        <translation>已预约课程</translation>
    </message>
    <message>
        <source>Completed Classes</source>
        <translation>已完成课程</translation>
    </message>
    <message>
        <source>No Class</source>
        <translation>暂无课程</translation>
    </message>
</context>
<context>
    <name>OrvelQuitWidget</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Logout Orvel</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Exit Orvel</source>
        <translation>退出 Orvel</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>OrvelScheduleWidget</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>You can`t close schedule in class !</source>
        <translation>上课中不能关闭课表！</translation>
    </message>
</context>
<context>
    <name>OrvelStuScheduleForm</name>
    <message>
        <source>Schedule</source>
        <translation>课表</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>My Schedule</source>
        <translation>我的课表</translation>
    </message>
    <message>
        <source>Book Classes</source>
        <translation>预约课程</translation>
    </message>
    <message>
        <source>Online Service</source>
        <translation>在线客服</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Me</source>
        <translation>我的</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>OrvelTimeLabel</name>
    <message>
        <source>Today</source>
        <translation>今天</translation>
    </message>
    <message>
        <source>Slots</source>
        <translation>节课</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>节课</translation>
    </message>
</context>
</TS>
