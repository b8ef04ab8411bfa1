<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OrvelLiveClassController</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Failed to join in the class, please check your classid!</source>
        <translation>进入课堂失败，请检查课程ID！</translation>
    </message>
    <message>
        <source>This class has been canceled,Please refresh the schedule</source>
        <translation>该课程已取消，请刷新课表</translation>
    </message>
    <message>
        <source>refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Course status is not allowed to view</source>
        <translation>当前课程状态不允许查看</translation>
    </message>
    <message>
        <source>Failed to join in the class, please try again</source>
        <translation>进入课堂失败，请重试</translation>
    </message>
    <message>
        <source>This class will start at : %1</source>
        <translation>本节课将于 %1 开始</translation>
    </message>
</context>
<context>
    <name>OrvelLiveClassWidget</name>
    <message>
        <source>Class Room</source>
        <translation>课堂</translation>
    </message>
    <message>
        <source>Are you sure to leave the classroom?</source>
        <translation>确定要离开课堂吗？</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Leave the classroom</source>
        <translation>离开课堂</translation>
    </message>
</context>
<context>
    <name>OrvelLiveFullView</name>
    <message>
        <source>Full video</source>
        <translation>全屏视频</translation>
    </message>
</context>
<context>
    <name>OrvelLiveStuPrizeView</name>
    <message>
        <source>Awards</source>
        <translation>奖励</translation>
    </message>
</context>
<context>
    <name>OrvelLiveTeaPrizeView</name>
    <message>
        <source>Awards</source>
        <translation>奖励</translation>
    </message>
</context>
<context>
    <name>OrvelNormalLiveView</name>
    <message>
        <source>Class room</source>
        <translation>课堂</translation>
    </message>
</context>
</TS>
