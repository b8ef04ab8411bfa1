<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelLiveBottomTool</name>
    <message>
        <source>Pen</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>Teaching Plan</source>
        <translation>Teaching Plan</translation>
    </message>
    <message>
        <source>Audio List</source>
        <translation>Audio List</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Switch Class</source>
        <translation>Switch Class</translation>
    </message>
    <message>
        <source>Device Setting</source>
        <translation>Device Setting</translation>
    </message>
</context>
</TS>
