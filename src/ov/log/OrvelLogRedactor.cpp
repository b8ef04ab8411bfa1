#include "OrvelLogRedactor.h"

#include <QRegularExpression>

namespace {

// Words that make a field name secret. Matched anywhere in the name, without regard to case.
const char *const kSecretWords[] = {"pass", "pwd", "token", "secret", "cookie", "sess", "key", "sig", "auth"};

QString secretName()
{
    return QStringLiteral(
        "[A-Za-z0-9_\\-\\[\\]\\.]*(?:pass|pwd|token|secret|cookie|sess|key|sig|auth)[A-Za-z0-9_\\-\\[\\]\\.]*");
}

bool mayHoldSecret(const QString &text)
{
    for (const char *word : kSecretWords)
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QString OrvelLogRedactor::redact(const QString &text)
{
    if (!mayHoldSecret(text))
        return text;
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    // The patterns are never destroyed: threads may still log while the process exits.
    // Whole header lines: their value may hold several secrets in any form.
    static const QRegularExpression &header = *new QRegularExpression(
        QStringLiteral("\\b(Cookie|Set-Cookie|Authorization|Proxy-Authorization)(\\s*:\\s*)[^\\r\\n]*"), ci);
    // "name": "value" (JSON, also escaped inside another JSON text) and "name": number.
    static const QRegularExpression &json = *new QRegularExpression(
        QStringLiteral("(\\\\?\"%1\\\\?\"\\s*:\\s*)(\\\\?\"(?:[^\"\\\\]|\\\\(?!\")|\\\\\\\\)*\\\\?\"|-?[0-9][0-9.eE+\\-]*)")
            .arg(secretName()),
        ci);
    // name=value in queries, forms and cookies; value up to the next separator.
    static const QRegularExpression &pair = *new QRegularExpression(
        QStringLiteral("(\\b%1\\s*=\\s*)([^&\\s\"',;]+)").arg(secretName()), ci);

    QString out = text;
    out.replace(header, QStringLiteral("\\1\\2***"));
    out.replace(json, QStringLiteral("\\1\"***\""));
    out.replace(pair, QStringLiteral("\\1***"));
    return out;
}
