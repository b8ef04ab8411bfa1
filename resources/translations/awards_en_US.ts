<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelLiveStuPrizeVideoItem</name>
    <message>
        <source>student name</source>
        <translation>student name</translation>
    </message>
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
    <name>OrvelLiveTeaPrizeVideoItem</name>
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
    <name>OrvelLiveStuPrizeView</name>
    <message>
        <source>teacher name</source>
        <translation>teacher name</translation>
    </message>
</context>
<context>
    <name>OrvelLiveTeaPrizeView</name>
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
    <message>
        <source>Rank List</source>
        <translation>Rank List</translation>
    </message>
    <message>
        <source>student name</source>
        <translation>student name</translation>
    </message>
</context>
<context>
    <name>OrvelMorePrizeView</name>
    <message>
        <source>More gifts</source>
        <translation>More gifts</translation>
    </message>
</context>
<context>
    <name>OrvelLiveVoiceView</name>
    <message>
        <source>Voice Audio List</source>
        <translation>Voice Audio List</translation>
    </message>
</context>
</TS>
