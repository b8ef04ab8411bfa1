<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OrvelFaceNamaWidget</name>
    <message>
        <source>Filters</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>No filter</source>
        <translation>No filter</translation>
    </message>
    <message>
        <source>Natural</source>
        <translation>Natural</translation>
    </message>
    <message>
        <source>Bright</source>
        <translation>Bright</translation>
    </message>
    <message>
        <source>Peach</source>
        <translation>Peach</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Cool</translation>
    </message>
</context>
<context>
    <name>OrvelStickerNamaWidget</name>
    <message>
        <source>Sticker</source>
        <translation>Sticker</translation>
    </message>
    <message>
        <source>No sticker</source>
        <translation>No sticker</translation>
    </message>
    <message>
        <source>Bird</source>
        <translation>Bird</translation>
    </message>
    <message>
        <source>Cat</source>
        <translation>Cat</translation>
    </message>
    <message>
        <source>Tiger</source>
        <translation>Tiger</translation>
    </message>
    <message>
        <source>Rhinoceros</source>
        <translation>Rhinoceros</translation>
    </message>
    <message>
        <source>Flamingo</source>
        <translation>Flamingo</translation>
    </message>
    <message>
        <source>Rabbit</source>
        <translation>Rabbit</translation>
    </message>
    <message>
        <source>Fire engine</source>
        <translation>Fire engine</translation>
    </message>
    <message>
        <source>Swim</source>
        <translation>Swim</translation>
    </message>
    <message>
        <source>Cook</source>
        <translation>Cook</translation>
    </message>
</context>
</TS>
