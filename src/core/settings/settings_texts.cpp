/*
 * Builds the texts of the settings screen as QStrings for message boxes, mostly lines joined by
 * joinLines or by carriage returns. The failure messages put a fixed first line above the lines
 * FileFailureLines or CommitFailureMessage gives for an IoResult. RolloverMessage picks its text
 * by the outcome of a RolloverResult. StartMonthRelabelQuestion calls MonthAfter from the
 * start-month code to compute its example months, so an invalid month there changes which lines
 * appear.
 */
#include "core/settings/settings_texts.h"

#include "core/ledger/ledger_commit.h"
#include "core/settings/start_month.h"
#include "core/settings/year_rollover.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/field_text.h"
#include "core/storage/file_error.h"
#include "core/storage/io_result.h"

QString SettingsWindowTitle()
{
    return AppState::ProductName + QStringLiteral("　初期設定");
}

QString SettingsExplanation()
{
    return joinLines({
        QStringLiteral("TEV在庫台帳　"),
        QStringLiteral("①在庫台帳を編集する時のリストBoX関係の設定を行います。"),
        QStringLiteral("②データフォルダー場所設定"),
        QStringLiteral("③データバックアップの設定"),
        QStringLiteral("④在庫管理の対象年度の設定を行います。"),
    });
}

QString SwapQuestion(const QString& word)
{
    // Carriage returns are put in directly, splitting the question into three lines after the
    // trimmed word.
    return word.trimmed() + QStringLiteral("と") + u'\r' + QStringLiteral(" 次に入れ替え対象項目をマウスクリックすると") + u'\r'
        + QStringLiteral(" 　項目を入れ替えます。入れ替えますか？");
}

QString BackupOnQuestion()
{
    return joinLines({
        QStringLiteral("クライアントパソコン毎の設定です。"),
        QStringLiteral(" DATA buckup の有り設定です。"),
        QStringLiteral("有でMa在庫台帳..dat のデータbuckup"),
        QStringLiteral("在庫品の登録時"),
        QStringLiteral("クライアントパソコンの　C:\\VORNv○在庫管理理\\原本Excel￥内に"),
        QStringLiteral("Buckupデータを配置　データ異常時はこのデータを"),
        QStringLiteral("データファイルにCopy貼り付けで復帰できます。"),
        QStringLiteral("※ネットワーク上エラー発生の報告が有ります。"),
        QStringLiteral(" その時は無しで設定してください。（ソフトの問題ではない）"),
    });
}

QString BackupOffQuestion()
{
    return joinLines({
        QStringLiteral("クライアントパソコン毎の設定です。"),
        QStringLiteral(" DATA buckup の無設定です。"),
        QStringLiteral(" ※ネットワーク上エラー発生の報告が有ります。"),
        QStringLiteral("　この時は無しでマニュアルで"),
        QStringLiteral("　Ma在庫台帳.datを任意にバックアップしてください。"),
    });
}

QString ClientSettingsFailureMessage(const IoResult& io)
{
    // The fixed first line and the failure lines of the result are separated by a carriage return;
    // the other failure messages below follow the same pattern.
    return QStringLiteral("クライアント設定を保存できませんでした。") + u'\r' + FileFailureLines(io);
}

QString InsertWouldDropWordMessage()
{
    return joinLines({QStringLiteral("リストの最終行に項目があるため挿入できません。"),
                      QStringLiteral("項目数を増やすか、最終行を削除してから挿入してください。")});
}

QString ListsRegisteredMessage()
{
    return joinLines({QStringLiteral("リスト項目を登録しました。"),
                      QStringLiteral("台帳画面を開くと新しいリストが表示されます。")});
}

QString ListsNotRegisteredMessage(const IoResult& io)
{
    return QStringLiteral("リスト項目を登録できませんでした。") + u'\r' + FileFailureLines(io);
}

QString StartMonthNotSavedMessage(const IoResult& io)
{
    return QStringLiteral("在庫管理開始年月を保存できませんでした。") + u'\r' + FileFailureLines(io);
}

QString StartMonthRelabelQuestion(const QString& currentMonth, const QString& chosenMonth)
{
    // The current month as FieldText gives it; when that is empty the text shows a not-set marker
    // in its place.
    const QString current = FieldText(currentMonth);
    QStringList lines{QStringLiteral("在庫管理開始年月を ") + (current.isEmpty() ? QStringLiteral("（未設定）") : current)
                      + QStringLiteral(" から ") + chosenMonth + QStringLiteral(" に変更します。"),
                      QStringLiteral("入力済みの月毎の入出庫数量はそのまま残り、新しい開始年月から数えた月に表示されます。")};
    // Eleven months after the first month is the last month of a twelve-month ledger year: from
    // 2024/04 it gives 2025/03.
    constexpr int LastMonth = 11;
    // MonthAfter returns empty for a current month that is not a valid year and month, so the
    // example lines are left out then. With current 2024/04 and chosen 2024/10 the example maps
    // 2024/04 to 2024/10 and 2025/03 to 2025/09.
    if (const QString last = MonthAfter(current, LastMonth); !last.isEmpty()) {
        lines << QStringLiteral("　例：") + current + QStringLiteral(" の入出庫は ") + chosenMonth + QStringLiteral(" の入出庫、")
              << QStringLiteral("　　　") + last + QStringLiteral(" の入出庫は ") + MonthAfter(chosenMonth, LastMonth)
                + QStringLiteral(" の入出庫として表示されます。");
    }
    lines << QStringLiteral("※サーバー接続の全てのクライアントの台帳が対象です。")
          << QStringLiteral("変更しますか？");
    // Unlike the fixed messages, the line count varies with the example, so the list is joined
    // here with carriage returns.
    return lines.join(u'\r');
}

