<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OrvelLiveChatController</name>
    <message>
        <source>Picture send fail</source>
        <translation>图片发送失败</translation>
    </message>
    <message>
        <source>translate error</source>
        <translation>翻译错误</translation>
    </message>
</context>
<context>
    <name>OrvelLiveChatImageWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>OrvelLiveChatScreenShotWidget</name>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
</context>
<context>
    <name>OrvelLiveChatWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Send Picture</source>
        <translation>发送图片</translation>
    </message>
    <message>
        <source>Screen Cut</source>
        <translation>截屏</translation>
    </message>
    <message>
        <source>Application Cut</source>
        <translation>截取程序窗口</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>翻译</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Chose Picture</source>
        <translation>选择图片</translation>
    </message>
    <message>
        <source>Images (*.png *.bmp *.jpg *.jpeg);;All files (*)</source>
        <translation>图片 (*.png *.bmp *.jpg *.jpeg);;所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>OrvelLiveCutWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>OrvelTranslateWidget</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>translate</source>
        <translation>翻译</translation>
    </message>
</context>
<context>
    <name>WidgetMessageItemRight</name>
    <message>
        <source>Me</source>
        <translation>我</translation>
    </message>
</context>
</TS>
