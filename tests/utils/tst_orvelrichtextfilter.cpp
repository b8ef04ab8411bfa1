// The notice text filter: harmless formatting stays, everything else from outside goes.
#include "utils/OrvelRichTextFilter.h"

#include <QTextDocument>
#include <QtTest>

// Each test slot has a partner ending in _data that fills its table. Qt Test pairs them by name at
// run time, so both must be renamed together.
class tst_orvelrichtextfilter : public QObject
{
    Q_OBJECT
private slots:
    void formattingKept_data();
    void formattingKept();
    void hostileInputDropped_data();
    void hostileInputDropped();
    void colours_data();
    void colours();
};

// Kept does not mean unchanged: tags come out in lower case and lose their attributes, and a
// colour is the one thing carried over. The comparison is exact, so the outputs also fix the
// spelling of the rebuilt tags.
void tst_orvelrichtextfilter::formattingKept_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("plain text") << "Classes move to Monday." << "Classes move to Monday.";
    QTest::newRow("paragraph and bold") << "<p>The player was <b>updated</b>.</p>"
                                        << "<p>The player was <b>updated</b>.</p>";
    QTest::newRow("upper case, attributes dropped") << "<P ALIGN=center class=\"x\">A<BR/>B</P>"
                                                    << "<p>A<br>B</p>";
    QTest::newRow("italic, strong, em, underline") << "<i>a</i><strong>b</strong><em>c</em><u>d</u>"
                                                   << "<i>a</i><strong>b</strong><em>c</em><u>d</u>";
    QTest::newRow("lists") << "<ul><li>one</li></ul><ol type=\"a\"><li>two</li></ol>"
                           << "<ul><li>one</li></ul><ol><li>two</li></ol>";
    // The font tag becomes a span with a colour style; face and size are lost.
    QTest::newRow("font colour") << "<font color=\"#ff0000\" face=\"Arial\" size=7>red</font>"
                                 << "<span style=\"color:#ff0000\">red</span>";
    // The style is taken apart and only its colour declaration is written back, with the value as
    // it was spelled.
    QTest::newRow("span colour, other style dropped")
        << "<span style=\"font-size:40px; color: rgb(1, 2, 3)\">c</span>"
        << "<span style=\"color:rgb(1, 2, 3)\">c</span>";
    // Entities that are already well formed pass as they are; escaping their ampersand again would
    // show the reader "&amp;" as text.
    QTest::newRow("entities kept") << "a &amp; b &lt;c&gt; &#20320; &#x597D; &nbsp;"
                                   << "a &amp; b &lt;c&gt; &#20320; &#x597D; &nbsp;";
    // A "<" followed by a space starts no tag, so it is escaped as text and the rest of the line
    // is not swallowed.
    QTest::newRow("stray characters escaped") << "1 < 2 && 3 > 2 \"q\"" << "1 &lt; 2 &amp;&amp; 3 &gt; 2 &quot;q&quot;";
    QTest::newRow("Chinese text") << "<p>本周六 <b>系统维护</b></p>" << "<p>本周六 <b>系统维护</b></p>";
}

void tst_orvelrichtextfilter::formattingKept()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(OrvelRichTextFilter::sanitize(input), output);
}

