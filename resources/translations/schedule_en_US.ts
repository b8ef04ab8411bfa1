<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
        <translation>Start Class</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>Downloaded</translation>
    </message>
</context>
<context>
    <name>OrvelClassDetailWidget</name>
    <message>
        <source>Booked Classes</source>
        <translation>Booked Classes</translation>
    </message>
    <message>
        <source>Completed Classes</source>
        <translation>Completed Classes</translation>
    </message>
    <message>
        <source>No Class</source>
        <translation>No Class</translation>
    </message>
</context>
<context>
    <name>OrvelQuitWidget</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Logout Orvel</source>
        <translation>Logout Orvel</translation>
    </message>
    <message>
        <source>Exit Orvel</source>
        <translation>Exit Orvel</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>OrvelScheduleWidget</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>You can`t close schedule in class !</source>
        <translation>You can`t close schedule in class !</translation>
    </message>
</context>
<context>
    <name>OrvelStuScheduleForm</name>
    <message>
        <source>Schedule</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>UserName</source>
        <translation>UserName</translation>
    </message>
    <message>
        <source>My Schedule</source>
        <translation>My Schedule</translation>
    </message>
    <message>
        <source>Book Classes</source>
        <translation>Book Classes</translation>
    </message>
    <message>
        <source>Online Service</source>
        <translation>Online Service</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Me</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>OrvelTimeLabel</name>
    <message>
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Slots</source>
        <translation>Slots</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>Slot</translation>
    </message>
</context>
</TS>
