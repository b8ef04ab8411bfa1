<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelMaterialVideoView</name>
    <message>
        <location filename="../../src/ov/view/class/normal/bottom/OrvelMaterialVideoView.cpp" line="39"/>
        <source>Video List</source>
        <translation>Video List</translation>
    </message>
</context>
<context>
    <name>OrvelMediaPlayView</name>
    <message>
        <location filename="../../src/ov/view/class/normal/bottom/OrvelMediaPlayView.cpp" line="19"/>
        <source>Video</source>
        <translation>Video</translation>
    </message>
</context>
</TS>
