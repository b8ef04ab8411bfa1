<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OrvelCoursewareView</name>
    <message>
        <source>No teaching materials</source>
        <translation>暂无教材</translation>
    </message>
</context>
<context>
    <name>OrvelLiveCoursewareTool</name>
    <message>
        <source>Lesson will start at 00:00</source>
        <translation>课程将于 00:00 开始</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>下一页</translation>
    </message>
</context>
</TS>
