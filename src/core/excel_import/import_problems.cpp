/*
 * Turns the import check's problem list into the texts the user reads: one line per problem, the
 * question before going on, and the refusal messages. Lines follow a heading, each after a CR,
 * capped at maxLines with a count of the rest. The refusal message adds advice chosen by which
 * refusing kinds occur. The predicates over the list tell a caller which of these texts applies.
 */
#include "core/excel_import/import_problems.h"

#include "core/storage/app_state.h"
#include "core/workbook/first_sheet_view.h"
#include "core/workbook/workbook_errors.h"

#include <QLocale>
#include <algorithm>

namespace {

QString place(const ImportProblem& problem)
{
    // A row of 0 or less gives no prefix, so the line starts with the message; row 9 with column F
    // gives "行 9 F列：".
    if (problem.row <= 0)
        return QString();
    QString text = QStringLiteral("行 %1").arg(problem.row);
    if (!problem.column.isEmpty())
        text += u' ' + problem.column + QStringLiteral("列");
    return text + u'：';
}

// The first `maxLines` problem lines and a count of the rest, each line after a CR.
QString problemLines(const QList<ImportProblem>& problems, int maxLines)
{
    QString text;
    // A negative maxLines counts as 0; e.g. 25 problems with maxLines 20 give 20 lines and "ほか
    // 5件".
    const qsizetype shown = std::min<qsizetype>(problems.size(), std::max(0, maxLines));
    for (qsizetype i = 0; i < shown; ++i)
        text += u'\r' + ImportProblemLine(problems[i]);
    if (problems.size() > shown)
        text += u'\r' + QStringLiteral("ほか %1件").arg(problems.size() - shown);
    return text;
}

// A value with line breaks on one line: each break as "↵".
QString lineBreaksShown(QString value)
{
    // CRLF is replaced first so that such a line end shows as one mark, not two.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("↵"));
    for (const QChar c : {QChar(u'\n'), QChar(u'\r'), QChar(0x0B), QChar(0x0C), QChar(0x85), QChar(0x2028), QChar(0x2029)})
        value.replace(c, u'↵');
    return value;
}

} // namespace

QString WorkbookSizeText(const WorkbookStatus& status)
{
    const QLocale c = QLocale::c();
    // A detail of "cells" means found and limit are cell counts; anything else is taken as bytes
    // and shown in whole megabytes: 400,000,000 bytes is 381 MB.
    if (status.detail == QStringLiteral("cells"))
        return QStringLiteral("（セル %1 個以上、上限 %2 個）").arg(c.toString(status.found), c.toString(status.limit));
    const auto megabytes = [&c](qint64 bytes) { return c.toString(double(bytes) / (1024.0 * 1024.0), 'f', 0); };
    return QStringLiteral("（シートの大きさ %1 MB、上限 %2 MB）").arg(megabytes(status.found), megabytes(status.limit));
}

QString ImportProblemLine(const ImportProblem& problem)
{
    using Kind = ImportProblem::Kind;
    // Each kind returns its own line; the two sheet kinds skip place() since they concern no row.
    // The return after the switch covers a value outside the enumerators.
    switch (problem.kind) {
    case Kind::DuplicateNumber:
        return place(problem) + QStringLiteral("在庫品No「%1」が前の行と重複しています").arg(problem.value);
    case Kind::TextCut:
        return place(problem) + QStringLiteral("文字数が欄の幅を超えるため切り詰められます（%1）").arg(problem.value);
    case Kind::TextInNumber:
        return place(problem) + QStringLiteral("数値の欄に数値でない「%1」があります").arg(problem.value);
    case Kind::DateInNumber:
        return place(problem) + QStringLiteral("数値の欄に日付・時刻「%1」があります").arg(problem.value);
    case Kind::LineBreak:
        return place(problem) + QStringLiteral("セル内に改行があります（%1）").arg(lineBreaksShown(problem.value));
    case Kind::SheetHidden:
        return QStringLiteral("読み込むのは先頭のシート「%1」ですが、このシートは非表示です").arg(problem.value);
    case Kind::SheetNotActive:
        return QStringLiteral("読み込むのは先頭のシート「%1」ですが、Excelで開いたときに表示されるのは別のシートです")
            .arg(problem.value);
    case Kind::OverCapacity:
        // The count shown is LedgerFiles::MaxRecords, not the problem's value.
        return place(problem)
            + QStringLiteral("在庫品が許容量件数 %1を超えるため、この行から後は取り込まれません").arg(LedgerFiles::MaxRecords);
    case Kind::TooManyEntries:
        return place(problem) + QStringLiteral("項目が%1件を超えるため、この行から後は取り込まれません").arg(problem.value);
    case Kind::RateTooLong:
        return place(problem) + QStringLiteral("達成率（%1）が欄の幅を超えるため空欄になります").arg(problem.value);
    case Kind::NumberTooLong:
        return place(problem) + QStringLiteral("数値（%1）が欄の幅を超えるため取り込まず、空欄になります").arg(problem.value);
    case Kind::MissingCharacters:
        return place(problem) + QStringLiteral("保存できない文字「%1」があります（「?」になります）").arg(problem.value);
    case Kind::QuoteReplaced:
        return place(problem) + QStringLiteral("「\"」は使えないため「'」に置き換えます（%1）").arg(problem.value);
    case Kind::NoResult:
        return place(problem) + QStringLiteral("計算式の結果が保存されていないため読み取れません");
    case Kind::ErrorValue:
        return place(problem) + QStringLiteral("エラー値「%1」は数値として取り込めません").arg(problem.value);
    }
    return place(problem);
}

