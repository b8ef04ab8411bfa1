<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelLiveClassController</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Failed to join in the class, please check your classid!</source>
        <translation>Failed to join in the class, please check your classid!</translation>
    </message>
    <message>
        <source>This class has been canceled,Please refresh the schedule</source>
        <translation>This class has been canceled,Please refresh the schedule</translation>
    </message>
    <message>
        <source>refresh</source>
        <translation>refresh</translation>
    </message>
    <message>
        <source>Course status is not allowed to view</source>
        <translation>Course status is not allowed to view</translation>
    </message>
    <message>
        <source>Failed to join in the class, please try again</source>
        <translation>Failed to join in the class, please try again</translation>
    </message>
    <message>
        <source>This class will start at : %1</source>
        <translation>This class will start at : %1</translation>
    </message>
</context>
<context>
    <name>OrvelLiveClassWidget</name>
    <message>
        <source>Class Room</source>
        <translation>Class Room</translation>
    </message>
    <message>
        <source>Are you sure to leave the classroom?</source>
        <translation>Are you sure to leave the classroom?</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Leave the classroom</source>
        <translation>Leave the classroom</translation>
    </message>
</context>
<context>
    <name>OrvelLiveFullView</name>
    <message>
        <source>Full video</source>
        <translation>Full video</translation>
    </message>
</context>
<context>
    <name>OrvelLiveStuPrizeView</name>
    <message>
        <source>Awards</source>
        <translation>Awards</translation>
    </message>
</context>
<context>
    <name>OrvelLiveTeaPrizeView</name>
    <message>
        <source>Awards</source>
        <translation>Awards</translation>
    </message>
</context>
<context>
    <name>OrvelNormalLiveView</name>
    <message>
        <source>Class room</source>
        <translation>Class room</translation>
    </message>
</context>
</TS>
