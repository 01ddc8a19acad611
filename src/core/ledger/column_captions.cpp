/*
 * Fills the shared caption table and default widths from the shared settings, and builds month
 * texts through one helper so that the month headings and the start-of-use choices share the
 * "yyyy/mm" form. The captions are copied from the settings, so RebuildColumnCaptions has to run
 * again after they change.
 */
#include "core/ledger/column_captions.h"

#include "core/storage/app_state.h"
#include "core/storage/field_text.h"

namespace {

QString yearMonth(int year, int month)
{
    // Months below 10 get a leading zero: 2026 and 4 give "2026/04".
    return QString::number(year) + (month <= 9 ? QStringLiteral("/0") : QStringLiteral("/")) + QString::number(month);
}

} // namespace

void RebuildColumnCaptions(ClientSetup& setup)
{
    auto& c = setup.ColumnCaptions;
    const SettingsLines& shared = setup.SharedSettings;
    // Clearing first leaves every entry not set below empty, entry 0 included.
    c.fill(QString());
    c[CaptionIndex::RecordNo] = QStringLiteral(" No");
    for (int k = 0; k < 5; ++k)
        c[CaptionIndex::ItemNumber + k] = shared[SharedLine::FirstCaption + k];
    c[CaptionIndex::UnitPrice] = QStringLiteral("単　価　 ");
    c[CaptionIndex::StockValue] = QStringLiteral("在庫金額 ");
    c[CaptionIndex::Unit] = shared[SharedLine::UnitCaption];
    c[10] = QStringLiteral("前年在庫");
    c[11] = QStringLiteral("適正在庫");
    c[12] = QStringLiteral("在庫数量");
    c[13] = QStringLiteral("入出庫計 ");
    c[CaptionIndex::InOut] = QStringLiteral("入出庫");
    c[15] = QStringLiteral("出庫");
    c[CaptionIndex::Planned] = QStringLiteral("予定数量");
    c[CaptionIndex::Rate] = QStringLiteral("達成率（％）");
    c[CaptionIndex::StartOfUse] = QStringLiteral("使用開始");

    // Nine widths from column B on; every entry from the tenth on is 10.
    setup.DefaultColumnWidths = {8, 14, 20, 20, 20, 16, 10, 10, 8};
    std::fill(setup.DefaultColumnWidths.begin() + 9, setup.DefaultColumnWidths.end(), 10);
}

std::array<QString, 12> MonthHeadings(const QString& startMonth)
{
    int year = int(ReadNumber(startMonth.left(4)));
    int month = int(ReadNumber(startMonth.mid(5, 2)));
    std::array<QString, 12> headings;
    for (QString& heading : headings) {
        // The rollover comes before writing: a start of "2026/04" gives "2026/04月" through
        // "2026/12月", then "2027/01月" to "2027/03月".
        if (month >= 13) {
            month = 1;
            ++year;
        }
        heading = yearMonth(year, month) + u'月';
        ++month;
    }
    return headings;
}

QStringList StartOfUseChoices(int year)
{
    QStringList choices;
    choices.reserve(144);
    for (int y = year - 10; y <= year + 1; ++y)
        for (int m = 1; m <= 12; ++m)
            choices.append(yearMonth(y, m));
    return choices;
}
