<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelLiveBottomTool</name>
    <message>
        <source>Class Mode</source>
        <translation>Class Mode</translation>
    </message>
    <message>
        <source>Award Mode</source>
        <translation>Award Mode</translation>
    </message>
    <message>
        <source>Full Mode</source>
        <translation>Full Mode</translation>
    </message>
</context>
<context>
    <name>OrvelLiveFullVideoItem</name>
    <message>
        <source>not coming yet...</source>
        <translation>not coming yet...</translation>
    </message>
    <message>
        <source> already left classroom.</source>
        <translation> already left classroom.</translation>
    </message>
    <message>
        <source>Camera is not open</source>
        <translation>Camera is not open</translation>
    </message>
</context>
<context>
    <name>OrvelLiveFullView</name>
    <message>
        <source>Me</source>
        <translation>Me</translation>
    </message>
</context>
<context>
    <name>OrvelNormalLiveVideoItem</name>
    <message>
        <source>Me</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>not coming yet...</source>
        <translation>not coming yet...</translation>
    </message>
    <message>
        <source>Your device is plugged out</source>
        <translation>Your device is plugged out</translation>
    </message>
    <message>
        <source> already left classroom.</source>
        <translation> already left classroom.</translation>
    </message>
    <message>
        <source>Camera is not open</source>
        <translation>Camera is not open</translation>
    </message>
</context>
<context>
    <name>OrvelNormalLiveView</name>
    <message>
        <source>The other party does not support animated courseware 
 and has automatically switched to pdf courseware for you</source>
        <translation>The other party does not support animated courseware 
 and has automatically switched to pdf courseware for you</translation>
    </message>
</context>
</TS>
