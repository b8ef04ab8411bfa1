<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelLiveCoursewareController</name>
    <message>
        <source>Trying download again !</source>
        <translation>Trying download again !</translation>
    </message>
    <message>
        <source>download failed!</source>
        <translation>download failed!</translation>
    </message>
</context>
</TS>
