<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelCoursewareView</name>
    <message>
        <source>No teaching materials</source>
        <translation>No teaching materials</translation>
    </message>
</context>
<context>
    <name>OrvelLiveCoursewareTool</name>
    <message>
        <source>Lesson will start at 00:00</source>
        <translation>Lesson will start at 00:00</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Next page</translation>
    </message>
</context>
</TS>
