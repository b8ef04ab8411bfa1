<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelTeaScheduleController</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
</context>
<context>
    <name>OrvelTeaScheduleForm</name>
    <message>
        <source>Merid Subject English</source>
        <translation>Merid Subject English</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>No Class</source>
        <translation>No Class</translation>
    </message>
    <message>
        <source>Start Class</source>
        <translation>Start Class</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>Class ID</source>
        <translation>Class ID</translation>
    </message>
    <message>
        <source>Class tool</source>
        <translation>Class tool</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Students</source>
        <translation>Students</translation>
    </message>
    <message>
        <source>Member centre</source>
        <translation>Member centre</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>OrvelTeaScheduleWidget</name>
    <message>
        <source>(Beijing Time %1)   (Local Time %2)</source>
        <translation>(Beijing Time %1)   (Local Time %2)</translation>
    </message>
    <message>
        <source>Old platform</source>
        <translation>Old platform</translation>
    </message>
    <message>
        <source>Intention: </source>
        <translation>Intention: </translation>
    </message>
    <message>
        <source>Age: </source>
        <translation>Age: </translation>
    </message>
    <message>
        <source>Clocked in</source>
        <translation>Clocked in</translation>
    </message>
    <message>
        <source>Clock in</source>
        <translation>Clock in</translation>
    </message>
    <message>
        <source>Not available</source>
        <translation>Not available</translation>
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
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>This class is over,do you want to enter the classroom again?</source>
        <translation>This class is over,do you want to enter the classroom again?</translation>
    </message>
</context>
</TS>
