<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>OrvelLoginWidget</name>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>邮箱</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Remember Me</source>
        <translation>记住密码</translation>
    </message>
    <message>
        <source>Auto Login</source>
        <translation>自动登录</translation>
    </message>
    <message>
        <source>Network Setting</source>
        <translation>网络设置</translation>
    </message>
    <message>
        <source>loading...</source>
        <translation>登录中...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>cancel login</source>
        <translation>已取消登录</translation>
    </message>
    <message>
        <source>user not exist</source>
        <translation>用户不存在</translation>
    </message>
    <message>
        <source>wrong password</source>
        <translation>密码错误</translation>
    </message>
    <message>
        <source>Get Agora certification failure</source>
        <translation>获取声网认证失败</translation>
    </message>
    <message>
        <source>Get Agora config failure</source>
        <translation>获取声网配置失败</translation>
    </message>
    <message>
        <source>request out of time,please check out your network!</source>
        <translation>请求超时，请检查您的网络！</translation>
    </message>
    <message>
        <source>wrong server response</source>
        <translation>服务器响应错误</translation>
    </message>
</context>
<context>
    <name>OrvelNetworkSettingDialog</name>
    <message>
        <source>Network Setting</source>
        <translation>网络设置</translation>
    </message>
    <message>
        <source>Main Line (default)</source>
        <translation>线路1</translation>
    </message>
    <message>
        <source>Philippines Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hong Kong Line</source>
        <translation>线路2</translation>
    </message>
    <message>
        <source>Singapore Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USA Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Europe Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>China backup Line</source>
        <translation>线路3</translation>
    </message>
    <message>
        <source>China backup Line2</source>
        <translation>线路4</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
</TS>
