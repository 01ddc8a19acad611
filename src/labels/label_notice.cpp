/*
 * Builds the title and text of each message the label screens show. Every line starts with a
 * full-width space through indented, and lists of item numbers become one line joined by the
 * ideographic comma. The written notice changes its title and wording depending on whether a
 * program opened the PDF, and adds lines only for QR substitutes and missing numbers. The failure
 * notices add a description classified from the IoResult's error code and path.
 */
#include "labels/label_notice.h"

#include "core/storage/dialogs.h"
#include "core/storage/file_error.h"

#include <QDir>

namespace {

QString indented(const QString& text)
{
    return QStringLiteral("　") + text;
}

QString numbersLine(const QStringList& numbers)
{
    return indented(numbers.join(QStringLiteral("、")));
}

} // namespace

LabelNotice LabelsWrittenNotice(const QString& path, int labels, const LabelRun& run, bool opened,
                                const QStringList& missing)
{
    QStringList lines;
    // Both the label count and run.pages appear; for example, 30 labels on a 24-label sheet show
    // 30 and 2.
    const QString counts = QStringLiteral("（%1枚、%2ページ）").arg(labels).arg(run.pages);
    lines << (opened ? indented(QStringLiteral("ラベルを作成しました") + counts + QStringLiteral("。"))
                     : indented(QStringLiteral("ラベルを作成しました") + counts
                                + QStringLiteral("が、PDFを開くソフトが見つからないため開けませんでした。")))
          << indented(QDir::toNativeSeparators(path));
    // The user is asked to open the file only when no program opened it.
    if (!opened)
        lines << indented(QStringLiteral("このファイルをPDFの閲覧ソフトで開いて印刷してください。"));
    // Each extra block is a heading line followed by one line of numbers, present only when its
    // list is non-empty.
    if (!run.qrInstead.isEmpty())
        lines << indented(QStringLiteral("次の在庫品Noはバーコードにできない文字を含むため、QRコードで印刷しました。"))
              << numbersLine(run.qrInstead);
    if (!missing.isEmpty())
        lines << indented(QStringLiteral("次の在庫品Noは台帳にないため、ラベルを作成しませんでした。")) << numbersLine(missing);
    // The title also follows opened; these lines are joined with carriage returns, while the other
    // notices go through joinLines.
    return {opened ? QStringLiteral("ラベル作成完了") : QStringLiteral("ラベル作成確認"), lines.join(u'\r')};
}

LabelNotice LabelsFailedNotice(const QString& path, const LabelRun& run)
{
    return {QStringLiteral("異常確認"),
            joinLines({indented(QStringLiteral("ラベルを作成できませんでした。")),
                       indented(DescribeFileError(ClassifyFileError(run.io.errorCode, run.io.path))),
                       indented(QDir::toNativeSeparators(path))})};
}

LabelNotice NoLabelItemsNotice(const QStringList& missing)
{
    // An empty list means nothing was chosen; otherwise every chosen item has left the ledger and
    // its numbers are listed.
    if (missing.isEmpty())
        return {QStringLiteral("確認"), indented(QStringLiteral("ラベルを作成する品目がありません。"))};
    return {QStringLiteral("確認"),
            joinLines({indented(QStringLiteral("選んだ品目は台帳にないため、ラベルを作成しませんでした。")), numbersLine(missing)})};
}

LabelNotice LabelSheetDoesNotFitNotice()
{
    return {QStringLiteral("確認"),
            joinLines({indented(QStringLiteral("ラベルが用紙に収まらないか、重なっています。")),
                       indented(QStringLiteral("余白・ラベルの大きさ・間隔を確かめてください。"))})};
}

LabelNotice LabelSettingsNotKeptNotice(const IoResult& io)
{
    return {QStringLiteral("確認"),
            joinLines({indented(QStringLiteral("ラベルの設定を保存できませんでした。")),
                       indented(DescribeFileError(ClassifyFileError(io.errorCode, io.path))),
                       indented(QDir::toNativeSeparators(io.path))})};
}
