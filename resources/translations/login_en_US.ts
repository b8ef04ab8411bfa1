<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelLoginWidget</name>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Remember Me</source>
        <translation>Remember Me</translation>
    </message>
    <message>
        <source>Auto Login</source>
        <translation>Auto Login</translation>
    </message>
    <message>
        <source>Network Setting</source>
        <translation>Network Setting</translation>
    </message>
    <message>
        <source>loading...</source>
        <translation>loading...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>cancel login</source>
        <translation>cancel login</translation>
    </message>
    <message>
        <source>user not exist</source>
        <translation>user not exist</translation>
    </message>
    <message>
        <source>wrong password</source>
        <translation>wrong password</translation>
    </message>
    <message>
        <source>Get Agora certification failure</source>
        <translation>Get Agora certification failure</translation>
    </message>
    <message>
        <source>Get Agora config failure</source>
        <translation>Get Agora config failure</translation>
    </message>
    <message>
        <source>request out of time,please check out your network!</source>
        <translation>request out of time,please check out your network!</translation>
    </message>
    <message>
        <source>wrong server response</source>
        <translation>wrong server response</translation>
    </message>
</context>
<context>
    <name>OrvelNetworkSettingDialog</name>
    <message>
        <source>Network Setting</source>
        <translation>Network Setting</translation>
    </message>
    <message>
        <source>Main Line (default)</source>
        <translation>Main Line (default)</translation>
    </message>
    <message>
        <source>Philippines Line</source>
        <translation>Philippines Line</translation>
    </message>
    <message>
        <source>Hong Kong Line</source>
        <translation>Hong Kong Line</translation>
    </message>
    <message>
        <source>Singapore Line</source>
        <translation>Singapore Line</translation>
    </message>
    <message>
        <source>USA Line</source>
        <translation>USA Line</translation>
    </message>
    <message>
        <source>Europe Line</source>
        <translation>Europe Line</translation>
    </message>
    <message>
        <source>China backup Line</source>
        <translation>China backup Line</translation>
    </message>
    <message>
        <source>China backup Line2</source>
        <translation>China backup Line2</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
