<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OrvelLiveCoursewareController</name>
    <message>
        <source>Trying download again !</source>
        <translation>重新加载课件！</translation>
    </message>
    <message>
        <source>download failed!</source>
        <translation>下载失败！</translation>
    </message>
</context>
</TS>
