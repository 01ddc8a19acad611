/*
 * Builds the names the change log gives an item record's fields. The five listed text fields and
 * the unit take their captions from the shared settings when those are set, and other fields get
 * fixed names. The quantity columns of the received and issued rows are named from month headings
 * that follow the start month. ItemChangeLog attaches these names to a new ChangeLog.
 */
#include "core/ledger/item_change_names.h"

#include "core/ledger/column_captions.h"
#include "core/storage/app_state.h"

namespace {

// A blank or whitespace-only settings line falls back to the built-in caption.
QString caption(const ClientSetup& setup, int line, const QString& fallback)
{
    const QString text = setup.SharedSettings[size_t(line)].trimmed();
    return text.isEmpty() ? fallback : text;
}

} // namespace

ChangeFieldNames ItemChangeFieldNames(const ClientSetup& setup)
{
    ChangeFieldNames names = PlainFieldNames();
    const QString listed[] = {QStringLiteral("在庫品No"), QStringLiteral("品名"), QStringLiteral("仕様"),
                              QStringLiteral("メーカー名"), QStringLiteral("保管場所")};
    // Field Number + k takes caption line FirstCaption + k, in the order of `listed`.
    for (int k = 0; k < 5; ++k)
        names[size_t(ItemField::Number + k)] = caption(setup, SharedLine::FirstCaption + k, listed[k]);
    names[ItemField::UnitPrice] = QStringLiteral("単価");
    names[ItemField::StockValue] = QStringLiteral("在庫金額");
    names[ItemField::Unit] = caption(setup, SharedLine::UnitCaption, QStringLiteral("単位"));
    names[ItemField::PreviousStock] = QStringLiteral("前年在庫");
    names[ItemField::ProperStock] = QStringLiteral("適正在庫");
    names[ItemField::Stock] = QStringLiteral("在庫数量");
    names[ItemField::StartOfUse] = QStringLiteral("使用開始");

    const std::array<QString, 12> months = MonthHeadings(setup.SharedSettings[SharedLine::StartMonth]);
    const QString rows[] = {QStringLiteral("入庫"), QStringLiteral("出庫")};
    for (int r = QtyRow::Received; r <= QtyRow::Issued; ++r) {
        const QString& row = rows[r - QtyRow::Received];
        auto name = [&](int column) -> QString& {
            // Quantity names come after the text fields: row r, column c sits at TextCount + r ×
            // QtyColumns + c.
            return names[size_t(ItemRecord::TextCount + r * ItemRecord::QtyColumns + column)];
        };
        for (int month = QtyColumn::FirstMonth; month <= QtyColumn::LastMonth; ++month)
            name(month) = row + u' ' + months[size_t(month - 1)];
        name(QtyColumn::Total) = row + QStringLiteral(" 入出庫計");
        name(QtyColumn::Planned) = row + QStringLiteral(" 予定数量");
        name(QtyColumn::Rate) = row + QStringLiteral(" 達成率");
    }
    return names;
}

ChangeLog ItemChangeLog(const AppState& state, const QString& operation)
{
    ChangeLog log(state, operation);
    log.setFieldNames(ItemChangeFieldNames(state.setup));
    return log;
}