// Tags that are not listed go in two ways. Script, style, iframe and object elements lose their
// content as well, while links, tables and forms lose just the tags and their text stays.
void tst_orvelrichtextfilter::hostileInputDropped_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("script with its content") << "a<script>alert(1)</script>b" << "ab";
    // The closing tag is matched whatever its case and despite the space before ">"; otherwise the
    // "b" after it would be lost too.
    QTest::newRow("script, upper case, attributes") << "a<SCRIPT type=\"text/javascript\">x=1</ScRiPt >b" << "ab";
    // Without a closing tag there is no telling where the script ends, so everything after it is
    // dropped.
    QTest::newRow("unclosed script drops the rest") << "a<script>alert(1)" << "a";
    QTest::newRow("style element") << "<style>body{background:url(http://x/)}</style>t" << "t";
    QTest::newRow("image") << "<img src=\"http://tracker.example/p.png\" onerror=\"alert(1)\">x" << "x";
    QTest::newRow("image from a file") << "<img src=\"file:///etc/passwd\"/>" << "";
    QTest::newRow("link to a script") << "<a href=\"javascript:alert(1)\">click</a>" << "click";
    QTest::newRow("link to a file") << "<a href='file:///home'>home</a>" << "home";
    // Links are dropped whatever their scheme, so no list of permitted addresses is needed.
    QTest::newRow("link to the web (not a listed tag)") << "<a href=\"https://example.com\">site</a>" << "site";
    QTest::newRow("event handler on an allowed tag") << "<b onclick=\"alert(1)\" onmouseover=x>bold</b>"
                                                     << "<b>bold</b>";
    QTest::newRow("style beyond colour") << "<p style=\"background-image:url(file:///x)\">t</p>" << "<p>t</p>";
    QTest::newRow("colour smuggling an expression") << "<span style=\"color: expression(alert(1))\">t</span>"
                                                    << "<span>t</span>";
    // The value stands in single quotes and contains a double quote. Copied into style="..." it
    // would close that attribute and add an event handler, so the colour is dropped and a bare
    // span remains.
    QTest::newRow("colour value breaking out of its quote")
        << "<font color='red\" onmouseover=\"x'>t</font>" << "<span>t</span>";
    // &#35; stands for "#", so the decoded value would be a valid colour. The raw text is what
    // gets judged, and it is not one.
    QTest::newRow("colour with an entity") << "<font color=\"&#35;f00\">t</font>" << "<span>t</span>";
    // The ">" inside the quotes does not end the tag; if it did, the rest of the title would
    // appear as text.
    QTest::newRow("quoted '>' inside a tag") << "<b title=\"a>b\">x</b>" << "<b>x</b>";
    QTest::newRow("iframe") << "<iframe src=\"http://x\">inner</iframe>after" << "after";
    QTest::newRow("object and embed") << "<object data=x><embed src=y></object>z" << "z";
    QTest::newRow("comment") << "a<!-- <script>alert(1)</script> -->b" << "ab";
    QTest::newRow("unclosed comment") << "a<!-- b" << "a";
    QTest::newRow("doctype and processing instruction") << "<!DOCTYPE html><?xml version=\"1.0\"?>t" << "t";
    // The text from "<scr" to the first ">" is read as one unknown tag and dropped. What follows
    // is ordinary text with its ">" escaped, and the lone closing tag goes too, so no script tag
    // is put together from the pieces.
    QTest::newRow("nested tag name trick") << "<scr<script>ipt>alert(1)</script>" << "ipt&gt;alert(1)";
    // A tag that never closes is dropped up to the end of the input and not shown as text.
    QTest::newRow("unfinished tag at the end") << "text<b onclick=\"x" << "text";
    QTest::newRow("meta refresh") << "<meta http-equiv=\"refresh\" content=\"0;url=javascript:x\">t" << "t";
    QTest::newRow("table and form") << "<table><tr><td><form action=x><input value=y>cell</form></td></tr></table>"
                                    << "cell";
    // The first number lies far above the last Unicode code point, 10FFFF, and the second has no
    // semicolon. Neither counts as an entity, so their ampersands are escaped and the reader sees
    // the text as typed.
    QTest::newRow("broken entity") << "&#x110000000; &unknown" << "&amp;#x110000000; &amp;unknown";
}

void tst_orvelrichtextfilter::hostileInputDropped()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    const QString safe = OrvelRichTextFilter::sanitize(input);
    QCOMPARE(safe, output);

    // What Qt's rich text makes of the result holds no picture, link or anchor.
    QTextDocument document;
    // A second check that does not depend on the expected strings: Qt parses the result and writes
    // it out again, so a picture or link that its parser finds would show up in the new markup.
    document.setHtml(safe);
    const QString rendered = document.toHtml();
    QVERIFY2(!rendered.contains(QLatin1String("<img"), Qt::CaseInsensitive), qPrintable(rendered));
    QVERIFY2(!rendered.contains(QLatin1String("<a "), Qt::CaseInsensitive), qPrintable(rendered));
    QVERIFY2(!rendered.contains(QLatin1String("href"), Qt::CaseInsensitive), qPrintable(rendered));
    // The nested tag row is let through because there "alert(1)" rightly remains as visible text.
    QVERIFY2(!document.toPlainText().contains(QLatin1String("alert(1)")) || input.contains(QLatin1String("<scr<")),
             qPrintable(document.toPlainText()));
}

// These values are judged alone, without a tag around them. What passes is a hex colour of three
// or six digits, an rgb() triple or a plain name.
void tst_orvelrichtextfilter::colours_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("kept");
    QTest::newRow("#rgb") << "#f0a" << true;
    QTest::newRow("#rrggbb") << "#FF00aa" << true;
    QTest::newRow("rgb()") << "rgb(255, 0, 12)" << true;
    QTest::newRow("name") << "darkred" << true;
    // Eight hex digits, a colour with alpha, are refused; only the two shorter forms count.
    QTest::newRow("#rrggbbaa") << "#ff00aa00" << false;
    QTest::newRow("url") << "url(http://x)" << false;
    // 1000 has four digits, one more than a colour part up to 255 can need.
    QTest::newRow("rgb with too many digits") << "rgb(1000,0,0)" << false;
    // A semicolon would end the colour and start a second declaration in the style, so a good name
    // before it does not help.
    QTest::newRow("name with a semicolon") << "red;background:url(x)" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_orvelrichtextfilter::colours()
{
    QFETCH(QString, value);
    QFETCH(bool, kept);
    QCOMPARE(OrvelRichTextFilter::isPlainColour(value), kept);
}

QTEST_MAIN(tst_orvelrichtextfilter)
#include "tst_orvelrichtextfilter.moc"