QString ImportProblemQuestion(const QList<ImportProblem>& problems, int maxLines)
{
    return QStringLiteral("インポート用Excelファイルに次の問題があります。") + problemLines(problems, maxLines) + u'\r'
        + QStringLiteral("取り込みを続けますか？");
}

bool ImportIsRefused(const QList<ImportProblem>& problems)
{
    return std::any_of(problems.begin(), problems.end(), [](const ImportProblem& p) { return p.refusesImport(); });
}

bool ImportNeedsConfirmation(const QList<ImportProblem>& problems)
{
    return std::any_of(problems.begin(), problems.end(), [](const ImportProblem& p) { return p.needsConfirmation(); });
}

void AddSheetViewProblem(const FirstSheetView& view, QList<ImportProblem>& problems)
{
    if (view.seenOnOpening())
        return;
    // A first sheet that is hidden is reported as SheetHidden only, even when it is also not the
    // sheet shown on opening.
    const auto kind = view.hidden ? ImportProblem::Kind::SheetHidden : ImportProblem::Kind::SheetNotActive;
    // Prepended so it leads the summary, where a cap on lines cuts only the tail; row 0 gives its
    // line no place prefix.
    problems.prepend(ImportProblem{kind, 0, QString(), view.name});
}

QString ImportSheetRefusalMessage(const QList<ImportProblem>& problems)
{
    QList<ImportProblem> sheet;
    // Only the confirmation problems are listed, at most one line of them with a count of any
    // more.
    for (const ImportProblem& problem : problems)
        if (problem.needsConfirmation())
            sheet.append(problem);
    return QStringLiteral("インポート用Excelファイルで読み込むシートを確認できないため、取り込みません。") + problemLines(sheet, 1)
        + u'\r' + QStringLiteral("取り込むシートを先頭に置いて表示し、そのシートを開いた状態で上書き保存してから、もう一度インポートしてください。")
        + u'\r' + QStringLiteral("（データは変更していません）");
}

QString ImportRefusalMessage(const QList<ImportProblem>& problems, int maxLines)
{
    using Kind = ImportProblem::Kind;
    QList<ImportProblem> refusing;
    bool unreadable = false, notNumbers = false, lineBreaks = false;
    for (const ImportProblem& problem : problems) {
        if (!problem.refusesImport())
            continue;
        refusing.append(problem);
        // Each flag marks one family of refusing kinds, and each adds its own line of advice after
        // the list.
        unreadable = unreadable || problem.kind == Kind::NoResult || problem.kind == Kind::ErrorValue;
        notNumbers = notNumbers || problem.kind == Kind::TextInNumber || problem.kind == Kind::DateInNumber;
        lineBreaks = lineBreaks || problem.kind == Kind::LineBreak;
    }
    // The heading speaks of unreadable cells only when every refusing problem is NoResult or
    // ErrorValue; any text, date or line break gives the general heading.
    QString text = unreadable && !notNumbers && !lineBreaks
        ? QStringLiteral("インポート用Excelファイルに値を読み取れないセルがあるため、取り込みません。")
        : QStringLiteral("インポート用Excelファイルに取り込めない値があるため、取り込みません。");
    text += problemLines(refusing, maxLines);
    if (unreadable)
        text += u'\r' + QStringLiteral("Excelでファイルを開いて計算結果を確かめ、上書き保存してから、もう一度インポートしてください。");
    if (notNumbers)
        text += u'\r' + QStringLiteral("数値の欄には数値だけを入力してください（全角の数字と桁区切りの「,」は数値として読み取ります）。");
    if (lineBreaks)
        text += u'\r' + QStringLiteral("セル内の改行（Alt+Enter）を取り除いてください。");
    return text + u'\r' + QStringLiteral("（データは変更していません）");
}

QString ImportProblemTitle()
{
    return QStringLiteral("インポート確認");
}

QString ImportWorkbookFailureMessage(const WorkbookStatus& status, const QString& path)
{
    // Every error other than a missing file or path and TooLarge gets the text for a file that is
    // no workbook or is damaged.
    if (status.error == WorkbookError::FileNotFound || status.error == WorkbookError::PathNotFound)
        return QStringLiteral("インポート用Excelファイルが見つかりません。") + u'\r' + path;
    if (status.error == WorkbookError::TooLarge)
        return QStringLiteral("インポート用Excelファイルが大きすぎるため読み込みません。") + u'\r' + path + u'\r'
            + WorkbookSizeText(status);
    return QStringLiteral("インポート用Excelファイルを読み込めません。") + u'\r' + path + u'\r'
        + QStringLiteral("（Excelファイルではないか、壊れています）");
}
