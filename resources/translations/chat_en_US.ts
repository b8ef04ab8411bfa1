<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelLiveChatController</name>
    <message>
        <source>Picture send fail</source>
        <translation>Picture send fail</translation>
    </message>
    <message>
        <source>translate error</source>
        <translation>translate error</translation>
    </message>
</context>
<context>
    <name>OrvelLiveChatImageWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>OrvelLiveChatScreenShotWidget</name>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
</context>
<context>
    <name>OrvelLiveChatWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Send Picture</source>
        <translation>Send Picture</translation>
    </message>
    <message>
        <source>Screen Cut</source>
        <translation>Screen Cut</translation>
    </message>
    <message>
        <source>Application Cut</source>
        <translation>Application Cut</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>Translate</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Chose Picture</source>
        <translation>Chose Picture</translation>
    </message>
    <message>
        <source>Images (*.png *.bmp *.jpg *.jpeg);;All files (*)</source>
        <translation>Images (*.png *.bmp *.jpg *.jpeg);;All files (*)</translation>
    </message>
</context>
<context>
    <name>OrvelLiveCutWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>OrvelTranslateWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>translate</source>
        <translation>translate</translation>
    </message>
</context>
<context>
    <name>WidgetMessageItemRight</name>
    <message>
        <source>Me</source>
        <translation>Me</translation>
    </message>
</context>
</TS>