QString UnregisteredChangesQuestion()
{
    return QStringLiteral("登録されていない変更があります。登録しますか？");
}

QString RolloverQuestion(const QString& currentMonth, const QString& chosenMonth)
{
    return joinLines({
        QStringLiteral("在庫管理開始年月を ") + currentMonth + QStringLiteral(" から ") + chosenMonth
            + QStringLiteral(" に変更します。"),
        QStringLiteral("新しい年度の台帳に切り替えますか？"),
        QStringLiteral("　はい：各在庫品の在庫数量を前年在庫に繰り越し、"),
        QStringLiteral("　　　　月毎の入出庫数量・入出庫計・達成率を消去します。"),
        QStringLiteral("　　　　（予定数量はそのまま残ります）"),
        QStringLiteral("　　　　実行前に現在の台帳を M在庫台帳 フォルダーに保存します。"),
        QStringLiteral("　いいえ：開始年月だけを変更します。"),
    });
}

QString StartMonthChangedElsewhereMessage(const QString& shown, const QString& current)
{
    return joinLines({QStringLiteral("在庫管理開始年月は、この画面を開いた後に他の端末で ") + shown + QStringLiteral(" から ")
                          + current + QStringLiteral(" に変更されています。"),
                      QStringLiteral("表示を新しくしました。必要なら、もう一度選んでください。")});
}

QString RolloverMessage(const RolloverResult& result, const QString& chosenMonth)
{
    // Each outcome gets its own text; only Done is a success, and the texts for the others state
    // what was left unchanged.
    switch (result.outcome) {
    case RolloverOutcome::Done: {
        QStringList lines{QStringLiteral("新しい年度（") + chosenMonth + QStringLiteral("～）に切り替えました。"),
                          QStringLiteral("在庫品 ") + QString::number(result.itemCount)
                              + QStringLiteral(" 件の在庫数量を前年在庫に繰り越しました。")};
        // The lines naming the saved copy of the ledger appear only when the result carries a
        // backup path.
        if (!result.backupPath.isEmpty())
            lines << QStringLiteral("切り替え前の台帳：") << QStringLiteral("　") + result.backupPath;
        return lines.join(u'\r');
    }
    case RolloverOutcome::Stopped:
        return joinLines({QStringLiteral("管理者権限で全クライアントサーバ使用禁止中のため、年度の切り替えはできません。"),
                          QStringLiteral("全クライアント停止を解除してから、もう一度選んでください。"),
                          QStringLiteral("台帳と在庫管理開始年月は変更されていません。")});
    case RolloverOutcome::AlreadyDone:
        return joinLines({QStringLiteral("在庫管理開始年月は他の端末で既に ") + result.fileMonth + QStringLiteral(" に変更されています。"),
                          QStringLiteral("年度の切り替えは済んでいるため、もう一度は行いません。"),
                          QStringLiteral("台帳は変更されていません。")});
    case RolloverOutcome::MonthChanged:
    // MonthChanged and NotNextYear share one text, which reports result.fileMonth as the month set
    // on another terminal.
    case RolloverOutcome::NotNextYear:
        return joinLines({QStringLiteral("在庫管理開始年月は他の端末で ") + result.fileMonth + QStringLiteral(" に変更されています。"),
                          QStringLiteral("年度の切り替えを中止しました。台帳は変更されていません。"),
                          QStringLiteral("開始年月を確かめて、もう一度選んでください。")});
    case RolloverOutcome::BackupFailed:
        return QStringLiteral("台帳の控えを作成できませんでした。年度の切り替えを中止します。") + u'\r'
            + FileFailureLines(result.io);
    case RolloverOutcome::CommitFailed:
        // A failed commit is explained through CommitFailureMessage rather than FileFailureLines.
        return QStringLiteral("年度の切り替えを中止しました。台帳は変更されていません。") + u'\r'
            + CommitFailureMessage(result.io);
    // The only failure after the ledger changed: quantities were carried over but the start month
    // was not written, and the text says the save will be retried automatically.
    case RolloverOutcome::SettingsFailed:
        return joinLines({QStringLiteral("在庫数量は前年在庫に繰り越しましたが、"),
                          QStringLiteral("在庫管理開始年月をまだ ") + chosenMonth + QStringLiteral(" に保存できていません。"),
                          QStringLiteral("次に台帳へ登録するとき（または次の起動時）に自動で保存します。")})
            + u'\r' + FileFailureLines(result.io);
    }
    // Reached for an outcome no case handles; the message is then empty.
    return {};
}
