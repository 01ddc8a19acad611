// What the ledger screen tells about the ledger file itself: once when it opens (a ledger that
// cannot be opened, the capacity, a damaged end, damaged shared settings), and the repairs it
// offers for a damaged ledger and damaged shared settings.
#include "core/ledger/ledger_repair.h"
#include "core/ledger/number_format.h"
#include "core/storage/app_state.h"
#include "core/storage/dialogs.h"
#include "core/storage/ledger_damage.h"
#include "core/storage/ledger_file.h"
#include "core/storage/settings_damage.h"
#include "core/storage/settings_files.h"
#include "core/storage/settings_repair.h"
#include "core/storage/shared_checks.h"
#include "ui/common/busy_cursor.h"
#include "ui/ledger/ledger_list_panel.h"
#include "ui/ledger/ledger_screen.h"
#include "ui/ledger/paging_controller.h"

#include <QDateTime>
#include <cerrno>

namespace {
const QString ErrorTitle = QStringLiteral("異常確認");
}

void LedgerScreen::tellLedgerStateOnOpening(const IoResult& opened)
{
    if (!opened) {
        m_dialogs.inform(ErrorTitle, LedgerOpenFailureMessage(opened));
        return;
    }
    // The settings first: every writer refuses them damaged, the ledger's commits included.
    if (const IoResult sound = CheckSettingsFileSound(SharedSettingsPath(m_state.setup));
        !sound && IsSettingsDamage(sound))
        offerSettingsRepair(sound);
    if (const QString notice = CapacityNotice(m_state.setup); !notice.isEmpty())
        m_dialogs.inform(QStringLiteral("データ容量確認"), notice);
    // The end of the file tells the usual damage (a write cut short) without reading it all.
    if (const IoResult sound = CheckLedgerFileEnd(LedgerPath(m_state.setup)); !sound && sound.errorCode == EBADMSG)
        offerLedgerRepair(QStringLiteral("　台帳ファイルが壊れています。") + u'\r' + QStringLiteral("　") + sound.detail);
}

void LedgerScreen::offerLedgerRepair(const QString& why)
{
    QString question = why.isEmpty() ? QString() : why + u'\r';
    question += QStringLiteral("　台帳を修復しますか？") + u'\r'
        + QStringLiteral("　（修復前の台帳を M在庫台帳 に日付付きの名前で写してから、読めるレコードだけを書き戻します）");
    if (m_dialogs.askDefaultNo(ErrorTitle, question) != Dialogs::Answer::Yes)
        return;
    if (RefuseWhenViewOnly(m_dialogs, m_state.setup.ClientSettings))
        return;
    RepairResult result;
    {
        BusyCursor busy;
        result = RepairLedger(m_dialogs, m_state, QDateTime::currentDateTime());
    }
    m_dialogs.inform(result.io ? QStringLiteral("登録確認") : ErrorTitle, RepairReport(result));
    if (!result.wasDamaged || !result.io)
        return;
    m_paging->showFirstFullPage();
    m_list->setStockValue(FormatNumber(m_state.tables.TotalStockValue, NumberPattern::TotalValue));
}

void LedgerScreen::offerSettingsRepair(const IoResult& damage)
{
    const QString question = QStringLiteral("　設定ファイル %1 が壊れています。").arg(SettingsFileName::Shared) + u'\r'
        + QStringLiteral("　") + damage.detail + u'\r' + QStringLiteral("　") + damage.path + u'\r'
        + QStringLiteral("　設定ファイルを修復しますか？") + u'\r'
        + QStringLiteral("　（修復前の設定ファイルを M在庫台帳 に日付付きの名前で写してから、読める行を書き戻し、"
                         "読めない行には既定の値を書きます）");
    if (m_dialogs.askDefaultNo(ErrorTitle, question) != Dialogs::Answer::Yes)
        return;
    if (RefuseWhenViewOnly(m_dialogs, m_state.setup.ClientSettings))
        return;
    const SettingsRepairResult result = RepairSharedSettings(m_dialogs, m_state.setup, QDateTime::currentDateTime());
    m_dialogs.inform(result.io ? QStringLiteral("登録確認") : ErrorTitle, SettingsRepairReport(result));
    if (!result.wasDamaged || !result.io)
        return;
    // Captions, month headings and options come from the settings just written.
    setUpGrids();
    m_paging->showFirstFullPage();
}
