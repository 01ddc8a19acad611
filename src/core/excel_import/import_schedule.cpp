/*
 * Turns typed or stored times of day into "hh:mm" text and decides when the timed import fires.
 * NormaliseImportTime maps full-width characters to ASCII, matches hour:minute and formats the
 * result through ImportClockText. TimedImportSchedule::due compares that same text of the current
 * minute with the stored time.
 */
#include "core/excel_import/import_schedule.h"

#include "core/storage/app_state.h"
#include "core/storage/settings_files.h"

#include <QRegularExpression>

QString ImportClockText(const QTime& time)
{
    // An invalid QTime gives empty text, so a bad time can never match a set import time.
    return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : QString();
}

QString NormaliseImportTime(const QString& text)
{
    // Typed times often come in full-width digits and colon from a Japanese input method.
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        // Full-width digits are contiguous, so the offset from '０' gives the ASCII digit: '５'
        // becomes '5'.
        if (c >= QChar(u'０') && c <= QChar(u'９'))
            plain += QChar(char16_t(u'0' + (c.unicode() - u'０')));
        else if (c == QChar(u'：'))
            plain += QChar(u':');
        else if (c == QChar(u'　'))
            plain += QChar(u' ');
        else
            plain += c;
    }
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})\\s*:\\s*(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(plain);
    if (!match.hasMatch())
        return {};
    // Out-of-range parts such as 25:00 or 9:75 make the QTime invalid, and the result is empty; "
    // 9:5 " gives 09:05.
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt());
    return ImportClockText(time);
}

bool TimedImportSchedule::due(const QTime& now)
{
    // Any minute other than the import minute clears the flag, so the next day's import minute
    // fires again. For a stored 09:05, calls at 09:05:10, 09:05:40 and 09:06:00 give true, false,
    // false.
    if (m_importTime.isEmpty() || ImportClockText(now) != m_importTime) {
        m_ranThisMinute = false;
        return false;
    }
    if (m_ranThisMinute)
        return false;
    m_ranThisMinute = true;
    return true;
}

QString StoredImportTime(const ClientSetup& setup)
{
    return NormaliseImportTime(setup.ClientSettings[ClientLine::ImportTime]);
}

IoResult StoreImportTime(ClientSetup& setup, const QString& time)
{
    // The text is kept exactly as passed, without normalising.
    setup.ClientSettings[ClientLine::ImportTime] = time;
    return WriteClientSettings(setup);
}
